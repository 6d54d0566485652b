/*
 * Reads and writes the default card file name kept in the first eight bytes of tessel.dfl. Reading
 * drops unusable characters, turns the rest to upper case and falls back to ADDRESS when nothing
 * is left. Writing replaces just those eight bytes and carries over what follows, such as a list
 * title. Tests with several cases give each its own scratch directory, so no setting reaches the
 * next.
 */
#include "tessel/store/default_setting.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/faulty_file_ops.h"
#include "support/test_support.h"

namespace tessel::store {
namespace {

using dosfile::FileStatus;
using testing::FaultyFileOps;
using testing::FileStep;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

TEST(DefaultSetting, ReadingTakesTheBaseNameFromTheFirstEightBytes) {
  struct Row {
    std::string content, base;
  };
  const Row rows[] = {
      {"", "ADDRESS"},
      {"PHONE   ", "PHONE"},
      {"phone", "PHONE"},
      {"PHONE   2 x 4 list title", "PHONE"},
      {"ABCDEFGHIJ", "ABCDEFGH"},
      {"AB CD EFGH", "ABCDEF"},  // only the first 8 bytes are the setting
      {"........", "ADDRESS"},
      {"  ", "ADDRESS"},
      {"-_-_", "-_-_"},
  };
  for (const Row& row : rows) {
    ScratchDir dir;
    WriteFileBytes("tessel.dfl", row.content);
    DefaultSetting setting = ReadDefaultSetting();
    EXPECT_EQ(setting.baseName, row.base) << row.content;
    EXPECT_TRUE(setting.status.ok());
    EXPECT_EQ(ReadFileBytes("tessel.dfl"), row.content) << "reading changes nothing";
  }
}

TEST(DefaultSetting, MissingFileMeansAddressAndIsCreatedEmpty) {
  ScratchDir dir;
  // The call with false must come first: it reads without creating the file, while the plain call
  // leaves an empty one behind.
  EXPECT_EQ(ReadDefaultSetting(false).baseName, "ADDRESS");
  EXPECT_FALSE(std::filesystem::exists("tessel.dfl"));
  EXPECT_EQ(ReadDefaultSetting().baseName, "ADDRESS");
  EXPECT_EQ(ReadFileBytes("tessel.dfl"), "");
}

TEST(DefaultSetting, FileInOtherCaseIsUsed) {
  ScratchDir dir;
  WriteFileBytes("TESSEL.DFL", "WORK");
  EXPECT_EQ(ReadDefaultSetting().baseName, "WORK");
  // The write has to find the existing spelling too, or a second setting file would appear beside
  // the first.
  ASSERT_TRUE(WriteDefaultSetting("HOME").ok());
  EXPECT_EQ(ReadFileBytes("TESSEL.DFL"), "HOME    ");
  EXPECT_FALSE(std::filesystem::exists("tessel.dfl"));
}

TEST(DefaultSetting, WritingPadsTheNameAndKeepsEveryLaterByte) {
  struct Row {
    std::string before, base, after;
  };
  const std::string title(50, 'T');
  // Short names are padded to eight bytes and long ones cut, so TOOLONGNAME becomes TOOLONGN
  // directly before "rest". When the old file is shorter than eight bytes, as with "XYZ", nothing
  // is left to keep.
  const Row rows[] = {
      {"", "PHONE", "PHONE   "},
      {"ADDRESS ", "PHONE", "PHONE   "},
      {"ADDRESS " + title, "PHONE", "PHONE   " + title},
      {"ADDRESS " + title + "more", "AB", "AB      " + title + "more"},
      {"XYZ", "LONGNAME", "LONGNAME"},
      {"OLD     rest", "TOOLONGNAME", "TOOLONGNrest"},
  };
  for (const Row& row : rows) {
    ScratchDir dir;
    WriteFileBytes("tessel.dfl", row.before);
    ASSERT_TRUE(WriteDefaultSetting(row.base).ok());
    EXPECT_EQ(ReadFileBytes("tessel.dfl"), row.after) << row.before;
  }
  ScratchDir fresh;
  ASSERT_TRUE(WriteDefaultSetting("PHONE").ok());
  EXPECT_EQ(ReadFileBytes("tessel.dfl"), "PHONE   ");
  EXPECT_EQ(ReadDefaultSetting().baseName, "PHONE");
}

TEST(DefaultSetting, FailedWriteLeavesTheSettingAsItWas) {
  for (FileStep step : {FileStep::Read, FileStep::Open, FileStep::Write, FileStep::Fsync, FileStep::Rename}) {
    SCOPED_TRACE(testing::StepName(step));
    ScratchDir dir;
    WriteFileBytes("tessel.dfl", "ADDRESS title");
    FaultyFileOps ops;
    // The first open is for reading the old content, so the second is the one that fails for the
    // new file. A failed read must stop the write as well, since the title could not be carried
    // over.
    ops.FailAt(step, step == FileStep::Open ? 2 : 1, ENOSPC);
    FileStatus status = WriteDefaultSetting("PHONE", ops);
    EXPECT_EQ(status.errorNumber, ENOSPC);
    EXPECT_EQ(status.summary.substr(0, 8), "Setting:");
    EXPECT_EQ(ReadFileBytes("tessel.dfl"), "ADDRESS title");
    EXPECT_FALSE(std::filesystem::exists("tessel.dfl.$$$"));
  }
}

}  // namespace
}  // namespace tessel::store
