// The two printers' rules on small byte strings: where characters land,
// when a page ends, what is drawn as nothing.
#include <gtest/gtest.h>

#include "tesprint/dot_matrix_printer.h"
#include "tesprint/laser_printer.h"

namespace tessel::tesprint {
namespace {

// Kept as a std::string so that sequences are built with +. In a single literal, the E of "\x1bE"
// would be read as one more hex digit of the escape.
const std::string kEsc = "\x1b";
// The laser set-up of a portrait job at 12 characters per inch.
const std::string kSetup = kEsc + "E" + kEsc + "(10U" + kEsc + "&l1E" + kEsc + "&l 2 a 0 O" + kEsc + "(s 12 H";

// Each call runs a new printer, so no margin, font or cursor position passes from one job to the
// next. softPitch is the pitch, in characters per inch, that the soft font has when the job itself
// downloads none.
PrintedJob Laser(const std::string& bytes, double softPitch = 16.67) {
  LaserPrinter printer(softPitch);
  printer.Feed(bytes);
  return printer.Finish();
}

PrintedJob DotMatrix(const std::string& bytes) {
  DotMatrixPrinter printer;
  printer.Feed(bytes);
  return printer.Finish();
}

TEST(LaserPrinter, PutsTextAtTheCursorInPoints) {
  struct Case {
    const char* what;
    std::string bytes;
    double x, y, advance;
  };
  // Expected values are in points from the top left of the sheet. The left edge is at 18, and the
  // first baseline is 9 below the 36-point top margin, so at 45. At 12 per inch a character takes
  // 72 / 12 = 6 points: ten columns give 60, and 720 decipoints give 72. A vertical move in
  // decipoints counts from the margin itself, hence 36 + 72 without the 9, while five rows add 5 *
  // 12 to the first baseline.
  const Case cases[] = {
      {"after the set-up: left edge of the logical page, first line", kSetup + "A", 18, 45, 6},
      {"after a bare reset: 10 per inch", kEsc + "EA", 18, 45, 7.2},
      {"decipoints across", kSetup + kEsc + "&a720HA", 18 + 72, 45, 6},
      {"columns across", kSetup + kEsc + "&a10CA", 18 + 60, 45, 6},
      {"rows down", kSetup + kEsc + "&a5RA", 18, 45 + 60, 6},
      {"decipoints down from the top margin", kSetup + kEsc + "&a720VA", 18, 36 + 72, 6},
      {"a relative move", kSetup + kEsc + "&a720H" + kEsc + "&a-360HA", 18 + 36, 45, 6},
      {"the top margin set after the set-up", kSetup + kEsc + "&l1E" + kEsc + "&a0RA", 18, 12 + 9, 6},
      {"a left margin moves the cursor to it", kSetup + kEsc + "&a 2 LA", 18 + 12, 45, 6},
      {"CR goes back to the left margin", kSetup + kEsc + "&a 2 Lxyz\r\nA", 18 + 12, 57, 6},
      {"landscape letter", kEsc + "E" + kEsc + "&l1OA", 14.4, 45, 7.2},
      {"the soft font at its pitch", kSetup + kEsc + "(26XA", 18, 45, 72 / 16.67},
      {"the default font again", kSetup + kEsc + "(26X" + kEsc + "(3@A", 18, 45, 6},
  };
  for (const Case& c : cases) {
    const PrintedJob job = Laser(c.bytes);
    ASSERT_EQ(job.pages.size(), 1u) << c.what;
    // A is the last byte of each job, so it ends the last run. Its own position is the run's start
    // plus the advances of the characters before it, which holds whether or not earlier text
    // shares the run.
    const TextRun& run = job.pages[0].runs.back();
    EXPECT_EQ(run.text.back(), 'A') << c.what;
    EXPECT_NEAR(run.x + (run.count - 1) * run.advance, c.x, 1e-6) << c.what;
    EXPECT_NEAR(run.y, c.y, 1e-6) << c.what;
    EXPECT_NEAR(run.advance, c.advance, 1e-6) << c.what;
    EXPECT_EQ(job.unknown.total(), 0) << c.what << ": " << job.unknown.Summary();
  }
}

TEST(LaserPrinter, DrawsPc8BytesAsTheirGlyphs) {
  const PrintedJob job = Laser(kSetup + "\xc9\xcd\xbb \x81\xaf");
  ASSERT_EQ(job.pages.size(), 1u);
  EXPECT_EQ(job.pages[0].runs[0].text, "╔═╗ ü»");
}

TEST(LaserPrinter, StartsANewPageAfterTheTextLength) {
  // Portrait letter: 60 lines below the 1/2-inch top margin.
  std::string bytes = kSetup;
  // 60 lines of 12 points fill the 720 points between the margins (792 - 2 * 36). The 61st, L60,
  // must open the second page at the first baseline again, and the line end after it must not add
  // a third page.
  for (int line = 0; line < 61; ++line) bytes += "L" + std::to_string(line) + "\r\n";
  const PrintedJob job = Laser(bytes);
  ASSERT_EQ(job.pages.size(), 2u);
  EXPECT_EQ(job.pages[0].runs.size(), 60u);
  EXPECT_EQ(job.pages[1].runs[0].text, "L60");
  EXPECT_DOUBLE_EQ(job.pages[1].runs[0].y, 45);
}

TEST(LaserPrinter, EndsPagesOnlyWhereSomethingIsPrinted) {
  struct Case {
    const char* what;
    std::string bytes;
    size_t pages;
  };
  // A page counts once a character, even a blank, has been put on it. Resets, form feeds and
  // orientation changes eject such a page but never an empty one. Finish ejects what is left, and
  // a sequence cut off in the middle is dropped without losing the text before it.
  const Case cases[] = {
      {"set-up alone", kSetup, 0},
      {"form feeds on an empty page", kSetup + "\f\f\f", 0},
      {"text, reset, text", kSetup + "A" + kEsc + "E" + "B", 2},
      {"text then form feed", kSetup + "A\f", 1},
      {"an orientation change ejects a printed page", kSetup + "A" + kEsc + "&l1OB", 2},
      {"a blank marks the page as a printer does", kSetup + " " + kEsc + "E", 1},
      {"cut off: what came is printed", kSetup + "AB" + kEsc + "&a12", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Laser(c.bytes).pages.size(), c.pages) << c.what;
}

TEST(LaserPrinter, SheetsHaveTheSizeTheJobSelects) {
  struct Case {
    std::string select;
    double width, height;
  };
  // Sizes are in points: 612 by 792 is 8.5 by 11 inches, and 110 mm is 110 / 25.4 * 72 = 311.811.
  // Adding 1O to the same size code swaps width and height. The metric sizes are not whole points,
  // hence the tolerance of 0.01.
  const Case cases[] = {
      {kEsc + "&l2A", 612, 792},      {kEsc + "&l2a1O", 792, 612},    {kEsc + "&l3A", 612, 1008},
      {kEsc + "&l81A", 297, 684},     {kEsc + "&l81a1O", 684, 297},   {kEsc + "&l80A", 279, 540},
      {kEsc + "&l90A", 311.811, 623.622}, {kEsc + "&l26A", 595.276, 841.89},
  };
  for (const Case& c : cases) {
    const PrintedJob job = Laser(kEsc + "E" + c.select + "A");
    // substr(1) leaves the escape byte out of the failure message.
    ASSERT_EQ(job.pages.size(), 1u) << c.select.substr(1);
    EXPECT_NEAR(job.pages[0].width, c.width, 0.01) << c.select.substr(1);
    EXPECT_NEAR(job.pages[0].height, c.height, 0.01) << c.select.substr(1);
  }
}

TEST(LaserPrinter, LosesCharactersPastTheRightMargin) {
  // 8 inches at 12 per inch: 96 characters fit a portrait line.
  const PrintedJob job = Laser(kSetup + std::string(100, 'x'));
  ASSERT_EQ(job.pages.size(), 1u);
  // The last four characters are dropped, not wrapped, so the job still has one page.
  EXPECT_EQ(job.pages[0].runs[0].count, 96);
  // The right margin is set at column 9 and columns count from 0, so columns 0 to 9 hold ten
  // characters.
  const PrintedJob narrow = Laser(kSetup + kEsc + "&a9M" + std::string(20, 'x'));
  EXPECT_EQ(narrow.pages[0].runs[0].count, 10);
}

TEST(LaserPrinter, ConsumesASoftFontDownloadAndPrintsAtItsPitch) {
  // A descriptor of 64 bytes whose bytes 16-17 give the pitch in
  // quarter-dots (60: 1200/60 = 20 per inch), then one character's data.
  std::string descriptor(64, '\0');
  // The pitch is stored high byte first, so 0 and 60 read as 60.
  descriptor[16] = 0;
  descriptor[17] = 60;  // 20 per inch
  // Both W sequences state how many raw bytes follow: 64 for the descriptor and 5 for ABCDE. If
  // those bytes were taken as text, the download alone would print a page.
  const std::string download = kEsc + "*c0F" + kEsc + "*c26D" + kEsc + ")s64W" + descriptor +
                               kEsc + "*c65E" + kEsc + "(s5WABCDE" + kEsc + "*c5F" + kEsc + "(26X";
  const PrintedJob alone = Laser(download);
  EXPECT_EQ(alone.pages.size(), 0u);
  EXPECT_EQ(alone.unknown.total(), 0) << alone.unknown.Summary();

  // The reset at the start of kSetup comes after the download, so the font must outlive it. The
  // fallback pitch of 16.67 would give an advance of about 4.32, so 3.6 can only come from the
  // descriptor.
  const PrintedJob job = Laser(download + kSetup + kEsc + "(26XA", 16.67);
  ASSERT_EQ(job.pages.size(), 1u);
  EXPECT_DOUBLE_EQ(job.pages[0].runs[0].advance, 72.0 / 20);
}

TEST(LaserPrinter, DrawsUnknownCodesAsNothingAndCountsThem) {
  // xyz is the data that *b3W announces, so it is swallowed with its sequence. The summary lists
  // the codes in sorted order, not in the order of the job. The codes between the letters do not
  // split the run either.
  const PrintedJob job = Laser(kSetup + "A" + kEsc + "&k2G" + "\x18" + kEsc + "F" + "\x0f" + "B" + kEsc + "*b3Wxyz" + "C");
  ASSERT_EQ(job.pages.size(), 1u);
  EXPECT_EQ(job.pages[0].runs[0].text, "ABC");
  EXPECT_EQ(job.unknown.total(), 5);
  EXPECT_EQ(job.unknown.Summary(), "5 printer codes drawn as nothing: CAN, ESC &k2G, ESC *b3W, ESC F, SI");
}

TEST(DotMatrixPrinter, PutsTextOnTheFormsLines) {
  struct Case {
    const char* what;
    std::string bytes;
    double x, y, advance;
  };
  const double condensed = 72 / 17.125;
  // The first baseline is 9 points down and lines are 12 apart, so three line ends give 9 + 36.
  // Blanks advance at the pitch in force: two at 12 per inch move 12 points. The blanks inside the
  // PCL sequence must not move the cursor.
  const Case cases[] = {
      {"first line, 10 per inch", "A", 18, 9, 7.2},
      {"blanks move across", "   A", 18 + 3 * 7.2, 9, 7.2},
      {"ESC : for 12 per inch", kEsc + ":  A", 18 + 12, 9, 6},
      {"SI for condensed", "\x0f  A", 18 + 2 * condensed, 9, condensed},
      {"lines down", "\r\n\r\n\r\nA", 18, 9 + 36, 7.2},
      {"CAN clears the line not yet ended", "xyz\x18" "A", 18, 9, 7.2},
      {"a PCL sequence is passed over whole", kEsc + "(s 12 HA", 18, 9, 7.2},
  };
  for (const Case& c : cases) {
    const PrintedJob job = DotMatrix(c.bytes);
    ASSERT_EQ(job.pages.size(), 1u) << c.what;
    const TextRun& run = job.pages[0].runs.back();
    EXPECT_EQ(run.text.back(), 'A') << c.what;
    EXPECT_NEAR(run.x + (run.count - 1) * run.advance, c.x, 1e-6) << c.what;
    EXPECT_NEAR(run.y, c.y, 1e-6) << c.what;
    EXPECT_NEAR(run.advance, c.advance, 1e-6) << c.what;
  }
  // The loop looks only at the last run, so this checks that xyz is really gone. The literal is
  // split because \x18A would be read as one hex escape.
  EXPECT_EQ(DotMatrix("xyz\x18" "A").pages[0].runs.size(), 1u);
}

TEST(DotMatrixPrinter, EmphasisedTextIsBold) {
  // ESC E starts emphasis here, where the laser printer takes it as a reset. The change of weight
  // splits the text into two runs.
  const PrintedJob job = DotMatrix(kEsc + "EA" + kEsc + "FB");
  ASSERT_EQ(job.pages[0].runs.size(), 2u);
  EXPECT_TRUE(job.pages[0].runs[0].bold);
  EXPECT_FALSE(job.pages[0].runs[1].bold);
}

TEST(DotMatrixPrinter, AFormIsSixtySixLines) {
  std::string bytes;
  for (int line = 0; line < 67; ++line) bytes += "L" + std::to_string(line) + "\r\n";
  // The first form feed ends the page that holds L66, and the second meets an empty form and adds
  // nothing.
  const PrintedJob job = DotMatrix(bytes + "\f\f");
  ASSERT_EQ(job.pages.size(), 2u);
  EXPECT_EQ(job.pages[0].runs.size(), 66u);
  EXPECT_DOUBLE_EQ(job.pages[0].runs.back().y, 9 + 65 * 12);
  EXPECT_EQ(job.pages[1].runs[0].text, "L66");
  EXPECT_DOUBLE_EQ(job.pages[1].runs[0].y, 9);
}

TEST(DotMatrixPrinter, LosesCharactersPastTheEightInchLine) {
  // 8 inches at 10 per inch hold 80 characters, and the other ten are lost.
  const PrintedJob job = DotMatrix(std::string(90, 'x'));
  EXPECT_EQ(job.pages[0].runs[0].count, 80);
}

}  // namespace
}  // namespace tessel::tesprint
