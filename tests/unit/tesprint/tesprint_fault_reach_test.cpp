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

TEST(TesprintFaultReach, APdfFileIsWrittenWholeOrNotAtAllAtAnyFailedCall) {
  const std::string pdf = "%PDF-1.4\n" + std::string(10000, 'p') + "%%EOF\n";
  int reported = 0;
  const auto steps = testing::FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
    testing::ScratchDir dir;
    testing::WriteFileBytes("job.pdf", "taken");
    bool failed = false;
    try {
      EXPECT_EQ(WriteNewFile("job.pdf", pdf, ops), "job-1.pdf") << fault.where();
    } catch (const std::system_error& error) {
      failed = true;
      EXPECT_EQ(error.code().value(), EIO) << fault.where() << ": " << error.what();
    }
    if (failed) ++reported;
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      (void)entry;
      ++entries;
    }
    EXPECT_EQ(entries, failed ? 1u : 2u) << fault.where() << ": no temp file and no half file";
    if (!failed) {
      EXPECT_EQ(testing::ReadFileBytes("job-1.pdf"), pdf) << fault.where();
    }
    EXPECT_EQ(testing::ReadFileBytes("job.pdf"), "taken") << fault.where();
  });
  EXPECT_TRUE(testing::Made(steps, testing::FileStep::MakeTemp));
  EXPECT_GE(reported, 5) << "make-temp, write, fchmod, fsync, close, the renames";
}

TEST(TesprintFaultReach, AJobFromAFileOrStandardInputIsPrintedWholeOrReportedAtAnyFailedCall) {
  const std::string jobBytes = "A dot-matrix job\r\n" + std::string(70000, 'x') + "\r\n\f";
  for (const bool fromStandardInput : {false, true}) {
    std::string printed;
    int reported = 0;
    const auto steps = testing::FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
      testing::ScratchDir dir;
      testing::WriteFileBytes("job.prn", jobBytes);
      std::vector<const char*> argv{"tesprint", "-o", "job.pdf"};
      if (!fromStandardInput) argv.push_back("job.prn");
      const int in = fromStandardInput ? ::open("job.prn", O_RDONLY | O_CLOEXEC) : -1;
      std::ostringstream err;
      const int status = RunFilter(int(argv.size()), argv.data(), in, -1, err, "", ops);
      if (in >= 0) ::close(in);
      const bool made = std::filesystem::exists("job.pdf");
      if (fault.call == 0 && made) printed = testing::ReadFileBytes("job.pdf");
      if (status != kPrinted) {
        ++reported;
        EXPECT_EQ(status, kFailed) << fault.where() << ": " << err.str();
        EXPECT_EQ(err.str().rfind("tesprint: ", 0), 0u) << fault.where() << ": " << err.str();
        EXPECT_FALSE(made) << fault.where();
      } else {
        EXPECT_EQ(testing::ReadFileBytes("job.pdf"), printed) << fault.where();
      }
      std::size_t entries = 0;
      for (const auto& entry : std::filesystem::directory_iterator(".")) {
        (void)entry;
        ++entries;
      }
      EXPECT_EQ(entries, made ? 2u : 1u) << fault.where() << ": no temp file";
    });
    EXPECT_EQ(printed.rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(testing::Made(steps, testing::FileStep::Read)) << "the job is read through the file layer";
    EXPECT_GE(reported, fromStandardInput ? 6 : 7) << "the reads, make-temp, write, fsync, close, the renames";
  }
}

}  // namespace
}  // namespace tessel::tesprint
