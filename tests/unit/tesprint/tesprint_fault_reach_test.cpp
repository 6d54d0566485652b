// The file layer reaches every file call of tesprint: writing a PDF file,
// and a whole run that reads its job from a file or standard input. A
// failure at any call is reported and leaves neither the file nor its
// temp file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <system_error>

#include "support/each_call_fault.h"
#include "support/test_support.h"
#include "tesprint/filter.h"
#include "tesprint/output_file.h"

namespace tessel::tesprint {
namespace {

using testing::EachCallFault;
using testing::FaultyFileOps;

// The body runs again and again with the fault at another file call each time. A failed call may
// either make WriteNewFile throw or be overcome. Both are accepted, as long as the folder
// afterwards agrees with the outcome.
TEST(TesprintFaultReach, APdfFileIsWrittenWholeOrNotAtAllAtAnyFailedCall) {
  const std::string pdf = "%PDF-1.4\n" + std::string(10000, 'p') + "%%EOF\n";
  int reported = 0;
  const auto steps = testing::FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
    // Each run needs an empty folder of its own, because a job-1.pdf left by the run before would
    // change the name that WriteNewFile picks.
    testing::ScratchDir dir;
    // The wanted name is already in use, so the writer must go on to job-1.pdf and leave these
    // bytes as they are.
    testing::WriteFileBytes("job.pdf", "taken");
    bool failed = false;
    try {
      EXPECT_EQ(WriteNewFile("job.pdf", pdf, ops), "job-1.pdf") << fault.where();
    } catch (const std::system_error& error) {
      failed = true;
      // The error has to carry the code of the injected fault, not one from a later clean-up call.
      EXPECT_EQ(error.code().value(), EIO) << fault.where() << ": " << error.what();
    }
    if (failed) ++reported;
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      (void)entry;
      ++entries;
    }
    // One entry is the job.pdf that was there before, and the second is the new file. A leftover
    // temp file would make the count one too high.
    EXPECT_EQ(entries, failed ? 1u : 2u) << fault.where() << ": no temp file and no half file";
    if (!failed) {
      EXPECT_EQ(testing::ReadFileBytes("job-1.pdf"), pdf) << fault.where();
    }
    EXPECT_EQ(testing::ReadFileBytes("job.pdf"), "taken") << fault.where();
  });
  EXPECT_TRUE(testing::Made(steps, testing::FileStep::MakeTemp));
  EXPECT_GE(reported, 5) << "make-temp, write, fchmod, fsync, close, the renames";
}

// A PDF without the second it was made in (its CreationDate), so that two
// runs a second apart compare equal.
std::string WithoutCreationDate(std::string pdf) {
  // Only the first date is blanked. Each byte between "D:" and the closing bracket becomes a 0, so
  // the length and all the offsets in the PDF stay the same. A PDF without the key or the bracket
  // is returned unchanged.
  const std::string key = "/CreationDate (D:";
  if (std::size_t at = pdf.find(key); at != std::string::npos) {
    const std::size_t end = pdf.find(')', at);
    if (end != std::string::npos) pdf.replace(at + key.size(), end - at - key.size(), end - at - key.size(), '0');
  }
  return pdf;
}

