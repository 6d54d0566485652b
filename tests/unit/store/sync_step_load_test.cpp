// tessel's load finishes a sync's change of the card file and note file
// that a crash cut short, so the records it reads link the notes they had.
#include <gtest/gtest.h>

#include "common/note_slot.h"
#include "common/sync_journal.h"
#include "store_fixture.h"
#include "support/faulty_file_ops.h"
#include "tessel/store/card_lock.h"

namespace tessel::store {
namespace {

class SyncStepLoadTest : public StoreTest {};

TEST_F(SyncStepLoadTest, TheLoadFinishesASyncStepCutShort) {
  NoteText first{}, second{};
  first[0] = "the first note";
  second[0] = "the second note";
  CardRecord a = TestRecord(1), b = TestRecord(2);
  a.noteNumber = 10;
  b.noteNumber = 9;
  TwoFileStep step;
  step.cardFile = "ADDRESS.TSL";
  step.noteFile = "ADDRESS.tsn";
  step.cardBefore = std::string(a.Bytes());
  step.notesBefore = EncodeNoteSlot(first);
  // After: card b added with a note before a's, and a's note moved to slot 2.
  b.noteNumber = 10;
  a.noteNumber = 11;
  step.cardAfter = std::string(a.Bytes()) + std::string(b.Bytes());
  step.notesAfter = EncodeNoteSlot(second) + EncodeNoteSlot(first);
  int journals = 0;
  for (int crashAt = 1; crashAt <= 40; ++crashAt) {
    SCOPED_TRACE("crash at call " + std::to_string(crashAt));
    std::filesystem::remove_all("ADDRESS.$$S");
    std::filesystem::create_directory("ADDRESS.$$S");
    testing::WriteFileBytes("ADDRESS.TSL", *step.cardBefore);
    testing::WriteFileBytes("ADDRESS.tsn", *step.notesBefore);
    testing::FaultyFileOps ops;
    ops.CrashAtCall(crashAt, nullptr);
    bool crashed = false;
    try {
      RunTwoFileStep("ADDRESS.$$S", step, ops);
    } catch (const testing::PowerLoss&) {
      crashed = true;
    }
    const bool journal = TwoFileStepPending("ADDRESS.$$S");
    journals += journal;
    table.cardFileName = "ADDRESS.TSL";
    LoadResult loaded = ReadCardFile(table, state);
    ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(loaded.status) << loaded.status.detail;
    EXPECT_FALSE(TwoFileStepPending("ADDRESS.$$S"));
    const bool after = testing::ReadFileBytes("ADDRESS.TSL") == *step.cardAfter;
    EXPECT_TRUE(after || !journal) << "a journal once written is carried through";
    EXPECT_EQ(testing::ReadFileBytes("ADDRESS.tsn"), after ? *step.notesAfter : *step.notesBefore);
    EXPECT_EQ(table.recordCount, after ? 2 : 1) << "the table holds what is on disk";
    ReleaseCardLock(state);
    if (!crashed) break;
  }
  EXPECT_GT(journals, 0);
}

}  // namespace
}  // namespace tessel::store
