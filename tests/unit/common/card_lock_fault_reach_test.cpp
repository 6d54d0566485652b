// The file layer reaches every file call of the card file's lock: with a
// failure at any call of taking and giving up the lock, the lock never
// says it holds what it does not, never misses another program's lock,
// and never leaves the card file locked once given up.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/card_lock.h"
#include "support/each_call_fault.h"
#include "support/test_support.h"

namespace tessel {
namespace {

using testing::EachCallFault;
using testing::FaultyFileOps;
using testing::FileStep;

// What another program sees now: true when it can take the lock.
bool FreeForAnother(const std::string& cardFile) {
  CardLock other;
  return other.Take(cardFile) == CardLockResult::Held;
}

TEST(CardLockFaultReach, AFailureAtAnyCallNeverTakesALockThatIsNotHeldNorKeepsOneGivenUp) {
  for (const bool lockFileThere : {false, true}) {
    int unavailable = 0;
    const auto steps = testing::FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
      testing::ScratchDir dir;
      testing::WriteFileBytes("ADDRESS.TSL", "cards");
      // A lock file a crashed program left behind, unlocked.
      if (lockFileThere) testing::WriteFileBytes("address.$$k", "");
      {
        CardLock lock(ops);
        const CardLockResult result = lock.Take("ADDRESS.TSL");
        EXPECT_NE(result, CardLockResult::InUse) << fault.where() << ": nobody else holds it";
        if (result == CardLockResult::Held) {
          EXPECT_TRUE(lock.held()) << fault.where();
          EXPECT_FALSE(FreeForAnother("ADDRESS.TSL")) << fault.where() << ": a lock said held must be held";
        } else {
          ++unavailable;
          EXPECT_FALSE(lock.held()) << fault.where();
        }
        lock.Release();
      }
      EXPECT_TRUE(FreeForAnother("ADDRESS.TSL")) << fault.where() << ": given up, the lock is free";
      EXPECT_EQ(testing::ReadFileBytes("ADDRESS.TSL"), "cards") << fault.where();
    });
    // The lock file's name on disk is looked up through the file layer too.
    for (FileStep step : {FileStep::Lstat, FileStep::ListDirectory, FileStep::Open, FileStep::Flock, FileStep::Fstat,
                          FileStep::Stat, FileStep::Unlink, FileStep::Close})
      EXPECT_TRUE(testing::Made(steps, step)) << testing::StepName(step);
    EXPECT_GE(unavailable, 2) << "a failed open or flock leaves the file unlocked, as a read-only folder does";
  }
}

TEST(CardLockFaultReach, AFailureAtAnyCallStillFindsTheLockAnotherProgramHolds) {
  testing::ScratchDir dir;
  testing::WriteFileBytes("ADDRESS.TSL", "cards");
  CardLock tessel;
  ASSERT_EQ(tessel.Take("ADDRESS.TSL"), CardLockResult::Held);
  testing::FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
    CardLock tesport(ops);
    EXPECT_EQ(tesport.Take("ADDRESS.TSL"), CardLockResult::InUse) << fault.where();
    EXPECT_FALSE(tesport.held()) << fault.where();
  });
  EXPECT_FALSE(FreeForAnother("ADDRESS.TSL")) << "the holder's lock is untouched";
}

}  // namespace
}  // namespace tessel
