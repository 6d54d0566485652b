// Each test job rendered to PDF and read back with poppler's pdftotext: every
// text line stands where the printer would have put it, within a point.
//
// Where lines land, in points (1/72 inch) from the sheet's top-left corner:
//  laser: the logical page starts 18 (portrait) or 14.4 (landscape) from the
//    left edge; ESC "E" leaves the top margin at 36 (1/2 inch: the page
//    size and orientation commands of the set-up restore it after ESC
//    "&l1E"), 12 points a line, 12 characters per inch (6 points each); the
//    first line's baseline is 9 (3/4 of a line) below the top margin; a row
//    or decipoint position is counted from the top margin, a column or
//    decipoint position from the logical page's left edge; 60 lines to a
//    portrait page, 45 to a landscape one.
//  dot matrix: column 0 at 18, 7.2 points a character (10 per inch), 6
//    after ESC ":" (12 per inch), 72/17.125 after SI; line n's baseline at
//    9 + 12 n; 66 lines to the form.
// pdftotext gives a word's box; its top is the baseline less the face's
// ascent, 0.928 of the face's size for DejaVu Sans Mono.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "support/test_support.h"
#include "tesprint_test_support.h"

namespace tessel::tesprint::testing {
namespace {

struct Expected {
  int page;
  std::string word;
  double x, baseline;
};

struct JobCase {
  std::string job;
  std::vector<std::string> args;
  int pages;
  double width, height;
  double size;  // of the face, points
  std::vector<Expected> lines;
};

constexpr double kAscent = 0.928;
constexpr double kLetterX = 18, kLandscapeX = 14.4;

std::vector<Expected> LaserEnvelope() {
  // ESC "&a0c0R", ESC "&a25R": row 25 (3 lines of 12 below 36 and the 3/4
  // line); ESC "&a3400H" puts each line 340 points into the logical page.
  std::vector<Expected> lines;
  const char* first[] = {"Ada", "12", "London", "England", "020"};
  for (int k = 0; k < 5; ++k) lines.push_back({1, first[k], kLandscapeX + 340, 36 + 25.75 * 12 + 12 * k});
  return lines;
}

std::vector<Expected> LabelSheet() {
  // Left margin at column 2 (12 points), ESC "&a 125 V": 12.5 points below
  // the top margin; the other columns at 2100 and 4100 decipoints; a label
  // row is 6 lines (72 points): ten rows of three labels.
  std::vector<Expected> lines;
  const double columns[] = {kLetterX + 12, kLetterX + 210, kLetterX + 410};
  for (int r = 0; r < 10; ++r) {
    for (double x : columns) {
      lines.push_back({1, "Ada", x, 36 + 12.5 + 72 * r});
      lines.push_back({1, "020", x, 36 + 12.5 + 72 * r + 48});
    }
  }
  return lines;
}

std::vector<Expected> AllLabels() {
  // Copier stock: left margin column 1 (6 points), 468 decipoints below
  // the top margin, 9 rows; records 1-27 fill sheet 1, the form feed and
  // ESC "&a 468 v 1 C" put record 28 at the first label of sheet 2.
  std::vector<Expected> lines;
  const double columns[] = {kLetterX + 6, kLetterX + 210, kLetterX + 410};
  const double top = 36 + 46.8;
  const char* firstWords[] = {"Ada", "Charles", "Jürg"};
  for (int i = 1; i <= 27; ++i) {
    const int row = (i - 1) / 3;
    const std::string word = i <= 3 ? firstWords[i - 1] : "Person";
    lines.push_back({1, word, columns[(i - 1) % 3], top + 72 * row});
  }
  lines.push_back({2, "Person", columns[0], top});
  lines.push_back({2, "0028", columns[0] + 7 * 6, top});
  return lines;
}

// The listing: left margin column 1; header, two empty lines, then four
// lines a record, 14 records a page.
std::vector<Expected> Listing(double left, double advance, double firstBaseline, int records) {
  std::vector<Expected> lines;
  const double contents = left + 4 * advance;
  for (int page = 1; page <= 2; ++page) {
    lines.push_back({page, "Contents", contents, firstBaseline});
    lines.push_back({page, std::to_string(page), left + 72 * advance, firstBaseline});
  }
  for (int r = 1; r <= records; ++r) {
    const int page = (r - 1) / 14 + 1;
    const double y = firstBaseline + 36 + 48 * ((r - 1) % 14);
    lines.push_back({page, r == 1 ? "Ada" : r == 2 ? "Charles" : r == 3 ? "Jürg" : "Person", contents, y});
    // Line 4 at 4 + 37 + 1 characters; the number after 4 + 37 + 19 + 1.
    lines.push_back({page, r == 1 ? "England" : r <= 3 ? (r == 2 ? "London" : "Schweiz") : "Country",
                     left + 42 * advance, y});
    lines.push_back({page, std::to_string(r), left + 61 * advance, y + 24});
  }
  return lines;
}

std::vector<Expected> TwoByFour() {
  // No left margin: column 0 at 18. Title after 20 blanks; rows from the
  // fourth line; name 32, phone 12, " | ", name 32, phone 12.
  std::vector<Expected> lines;
  for (int page = 1; page <= 2; ++page) lines.push_back({page, "Tessel", kLetterX + 120, 45});
  for (int i = 1; i <= 55; ++i) {
    const double y = 45 + 24 + 12 * (i - 1);
    lines.push_back({1, i == 1 ? "Ada" : i == 2 ? "Charles" : i == 3 ? "Jürg" : "Person", kLetterX, y});
    lines.push_back({1, "|", kLetterX + 45 * 6, y});
    lines.push_back({1, "Person", kLetterX + 47 * 6, y});
  }
  lines.push_back({1, "020", kLetterX + 32 * 6, 69});
  lines.push_back({1, "555-0056", kLetterX + 79 * 6, 69});
  lines.push_back({2, "Person", kLetterX, 69});
  lines.push_back({2, "0111", kLetterX + 7 * 6, 69});
  return lines;
}

// The address book: landscape, boxes of 63 characters from column 2, an
// entry of five lines from the third line.
std::vector<Expected> AddressBook(double left, double advance) {
  std::vector<Expected> lines;
  for (int page = 1; page <= 2; ++page) {
    lines.push_back({page, "╔═══════════════════════════════════════════════════════════╗", left + 2 * advance, 45});
    lines.push_back({page, "╚═══════════════════════════════════════════════════════════╝", left + 2 * advance, 45 + 43 * 12});
  }
  for (int j = 0; j < 8; ++j) {
    const double y = 45 + 24 + 60 * j;
    lines.push_back({1, "║»", left + 2 * advance, y});
    lines.push_back({1, "║»", left + 65 * advance, y});
    lines.push_back({1, j == 0 ? "Ada" : j == 1 ? "Charles" : j == 2 ? "Jürg" : "Person", left + 7 * advance, y});
    lines.push_back({1, "Person", left + 70 * advance, y});
  }
  lines.push_back({1, "Analyst", left + 42 * advance, 45 + 36});
  lines.push_back({2, "Person", left + 7 * advance, 69});
  lines.push_back({2, "0017", left + 14 * advance, 69});
  return lines;
}

std::vector<Expected> Note(double left, double advance, double firstBaseline, int noteColumn) {
  // Four empty lines, the address at column 10, two empty lines, the memo
  // lines at column 10, three empty lines, the note's 21 lines.
  const double block = left + 9 * advance;
  const double note = left + (noteColumn - 1) * advance;
  std::vector<Expected> lines = {
      {1, "Ada", block, firstBaseline + 4 * 12},
      {1, "020", block, firstBaseline + 8 * 12},
      {1, "Analyst", block, firstBaseline + 11 * 12},
      {1, "Since", block, firstBaseline + 14 * 12},
      {1, "Met", note, firstBaseline + 18 * 12},
      {1, "┌─┐", note + 16 * advance, firstBaseline + 19 * 12},
      {1, "½", note + 30 * advance, firstBaseline + 19 * 12},
      {1, "Last", note, firstBaseline + 38 * 12},
  };
  return lines;
}

const double kCondensed = 72 / 17.125;

std::vector<JobCase> Cases() {
  std::vector<Expected> dmEnvelope = {{1, "Jürg", kLetterX + 39 * 7.2, 9},
                                      {1, "Bahnhofstrasse", kLetterX + 39 * 7.2, 21},
                                      {1, "8001", kLetterX + 39 * 7.2, 33}};
  std::vector<Expected> dmLabels = {{1, "Charles", kLetterX, 9}, {1, "020", kLetterX, 57},
                                    {1, "Charles", kLetterX, 81}, {1, "020", kLetterX, 129}};
  return {
      {"laser_envelope.bin", {}, 1, 792, 612, 10, LaserEnvelope()},
      {"label_sheet.bin", {}, 1, 612, 792, 10, LabelSheet()},
      {"all_labels.bin", {}, 2, 612, 792, 10, AllLabels()},
      {"listing.bin", {}, 2, 612, 792, 10, Listing(kLetterX + 6, 6, 45, 15)},
      {"dm_listing.bin", {}, 2, 612, 792, 10, Listing(kLetterX, 6, 9, 15)},
      {"two_by_four.bin", {}, 2, 612, 792, 10, TwoByFour()},
      {"address_book.bin", {}, 2, 792, 612, 10, AddressBook(kLandscapeX, 6)},
      {"address_book_d.bin", {"--dot-matrix"}, 2, 612, 792, 10, [] {
         // On the dot-matrix printer: SI makes the lines condensed; the
         // first line is the form's first (the laser set-up moves nothing).
         std::vector<Expected> lines;
         for (Expected e : AddressBook(kLetterX, kCondensed)) {
           e.baseline -= 36;
           lines.push_back(e);
         }
         return lines;
       }()},
      {"dm_envelope.bin", {}, 1, 612, 792, 10, dmEnvelope},
      {"dm_labels.bin", {}, 1, 612, 792, 10, dmLabels},
      {"note_laser.bin", {}, 1, 612, 792, 10, Note(kLetterX + 6, 6, 45, 10)},
      {"note_dm.bin", {}, 1, 612, 792, 10, Note(kLetterX, 6, 9, 5)},
  };
}

class JobToPdf : public ::testing::TestWithParam<JobCase> {};

TEST_P(JobToPdf, EveryLineIsWhereThePrinterPutsIt) {
  const JobCase& c = GetParam();
  tessel::testing::ScratchDir dir;
  std::vector<std::string> args = c.args;
  args.push_back("-o");
  args.push_back("job.pdf");
  const FilterRun run = RunTesprint(ReadJob(c.job), args);
  ASSERT_EQ(run.status, 0) << run.err;

  const PdfText text = ReadPdfText(dir.path() / "job.pdf");
  ASSERT_EQ(static_cast<int>(text.pageSizes.size()), c.pages);
  for (const auto& [width, height] : text.pageSizes) {
    EXPECT_NEAR(width, c.width, 0.5);
    EXPECT_NEAR(height, c.height, 0.5);
  }
  for (const Expected& e : c.lines) {
    bool found = false;
    std::ostringstream near;
    for (const Word& w : text.words) {
      if (w.page != e.page) continue;
      const double baseline = w.yMin + kAscent * c.size;
      if (w.text == e.word && std::fabs(w.xMin - e.x) <= 1 && std::fabs(baseline - e.baseline) <= 1) {
        found = true;
        break;
      }
      if (std::fabs(baseline - e.baseline) <= 1 || w.text == e.word) {
        near << " [" << w.text << " at " << w.xMin << ", " << baseline << "]";
      }
    }
    EXPECT_TRUE(found) << c.job << ": \"" << e.word << "\" not at (" << e.x << ", " << e.baseline
                       << ") on page " << e.page << "; nearby:" << near.str().substr(0, 400);
  }
}

TEST_P(JobToPdf, PopplerRendersEveryPage) {
  const JobCase& c = GetParam();
  tessel::testing::ScratchDir dir;
  std::vector<std::string> args = c.args;
  args.push_back("-o");
  args.push_back("job.pdf");
  ASSERT_EQ(RunTesprint(ReadJob(c.job), args).status, 0);
  // pdftoppm exits non-zero on a damaged file; its warnings go to
  // standard error, which must stay empty.
  ASSERT_EQ(Shell("pdftoppm -r 20 -gray job.pdf page 2> errors.txt"), 0);
  EXPECT_EQ(tessel::testing::ReadFileBytes(dir.path() / "errors.txt"), "");
  int rendered = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().extension() == ".pgm") ++rendered;
  }
  EXPECT_EQ(rendered, c.pages);
}

INSTANTIATE_TEST_SUITE_P(Jobs, JobToPdf, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<JobCase>& info) {
                           std::string name = info.param.job.substr(0, info.param.job.size() - 4);
                           return name;
                         });

}  // namespace
}  // namespace tessel::tesprint::testing
