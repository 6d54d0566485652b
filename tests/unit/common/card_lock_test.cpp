// The card file's lock as every program takes it. Two locks in one process
// stand for two programs: each is on its own open file, so they exclude
// each other as two processes do.
#include "common/card_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/permissions.h"
#include "support/test_support.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

TEST(CardLock, OneHolderPerCardFileWhateverTheSpellingOrFolder) {
  ScratchDir dir;
  fs::create_directory("sub");
  CardLock tessel, tesport;
  ASSERT_EQ(tessel.Take("ADDRESS.TSL"), CardLockResult::Held);
  EXPECT_TRUE(fs::exists("ADDRESS.$$K"));
  EXPECT_EQ(tessel.Take("ADDRESS.TSL"), CardLockResult::Held) << "its own lock again";
  EXPECT_FALSE(tessel.InUseElsewhere("ADDRESS.TSL"));
  EXPECT_TRUE(tesport.InUseElsewhere("address.tsl"));
  EXPECT_EQ(tesport.Take("address.tsl"), CardLockResult::InUse) << "the lock file is matched without regard to case";
  EXPECT_EQ(tesport.Take("./ADDRESS.TSL"), CardLockResult::InUse);
  EXPECT_EQ(tesport.Take("sub/ADDRESS.TSL"), CardLockResult::Held) << "another folder, another file";
  EXPECT_EQ(tesport.Take("ADDRESS.TSL"), CardLockResult::InUse);
  EXPECT_TRUE(tesport.Holds("sub/ADDRESS.TSL")) << "a refused take keeps the lock held before";
  EXPECT_EQ(tessel.Take("sub/address.tsl"), CardLockResult::InUse);
  EXPECT_TRUE(tessel.Holds("ADDRESS.TSL"));
  tessel.Release();
  EXPECT_FALSE(fs::exists("ADDRESS.$$K"));
  EXPECT_EQ(tesport.Take("ADDRESS.TSL"), CardLockResult::Held);
  EXPECT_FALSE(fs::exists("sub/ADDRESS.$$K")) << "taking another lock gives up the old one";
}

TEST(CardLock, NamesItsFileWhereverTheCurrentFolderGoes) {
  ScratchDir dir;
  fs::create_directory("other");
  CardLock lock;
  ASSERT_EQ(lock.Take("ADDRESS.TSL"), CardLockResult::Held);
  ASSERT_EQ(::chdir("other"), 0);
  testing::WriteFileBytes("ADDRESS.$$K", "");  // another folder's lock file, not held
  EXPECT_FALSE(lock.Holds("ADDRESS.TSL")) << "the card file of this folder is another one";
  EXPECT_TRUE(lock.Holds("../ADDRESS.TSL"));
  CardLock other;
  EXPECT_EQ(other.Take("../ADDRESS.TSL"), CardLockResult::InUse);
  lock.Release();
  EXPECT_TRUE(fs::exists("ADDRESS.$$K")) << "the release removes its own lock file only";
  EXPECT_FALSE(fs::exists("../ADDRESS.$$K"));
  ASSERT_EQ(::chdir(".."), 0);
}

// A lock file that may not be written (another user's, in a folder that
// may not be written) still takes the lock, so the card file is held, not
// just checked; where no lock file is there and none can be made, nobody
// holds one.
TEST(CardLock, ALockFileThatMayNotBeWrittenStillLocks) {
  ScratchDir dir;
  fs::create_directory("shared");
  testing::WriteFileBytes("shared/ADDRESS.$$K", "");
  fs::permissions("shared/ADDRESS.$$K", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory("empty");
  fs::permissions(".", fs::perms::all);
  fs::permissions("shared", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  fs::permissions("empty", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_TRUE(testing::WithPermissionsEnforced([] {
    CardLock lock, other;
    EXPECT_EQ(lock.Take("shared/ADDRESS.TSL"), CardLockResult::Held);
    EXPECT_EQ(other.Take("shared/ADDRESS.TSL"), CardLockResult::InUse);
    lock.Release();
    EXPECT_EQ(other.Take("shared/ADDRESS.TSL"), CardLockResult::Held) << "free again";
    EXPECT_EQ(lock.Take("empty/ADDRESS.TSL"), CardLockResult::Unavailable);
    EXPECT_FALSE(lock.held());
  }));
}

}  // namespace
}  // namespace tessel
