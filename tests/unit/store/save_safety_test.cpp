// A save that fails or is cut off at any step leaves a whole card file on
// disk, old or new, and the table as it was.
#include <gtest/gtest.h>

#include <csignal>

#include "store_fixture.h"
#include "support/child_process.h"
#include "support/faulty_file_ops.h"
#include "support/permissions.h"

namespace tessel::store {
namespace {

using testing::FaultyFileOps;
using testing::FileStep;
using testing::PowerLoss;
using testing::WriteFileBytes;

class SaveSafetyTest : public StoreTest {
 protected:
  SaveSafetyTest() {
    EXPECT_EQ(Load("ADDRESS.TSL", 5, 'O').outcome, LoadOutcome::Loaded);
    oldBytes = Bytes("ADDRESS.TSL");
    // The user's edits: three new records.
    for (int n = 1; n <= 3; ++n) table.records[n] = TestRecord(n, 'N');
    table.recordCount = 3;
    newBytes = TestCardBytes(3, 'N');
    tableBefore = table.records;
    state.mustSave = true;
  }

  void ExpectTableUntouched() {
    EXPECT_EQ(table.recordCount, 3);
    EXPECT_TRUE(table.records == tableBefore);
  }

  std::string oldBytes, newBytes;
  std::vector<CardRecord> tableBefore;
};

TEST_F(SaveSafetyTest, FailureAtAnyStepKeepsTheOldFileTheTableAndMustSave) {
  struct Row {
    FileStep step;
    int nth;
    int error;
    std::string summary;
  };
  const Row rows[] = {
      {FileStep::Access, 1, EACCES, "Save: No access"},   // card file write-protected
      {FileStep::Unlink, 1, EACCES, "Save: No access"},   // leftover temp cannot go
      {FileStep::Open, 1, EACCES, "Save: No access"},     // temp cannot be created
      {FileStep::Write, 1, ENOSPC, "Save: Disk full"},
      {FileStep::Write, 3, ENOSPC, "Save: Disk full"},    // disk fills up half way
      {FileStep::Fchmod, 1, EPERM, "Save: No access"},
      {FileStep::Fsync, 1, EIO, "Save: I/O error"},
      {FileStep::Close, 1, EIO, "Save: I/O error"},
      {FileStep::Rename, 1, EBUSY, "Save: File busy"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(testing::StepName(row.step)) + " #" + std::to_string(row.nth));
    FaultyFileOps ops;
    ops.LimitWrites(256);
    ops.FailAt(row.step, row.nth, row.error);
    FileStatus status = SaveCardFile(table, state, ops);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.errorNumber, row.error);
    EXPECT_EQ(status.summary, row.summary);
    EXPECT_EQ(Bytes("ADDRESS.TSL"), oldBytes);
    EXPECT_FALSE(Exists(kCardTempName));
    EXPECT_TRUE(state.mustSave);
    ExpectTableUntouched();
  }
  // The same table then saves once the fault is gone.
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  EXPECT_EQ(Bytes("ADDRESS.TSL"), newBytes);
  EXPECT_FALSE(state.mustSave);
  EXPECT_EQ(Bytes("ADDRESS.$$L"), oldBytes) << "saving leaves the backup alone";
}

TEST_F(SaveSafetyTest, PowerLossAtAnyCallLeavesOldOrNewWhole) {
  int calls = 0;
  {
    FaultyFileOps dryRun;
    ASSERT_TRUE(SaveCardFile(table, state, dryRun).ok());
    calls = int(dryRun.calls().size());
  }
  ASSERT_GT(calls, 4);
  for (int crashAt = 1; crashAt <= calls; ++crashAt) {
    SCOPED_TRACE("power lost at call " + std::to_string(crashAt));
    WriteFileBytes("ADDRESS.TSL", oldBytes);
    std::string onDisk = "(no card file)";
    FaultyFileOps ops;
    ops.LimitWrites(300);  // the file goes out in several pieces
    ops.CrashAtCall(crashAt, [&] {
      if (Exists("ADDRESS.TSL")) onDisk = Bytes("ADDRESS.TSL");
    });
    EXPECT_THROW(SaveCardFile(table, state, ops), PowerLoss);
    EXPECT_TRUE(onDisk == oldBytes || onDisk == newBytes) << "card file was " << onDisk.size() << " bytes";
    ExpectTableUntouched();
    // After the restart, a save replaces whatever temp file was left.
    WriteFileBytes(kCardTempName, "left by the crash");
    ASSERT_TRUE(SaveCardFile(table, state).ok());
    EXPECT_EQ(Bytes("ADDRESS.TSL"), newBytes);
    EXPECT_FALSE(Exists(kCardTempName));
  }
}

// Real permission bits (as the user nobody when the tests run as root).
TEST_F(SaveSafetyTest, ReadOnlyCardFileIsNotReplaced) {
  namespace fs = std::filesystem;
  fs::permissions(".", fs::perms::all);
  fs::permissions("ADDRESS.TSL", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto check = [&] {
    FileStatus status = SaveCardFile(table, state);
    EXPECT_EQ(status.errorNumber, EACCES);
    EXPECT_EQ(Bytes("ADDRESS.TSL"), oldBytes);
    EXPECT_FALSE(Exists(kCardTempName));
    EXPECT_TRUE(state.mustSave);
    ExpectTableUntouched();
  };
  EXPECT_TRUE(testing::WithPermissionsEnforced(check));
}

TEST_F(SaveSafetyTest, UnwritableDirectoryIsReported) {
  namespace fs = std::filesystem;
  fs::permissions("ADDRESS.TSL", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  fs::permissions(".", fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
  auto check = [&] {
    FileStatus status = SaveCardFile(table, state);
    EXPECT_EQ(status.errorNumber, EACCES);
    EXPECT_EQ(Bytes("ADDRESS.TSL"), oldBytes);
    EXPECT_FALSE(Exists(kCardTempName));
    ExpectTableUntouched();
  };
  EXPECT_TRUE(testing::WithPermissionsEnforced(check));
  fs::permissions(".", fs::perms::owner_all);
}

// SIGTERM or SIGHUP while the save writes, flushes or renames: the save
// finishes, then the signal ends the program; no tempfile.$$$ is left.
TEST_F(SaveSafetyTest, ATerminatingSignalDuringTheSaveWaitsForItsEnd) {
  for (int signal : {SIGTERM, SIGHUP}) {
    for (FileStep step : {FileStep::Write, FileStep::Fsync, FileStep::Close, FileStep::Rename}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + " at " + testing::StepName(step));
      WriteFileBytes("ADDRESS.TSL", oldBytes);
      int status = testing::RunInChild([&] {
        FaultyFileOps ops;
        ops.PauseAt(step, 1, [signal] { ::kill(::getpid(), signal); });
        SaveCardFile(table, state, ops);
      });
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_EQ(Bytes("ADDRESS.TSL"), newBytes);
      EXPECT_FALSE(Exists("tempfile.$$$"));
    }
  }
}

}  // namespace
}  // namespace tessel::store
