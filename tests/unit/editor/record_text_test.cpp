// The record text file of Alt+F: its name, its bytes, and what a failure
// at each file step leaves behind.
#include "tessel/editor/record_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/console/headless.h"
#include "support/faulty_file_ops.h"
#include "support/test_support.h"
#include "tessel/program.h"

namespace tessel::testing {
namespace {

// Both numbers and names go in as the table gives them, and base is the expected name without
// folder or extension.
struct NameCase {
  const char* cardFile;
  int record;
  const char* base;
};

class ExportName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExportName, ComesFromTheCardFileAndTheRecordNumber) {
  EXPECT_EQ(editor::ExportBaseName(GetParam().cardFile, GetParam().record), GetParam().base);
}

// ADDRESS.TSL and 12 give ADDR12: four characters of the file name, then the number. Record 1201
// loses its last digit and gives ADDR120. With AB or XYZ before the dot the number is dropped
// altogether, so records of such a card file share one name. A_B- has exactly four characters and
// keeps its number.
INSTANTIATE_TEST_SUITE_P(Table, ExportName,
                         ::testing::Values(NameCase{"ADDRESS.TSL", 12, "ADDR12"}, NameCase{"ADDRESS.TSL", 1, "ADDR1"},
                                           NameCase{"PHONE-LI.TSL", 305, "PHON305"},
                                           // only the first eight characters count
                                           NameCase{"ADDRESS.TSL", 1201, "ADDR120"},
                                           // fewer than four characters before the dot
                                           NameCase{"AB.TSL", 7, "AB"}, NameCase{"XYZ.TSL", 99, "XYZ"},
                                           NameCase{"A_B-.TSL", 3, "A_B-3"}));

// program is built on console, so console has to be declared before it.
class RecordText : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name and record 4 make the export ADDR4R.TXT, the file the tests below look for.
    program.table.cardFileName = "ADDRESS.TSL";
    program.table.currentRecord = 4;
    program.table.editRecord = BlankRecord();
    for (int n = 1; n <= 5; ++n) program.table.editRecord.SetLine(n, "line " + std::to_string(n));
    program.table.editRecord.SetLine(6, "memo not written");
  }
  ScratchDir scratch;
  console::HeadlessConsole console;
  Program program{console};
};

TEST_F(RecordText, BytesAreTheFiveLinesWithCrLf) {
  const std::string bytes = editor::RecordTextBytes(program.table.editRecord);
  // Five lines of 35 columns, each with CR and LF, make 5 * 37 = 185 bytes.
  ASSERT_EQ(bytes.size(), 185u);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(bytes.substr(std::size_t(n) * 37, 6), "line " + std::to_string(n + 1));
    EXPECT_EQ(bytes.substr(std::size_t(n) * 37 + 35, 2), "\r\n");
  }
  EXPECT_EQ(bytes.find("memo"), std::string::npos);
}

TEST_F(RecordText, ALowerCaseFileOfTheNameIsTheOneReplaced) {
  WriteFileBytes("addr4r.txt", "old");
  editor::WriteRecordText(program);
  EXPECT_EQ(ReadFileBytes("addr4r.txt").size(), 185u);
  // The count matters because the loop alone would also pass on an empty directory.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    ++files;
    EXPECT_EQ(entry.path().filename().string(), "addr4r.txt");
  }
  EXPECT_EQ(files, 1);
  EXPECT_EQ(console.Text(23, 4, 17), "ADDR4R.TXT Saved ");
}

struct FaultCase {
  const char* name;
  FileStep step;
  int error;
};

// RecordText is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RecordTextFault : public RecordText, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RecordTextFault, IsReportedAndLeavesTheOldFile) {
  WriteFileBytes("ADDR4R.TXT", "the old export");
  FaultyFileOps ops;
  ops.FailAt(GetParam().step, 1, GetParam().error);
  editor::WriteRecordText(program, ops);
  // Even a failed rename, with the new bytes already written, leaves the old export whole.
  EXPECT_EQ(ReadFileBytes("ADDR4R.TXT"), "the old export");
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(console.Text(23, 3, 6), "Alt+F:");
  EXPECT_EQ(console.Text(23, 3, 19).find("Saved"), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string(), "ADDR4R.TXT") << "no temp file is left";
}

// The last argument names the tests after the step, as in
// Steps/RecordTextFault.IsReportedAndLeavesTheOldFile/Open, so the names must be unique and plain
// letters or digits.
INSTANTIATE_TEST_SUITE_P(Steps, RecordTextFault,
                         ::testing::Values(FaultCase{"Open", FileStep::Open, EACCES},
                                           FaultCase{"Write", FileStep::Write, ENOSPC},
                                           FaultCase{"Fsync", FileStep::Fsync, EIO},
                                           FaultCase{"Rename", FileStep::Rename, EROFS}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessel::testing
