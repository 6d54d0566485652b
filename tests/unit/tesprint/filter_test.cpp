// The filter as a user runs it: options, where the PDF goes, and the exit
// status and message for jobs that print nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"
#include "tesprint/filter.h"
#include "tesprint/output_file.h"
#include "tesprint_test_support.h"

namespace tessel::tesprint::testing {
namespace {

using tessel::testing::ReadFileBytes;
using tessel::testing::ScratchDir;
using tessel::testing::WriteFileBytes;

bool IsPdf(const std::string& bytes) {
  return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF") != std::string::npos;
}

TEST(Filter, WritesThePdfToStandardOutputByDefault) {
  const FilterRun run = RunTesprint(ReadJob("laser_envelope.bin"));
  EXPECT_EQ(run.status, kPrinted);
  EXPECT_TRUE(IsPdf(run.out));
  EXPECT_EQ(run.err, "");
}

TEST(Filter, NeverReplacesAnOutputFile) {
  ScratchDir dir;
  WriteFileBytes(dir.path() / "envelope.pdf", "mine");
  for (int i = 1; i <= 2; ++i) {
    const FilterRun run = RunTesprint(ReadJob("laser_envelope.bin"), {"-o", "envelope.pdf"});
    ASSERT_EQ(run.status, kPrinted) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(IsPdf(ReadFileBytes(dir.path() / ("envelope-" + std::to_string(i) + ".pdf"))));
  }
  EXPECT_EQ(ReadFileBytes(dir.path() / "envelope.pdf"), "mine");
  // No temporary file is left beside them.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 3);
}

TEST(Filter, NumbersNamesBeforeTheExtension) {
  EXPECT_EQ(NumberedName("out/job.pdf", 3), "out/job-3.pdf");
  EXPECT_EQ(NumberedName("job", 1), "job-1");
  EXPECT_EQ(NumberedName("a.b.pdf", 2), "a.b-2.pdf");
}

TEST(Filter, ReportsAnOutputFileItCannotWrite) {
  ScratchDir dir;
  const FilterRun run = RunTesprint(ReadJob("laser_envelope.bin"), {"-o", "no/such/dir/job.pdf"});
  EXPECT_EQ(run.status, kFailed);
  EXPECT_NE(run.err.find("tesprint: "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
}

// An empty job is a failure; a job that puts nothing on paper (a soft-font
// download) is one a printer takes without printing, so it ends well.
TEST(Filter, JobsThatPrintNothingWriteNoPdf) {
  struct Case {
    const char* what;
    std::string job;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"an empty job", "", kEmpty, "tesprint: the print job is empty; no PDF written\n"},
      {"the laser set-up alone", ReadJob("laser_setup.bin"), kPrinted,
       "tesprint: the print job (31 bytes) puts nothing on paper; no PDF written\n"},
      {"line ends and form feeds", "\r\n\r\n\f", kPrinted,
       "tesprint: the print job (5 bytes) puts nothing on paper; no PDF written\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const FilterRun run = RunTesprint(c.job, {"-o", "job.pdf"});
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.err, c.message) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "job.pdf")) << c.what;
  }
}

// A job of more pages than the limit is refused whole, in either form;
// a job of exactly as many prints.
TEST(Filter, RefusesAJobOfMorePagesThanTheLimit) {
  struct Case {
    const char* what;
    std::string job;
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  std::string laser = "\x1b" "E", dotMatrix;
  for (int i = 0; i < 3; ++i) laser += "page\f", dotMatrix += "page\f";
  const std::string refused = "tesprint: the print job has more than 2 pages (--max-pages); no PDF written\n";
  const Case cases[] = {
      {"laser, 3 pages of 2", laser, {"--max-pages", "2"}, kFailed, refused},
      {"dot-matrix, 3 pages of 2", dotMatrix, {"--max-pages=2"}, kFailed, refused},
      {"laser, 3 pages of 3", laser, {"--max-pages", "3"}, kPrinted, ""},
      {"one page of 1", "page", {"--max-pages", "1"}, kPrinted, ""},
      {"2 pages of 1", "page\fpage", {"--max-pages", "1"}, kFailed,
       "tesprint: the print job has more than 1 page (--max-pages); no PDF written\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "job.pdf"});
    const FilterRun run = RunTesprint(c.job, args);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.err, c.message) << c.what;
    EXPECT_EQ(std::filesystem::exists(dir.path() / "job.pdf"), c.status == kPrinted) << c.what;
  }
  // The default: 10 000 pages.
  std::string bomb = "\x1b" "E";
  for (int i = 0; i <= kDefaultMaxPages; ++i) bomb += "x\r\f";
  EXPECT_EQ(PrintJob(Form::kFoundFromBytes, bomb, 16.67).pages.size(), size_t(kDefaultMaxPages));
  EXPECT_TRUE(PrintJob(Form::kFoundFromBytes, bomb, 16.67).tooManyPages);
  EXPECT_FALSE(PrintJob(Form::kFoundFromBytes, bomb.substr(0, bomb.size() - 3), 16.67).tooManyPages);
}

TEST(Filter, CountsUnknownCodesInOneLine) {
  // In the laser form the dot-matrix codes of the address book mean nothing.
  const FilterRun run = RunTesprint(ReadJob("address_book_d.bin"));
  EXPECT_EQ(run.status, kPrinted);
  EXPECT_EQ(run.err, "tesprint: 3 printer codes drawn as nothing: CAN, ESC F, SI\n");
}

TEST(Filter, FindsTheFormFromTheFirstBytes) {
  struct Case {
    std::string start;
    Form form;
  };
  const Case cases[] = {
      {"\x1b" "E", Form::kLaser},   {"\x1b:", Form::kDotMatrix}, {"   J", Form::kDotMatrix},
      {"\r\n", Form::kDotMatrix},   {"\x1b&", Form::kLaser},     {"\x1b", Form::kLaser},
  };
  for (const Case& c : cases) EXPECT_EQ(FormOfJob(c.start), c.form) << c.start.substr(1);
  // The same dot-matrix envelope, found or forced, and forced to laser.
  const std::string job = ReadJob("dm_envelope.bin");
  EXPECT_DOUBLE_EQ(PrintJob(Form::kFoundFromBytes, job, 16.67).pages[0].runs[0].advance, 7.2);
  EXPECT_DOUBLE_EQ(PrintJob(Form::kLaser, job, 16.67).pages[0].runs[0].advance, 7.2);
  // On the laser printer the first line starts below the top margin.
  const PrintedJob laser = PrintJob(Form::kLaser, job, 16.67);
  const TextRun& first = laser.pages[0].runs[0];
  EXPECT_EQ(first.text.substr(0, 40), std::string(39, ' ') + "J");
  EXPECT_DOUBLE_EQ(first.x, 18);
  EXPECT_DOUBLE_EQ(first.y, 45);
  EXPECT_DOUBLE_EQ(PrintJob(Form::kFoundFromBytes, job, 16.67).pages[0].runs[0].y, 9);
}

// The download command's job (tessel's File menu) leaves its font's pitch
// with the filter, as in a printer, for the laser jobs that select it
// later; a pitch given on the command line comes first.
TEST(Filter, RemembersTheDownloadedSoftFont) {
  ScratchDir dir;
  const std::string state = (dir.path() / "state").string();
  std::string descriptor(64, '\0');
  descriptor[17] = 60;  // 1200 / 60 = 20 characters per inch
  const std::string download = "\x1b*c0F\x1b*c26D\x1b)s64W" + descriptor + "\x1b*c5F\x1b(26X";
  const FilterRun first = RunTesprint(download, {}, state);
  EXPECT_EQ(first.status, kPrinted);
  EXPECT_EQ(first.out, "");
  EXPECT_EQ(ReadFileBytes(dir.path() / "state/tesprint/soft-font-26"), "20\n");
  EXPECT_DOUBLE_EQ(RememberedSoftFontPitch(state), 20);

  const std::string labels = "\x1b" "E\x1b(26XSoft font text";
  auto advance = [&](std::vector<std::string> args, const std::string& stateDir) {
    const FilterRun run = RunTesprint(labels, args, stateDir);
    const PdfText text = [&] {
      WriteFileBytes(dir.path() / "labels.pdf", run.out);
      return ReadPdfText(dir.path() / "labels.pdf");
    }();
    // "Soft" and "font" are five characters apart.
    return (text.words.at(1).xMin - text.words.at(0).xMin) / 5;
  };
  EXPECT_NEAR(advance({}, state), 72.0 / 20, 0.01);
  EXPECT_NEAR(advance({"--soft-font-pitch", "10"}, state), 7.2, 0.01);
  // Nothing remembered: the line-printer pitch.
  EXPECT_NEAR(advance({}, ""), 72 / kDefaultSoftFontPitch, 0.01);
  EXPECT_DOUBLE_EQ(RememberedSoftFontPitch((dir.path() / "none").string()), 0);
}

TEST(Filter, RefusesBadCommandLines) {
  const std::vector<std::vector<std::string>> lines = {
      {"--laser", "--dot-matrix"}, {"-o"}, {"--bogus"}, {"a.bin", "b.bin"},
      {"--soft-font-pitch", "0"},  {"--soft-font-pitch=x"},       {"--outputs=x.pdf"},
      {"--max-pages", "0"},        {"--max-pages=-5"},            {"--max-pages=2x"},
      {"--max-pages"},             {"--max-pages=99999999999999999999"},
  };
  for (const auto& args : lines) {
    const FilterRun run = RunTesprint("A", args);
    EXPECT_EQ(run.status, kUsage) << args[0];
    EXPECT_NE(run.err.find("usage: tesprint"), std::string::npos) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
  }
}

TEST(Filter, ReadsTheJobFromANamedFile) {
  ScratchDir dir;
  WriteFileBytes(dir.path() / "job.bin", ReadJob("dm_labels.bin"));
  const FilterRun run = RunTesprint("", {"job.bin", "-o", "labels.pdf", "--soft-font-pitch=20"});
  EXPECT_EQ(run.status, kPrinted) << run.err;
  EXPECT_TRUE(IsPdf(ReadFileBytes(dir.path() / "labels.pdf")));
  const FilterRun missing = RunTesprint("", {"nothing.bin"});
  EXPECT_EQ(missing.status, kFailed);
  EXPECT_EQ(missing.err, "tesprint: nothing.bin: No such file or directory\n");
}

}  // namespace
}  // namespace tessel::tesprint::testing
