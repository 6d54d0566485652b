// A tessel that starts while an import runs: from before the import reads
// the card file until its last rename, the card file's lock is held, so
// the tessel finds the file in use instead of loading the old cards and
// saving them over the new ones later. Afterwards the lock is free again.
#include "common/card_lock.h"
#include "support/lock_watch.h"
#include "tesport_fixture.h"

namespace tessel::tesport {
namespace {

using testing::LockWatch;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

TEST(ImportRace, ATesselStartedAtAnyMomentOfTheImportFindsTheFileInUse) {
  const struct {
    const char* argument;
    const char* cardFile;  // as the tessel names it
  } rows[] = {{"address", "ADDRESS.TSL"}, {"sub/phone", "sub/PHONE.TSL"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.argument);
    ScratchDir dir;
    std::filesystem::create_directory("sub");
    CardFileOnDisk old = VariedCards();
    const std::string base = std::string(row.cardFile).substr(0, std::string(row.cardFile).size() - 4);
    old.Write(base);
    WriteFileBytes("in.vcf", GeneratedVcards(20, 5));
    LockWatch ops(row.cardFile);
    RunResult run = Tesport({"import", "in.vcf", row.argument}, ops);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(ops.looks(), 10) << "the watch saw the import's reads, writes and renames";
    EXPECT_TRUE(ops.unlockedAt().empty()) << "a tessel could load the file at: " << ops.unlockedAt().front();
    EXPECT_EQ(ParseCardFile(ReadFileBytes(row.cardFile)).size(), old.cards.size() + 20) << "no card lost";
    EXPECT_FALSE(std::filesystem::exists(base + ".$$K")) << "the lock file goes with the lock";
    CardLock tessel;
    EXPECT_EQ(tessel.Take(row.cardFile), CardLockResult::Held) << "free once the import is done";
  }
}

TEST(ImportRace, EveryCardFileOfASplitIsHeldUntilAllAreWritten) {
  ScratchDir dir;
  WriteFileBytes("in.vcf", GeneratedVcards(1300, 0));
  // The second card file of the split, watched from the first file's open.
  struct SplitWatch : LockWatch {
    SplitWatch() : LockWatch("ADDRESS.TSL") {}
    int Rename(const std::string& from, const std::string& to) override {
      if (to == "ADDRESS.TSL") {
        CardLock tessel;
        secondFree = tessel.Take("ADDRESS2.TSL") != CardLockResult::InUse;
      }
      return LockWatch::Rename(from, to);
    }
    bool secondFree = true;
  } ops;
  RunResult run = Tesport({"import", "--split", "in.vcf", "address"}, ops);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ops.unlockedAt().empty()) << ops.unlockedAt().front();
  EXPECT_FALSE(ops.secondFree) << "ADDRESS2.TSL is held while ADDRESS.TSL is written";
  EXPECT_EQ(testing::ReadFileBytes("ADDRESS.TSL").size() + ReadFileBytes("ADDRESS2.TSL").size(), 1300 * kRecordSize);
  EXPECT_FALSE(std::filesystem::exists("ADDRESS.$$K"));
  EXPECT_FALSE(std::filesystem::exists("ADDRESS2.$$K"));
}

}  // namespace
}  // namespace tessel::tesport
