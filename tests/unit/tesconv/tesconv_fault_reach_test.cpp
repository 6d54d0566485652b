// The file layer reaches every file call of a conversion: a failure at any
// call is reported with its error code and leaves the card file as it was
// and no work file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/each_call_fault.h"
#include "support/test_support.h"
#include "tesconv/converter.h"

namespace tessel::tesconv {
namespace {

using testing::EachCallFault;
using testing::FaultyFileOps;
using testing::FileStep;

TEST(TesconvFaultReach, AConversionReportsAFailureAtAnyCallAndKeepsTheFile) {
  const std::string original = std::string(255, 'a') + '\0' + std::string(3, '\0') + "tail";
  std::string converted;
  int reported = 0;
  const auto steps = testing::FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
    testing::ScratchDir dir;
    testing::WriteFileBytes("ADDRESS.TSL", original);
    std::istringstream in("ADDRESS.TSL\n");
    std::ostringstream out, err;
    const int status = RunConverter(in, out, err, ops);
    const std::string file = testing::ReadFileBytes("ADDRESS.TSL");
    if (fault.call == 0) converted = file;
    if (status != 0) {
      ++reported;
      EXPECT_EQ(file, original) << fault.where();
      EXPECT_EQ(err.str().rfind("tesconv: error ", 0), 0u) << fault.where() << ": " << err.str();
    } else {
      EXPECT_EQ(file, converted) << fault.where();
    }
    EXPECT_FALSE(std::filesystem::exists("Temp.@@@")) << fault.where();
  });
  EXPECT_EQ(converted, std::string(255, 'a') + "    tail");
  EXPECT_TRUE(testing::Made(steps, FileStep::Fstat)) << "the regular-file check goes through the file layer";
  EXPECT_TRUE(testing::Made(steps, FileStep::Lstat)) << "so does the work-file check";
  EXPECT_TRUE(testing::Made(steps, FileStep::Flock)) << "and the card file's lock";
  EXPECT_GE(reported, 8) << "open, fstat, stat, access, unlink, create, read, write, fsync, close, rename";
}

}  // namespace
}  // namespace tessel::tesconv