TEST(TesprintFaultReach, AJobFromAFileOrStandardInputIsPrintedWholeOrReportedAtAnyFailedCall) {
  const std::string jobBytes = "A dot-matrix job\r\n" + std::string(70000, 'x') + "\r\n\f";
  for (const bool fromStandardInput : {false, true}) {
    // Holds the PDF of the run with fault.call 0, which has to come first: the other runs that
    // succeed are compared with it.
    std::string printed;
    int reported = 0;
    const auto steps = testing::FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
      testing::ScratchDir dir;
      testing::WriteFileBytes("job.prn", jobBytes);
      std::vector<const char*> argv{"tesprint", "-o", "job.pdf"};
      if (!fromStandardInput) argv.push_back("job.prn");
      // Standard input is opened here and not through ops, so this open can't be made to fail.
      // With a file name the filter opens the job itself, which is one more call that can be
      // reported, hence the bounds of 6 and 7 below.
      const int in = fromStandardInput ? ::open("job.prn", O_RDONLY | O_CLOEXEC) : -1;
      std::ostringstream err;
      const int status = RunFilter(int(argv.size()), argv.data(), in, -1, err, "", ops);
      if (in >= 0) ::close(in);
      const bool made = std::filesystem::exists("job.pdf");
      if (fault.call == 0 && made) printed = WithoutCreationDate(testing::ReadFileBytes("job.pdf"));
      if (status != kPrinted) {
        ++reported;
        EXPECT_EQ(status, kFailed) << fault.where() << ": " << err.str();
        EXPECT_EQ(err.str().rfind("tesprint: ", 0), 0u) << fault.where() << ": " << err.str();
        EXPECT_FALSE(made) << fault.where();
      } else {
        // Compared inside EXPECT_TRUE so that a mismatch names the fault without printing two
        // whole PDFs.
        EXPECT_TRUE(WithoutCreationDate(testing::ReadFileBytes("job.pdf")) == printed) << fault.where();
      }
      std::size_t entries = 0;
      for (const auto& entry : std::filesystem::directory_iterator(".")) {
        (void)entry;
        ++entries;
      }
      // job.prn is always there, and job.pdf is the second entry when it was made.
      EXPECT_EQ(entries, made ? 2u : 1u) << fault.where() << ": no temp file";
    });
    EXPECT_EQ(printed.rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(testing::Made(steps, testing::FileStep::Read)) << "the job is read through the file layer";
    EXPECT_GE(reported, fromStandardInput ? 6 : 7) << "the reads, make-temp, write, fsync, close, the renames";
  }
}

TEST(TesprintFaultReach, TheSoftFontsPitchIsRememberedWholeOrTheFailureToldAtAnyFailedCall) {
  std::string descriptor(64, '\0');
  descriptor[17] = 60;  // 1200 / 60 = 20 characters per inch
  // The job selects font number 26, which is also the number in the name of the state file. It
  // holds no text, so no PDF is due and the run below gets no output descriptor.
  const std::string download = "\x1b*c0F\x1b*c26D\x1b)s64W" + descriptor + "\x1b*c5F\x1b(26X";
  // With a pitch of 10 already stored, a failure must leave the old value in place. Without one,
  // the folders have to be made first, and a failure must leave no file at all.
  for (const bool rememberedBefore : {true, false}) {
    int told = 0;
    const auto steps = testing::FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
      testing::ScratchDir dir;
      testing::WriteFileBytes("job.prn", download);
      const std::string state = (dir.path() / "state").string();
      const std::string font = state + "/tesprint/soft-font-26";
      if (rememberedBefore) {
        std::filesystem::create_directories(state + "/tesprint");
        testing::WriteFileBytes(font, "10\n");
      }
      const char* argv[] = {"tesprint", "job.prn"};
      std::ostringstream err;
      const int status = RunFilter(2, argv, -1, -1, err, state, ops);
      const std::string old = rememberedBefore ? "10\n" : "";
      const std::string now = std::filesystem::exists(font) ? testing::ReadFileBytes(font) : "";
      // Failing to store the pitch need not fail the run: the status can still be kPrinted, with
      // only a message that says so. Both forms count as told, and in both the state file must be
      // as it was before.
      if (status == kPrinted && err.str().find("not remembered") == std::string::npos) {
        EXPECT_EQ(now, "20\n") << fault.where() << ": " << err.str();
      } else {
        ++told;
        EXPECT_EQ(err.str().rfind("tesprint: ", 0), 0u) << fault.where() << ": " << err.str();
        EXPECT_EQ(now, old) << fault.where() << ": " << err.str();
      }
      std::size_t entries = 0;
      std::error_code none;  // a folder that was never made holds nothing
      // With an error code passed in, a missing folder gives an empty range where the plain form
      // would throw.
      for (const auto& entry : std::filesystem::directory_iterator(state + "/tesprint", none)) {
        (void)entry;
        ++entries;
      }
      EXPECT_EQ(entries, now.empty() ? 0u : 1u) << fault.where() << ": no temp file";
    });
    // Which call proves that the state goes through ops depends on the case: an earlier pitch is
    // read, while a missing folder has to be made.
    EXPECT_TRUE(testing::Made(steps, rememberedBefore ? testing::FileStep::Read : testing::FileStep::Mkdir))
        << (rememberedBefore ? "the pitch remembered before is read" : "the state folders are made")
        << " through the file layer";
    EXPECT_GE(told, 5) << "the job's open and read, make-temp, write, fsync, the rename";
  }
}

}  // namespace
}  // namespace tessel::tesprint
