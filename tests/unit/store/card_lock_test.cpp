// The lock a tessel holds on its loaded card file. Two states in one
// process stand for two programs: their locks are on separate open files,
// so they exclude each other as two processes do.
#include "tessel/store/card_lock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "store_fixture.h"
#include "support/permissions.h"

namespace tessel::store {
namespace {

class CardLockTest : public StoreTest {
 protected:
  StoreState other;
};

TEST_F(CardLockTest, ALoadedFileIsInUseForEveryoneElseUntilAnotherFileIsLoaded) {
  ASSERT_EQ(Load("ADDRESS.TSL", 3).outcome, LoadOutcome::Loaded);
  EXPECT_TRUE(Exists("ADDRESS.$$K"));
  EXPECT_FALSE(CardFileInUse(state, "ADDRESS.TSL")) << "not for its own holder";
  EXPECT_TRUE(CardFileInUse(other, "address.tsl")) << "names match without regard to case";
  EXPECT_FALSE(LockCardFile(other, "ADDRESS.TSL"));

  RecordTable second;
  ASSERT_TRUE(ReserveRecordTable(second));
  second.cardFileName = "ADDRESS.TSL";
  testing::WriteFileBytes("ADDRESS.TSL", TestCardBytes(3));
  EXPECT_EQ(ReadCardFile(second, other).outcome, LoadOutcome::InUse);
  EXPECT_EQ(second.recordCount, 0) << "nothing read";

  ASSERT_EQ(Load("PHONE.TSL", 2).outcome, LoadOutcome::Loaded);
  EXPECT_FALSE(Exists("ADDRESS.$$K")) << "the old lock and its file are given up";
  EXPECT_TRUE(Exists("PHONE.$$K"));
  EXPECT_FALSE(CardFileInUse(other, "ADDRESS.TSL"));
  EXPECT_TRUE(LockCardFile(other, "ADDRESS.TSL"));
}

TEST_F(CardLockTest, SavingAndReloadingKeepTheLockAndALeftOverLockFileMeansNothing) {
  testing::WriteFileBytes("ADDRESS.$$K", "");  // left by a crash: nobody holds it
  ASSERT_EQ(Load("ADDRESS.TSL", 3).outcome, LoadOutcome::Loaded);
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  EXPECT_TRUE(CardFileInUse(other, "ADDRESS.TSL")) << "the save replaced the card file, not the lock";
  table.cardFileName = "ADDRESS.TSL";
  EXPECT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded) << "its own file again";
  ReleaseCardLock(state);
  EXPECT_FALSE(Exists("ADDRESS.$$K"));
  EXPECT_FALSE(CardFileInUse(other, "ADDRESS.TSL"));
}

TEST_F(CardLockTest, TheLockGoesWithTheProgramState) {
  {
    StoreState gone;
    ASSERT_TRUE(LockCardFile(gone, "ADDRESS.TSL"));
    EXPECT_TRUE(CardFileInUse(other, "ADDRESS.TSL"));
  }
  EXPECT_FALSE(CardFileInUse(other, "ADDRESS.TSL"));
  EXPECT_FALSE(Exists("ADDRESS.$$K"));
}

// Where no lock file can be made (a read-only directory, a read-only
// medium), the card file is still read, as before there were locks.
TEST_F(CardLockTest, AFileInADirectoryWithoutWriteAccessIsLoadedWithoutALock) {
  testing::WriteFileBytes("ADDRESS.TSL", TestCardBytes(2));
  ASSERT_EQ(::chmod(".", 0555), 0);
  EXPECT_TRUE(testing::WithPermissionsEnforced([&] {
    EXPECT_TRUE(LockCardFile(state, "ADDRESS.TSL"));
    EXPECT_FALSE(state.cardLock.held());
    EXPECT_FALSE(Exists("ADDRESS.$$K"));
    EXPECT_FALSE(CardFileInUse(other, "ADDRESS.TSL"));
  }));
  ::chmod(".", 0755);
}

}  // namespace
}  // namespace tessel::store
