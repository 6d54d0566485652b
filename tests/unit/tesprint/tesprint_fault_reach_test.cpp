// The file layer reaches every file call of writing a PDF file: a failure
// at any call is reported and leaves neither the file nor its temp file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/each_call_fault.h"
#include "support/test_support.h"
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

}  // namespace
}  // namespace tessel::tesprint
