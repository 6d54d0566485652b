// A note taken out of the note file takes its links out of the card file
// on disk in the same step; a journal lets the next load finish the step
// when a crash cut it short.
#include "tessel/store/note_removal_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "common/card.h"
#include "common/note_slot.h"
#include "store_fixture.h"
#include "support/faulty_file_ops.h"

namespace tessel::store {
namespace {

using testing::FaultyFileOps;
using testing::FileStep;
using testing::WriteFileBytes;

std::string Slot(char letter) {
  std::string slot;
  for (int line = 0; line < kNoteLineCount; ++line) slot += std::string(kNoteLineWidth, letter) + "\r\n";
  return slot;
}
std::string Notes(const std::string& letters) {
  std::string bytes;
  for (char letter : letters) bytes += Slot(letter);
  return bytes;
}
// A card file whose records carry these note numbers.
std::string Cards(const std::vector<uint8_t>& noteNumbers) {
  std::string bytes;
  for (std::size_t n = 0; n < noteNumbers.size(); ++n) {
    CardRecord record = TestRecord(int(n) + 1);
    record.noteNumber = noteNumbers[n];
    bytes += record.Bytes();
  }
  return bytes;
}

class NoteRemovalJournalTest : public StoreTest {
 protected:
  // On disk: five notes A-E, linked from records 2-6 (note 3, C, on record 4).
  void WriteFiles() {
    WriteFileBytes("OLD.TSL", Cards({9, 10, 11, 12, 13, 14, 0}));
    WriteFileBytes("OLD.TSN", Notes("ABCDE"));
  }
  FileStatus RemoveNoteC(FileOps& ops) {
    return RemoveNoteAndItsLinks("OLD.TSL", "OLD.TSN", Notes("ABCDE"), 12, ops);
  }
  // The note numbers of the card file on disk, and the letters of the
  // note file's slots; each compared whole as well.
  static std::vector<int> NumbersOnDisk() {
    std::vector<int> numbers;
    const std::string bytes = Bytes("OLD.TSL");
    for (std::size_t at = kRecordSize - 1; at < bytes.size(); at += kRecordSize) numbers.push_back(uint8_t(bytes[at]));
    return numbers;
  }
  static std::string LettersOnDisk() {
    if (!Exists("OLD.TSN")) return "(none)";
    std::string letters;
    const std::string bytes = Bytes("OLD.TSN");
    for (std::size_t at = 0; at + kNoteSlotSize <= bytes.size(); at += kNoteSlotSize) letters += bytes[at];
    return letters;
  }
  void ExpectBefore() {
    EXPECT_EQ(NumbersOnDisk(), std::vector<int>({9, 10, 11, 12, 13, 14, 0}));
    EXPECT_EQ(LettersOnDisk(), "ABCDE");
    EXPECT_TRUE(Bytes("OLD.TSL") == Cards({9, 10, 11, 12, 13, 14, 0}) && Bytes("OLD.TSN") == Notes("ABCDE"));
  }
  void ExpectAfter() {
    EXPECT_EQ(NumbersOnDisk(), std::vector<int>({9, 10, 11, 9, 12, 13, 0}));
    EXPECT_EQ(LettersOnDisk(), "ABDE");
    EXPECT_TRUE(Bytes("OLD.TSL") == Cards({9, 10, 11, 9, 12, 13, 0}) && Bytes("OLD.TSN") == Notes("ABDE"));
  }
  void ExpectNoLeftovers() {
    for (const char* name : {"OLD.$$D", "OLD.$$D.$$$", "OldNote.$$$", "tempfile.$$$"})
      EXPECT_FALSE(Exists(name)) << name;
  }
};

TEST(CardBytesWithoutNote, UnlinksTheNoteAndLowersTheNumbersAbove) {
  struct Case {
    std::vector<uint8_t> before;
    uint8_t removed;
    bool slotsMoved;
    std::vector<uint8_t> after;
  };
  for (const Case& c : {Case{{9, 10, 11, 12, 13, 0}, 11, true, {9, 10, 9, 11, 12, 0}},
                        Case{{10, 12, 12, 255}, 12, true, {10, 9, 9, 254}},
                        Case{{10, 11}, 10, false, {9, 11}},
                        Case{{9, 0, 5}, 10, true, {9, 0, 5}}}) {
    EXPECT_EQ(CardBytesWithoutNote(Cards(c.before), c.removed, c.slotsMoved), Cards(c.after));
  }
  EXPECT_EQ(CardBytesWithoutNote(Cards({12}) + "tail", 12, true), Cards({9}) + "tail") << "a short tail is kept";
}

TEST_F(NoteRemovalJournalTest, BothFilesChangeTogether) {
  WriteFiles();
  FaultyFileOps ops;
  ASSERT_TRUE(RemoveNoteC(ops));

  ExpectAfter();
  ExpectNoLeftovers();
}

TEST_F(NoteRemovalJournalTest, TheOnlyNoteDeletesTheNoteFileAndItsLink) {
  WriteFileBytes("OLD.TSL", Cards({9, 10, 11}));
  WriteFileBytes("OLD.TSN", Notes("A"));
  ASSERT_TRUE(RemoveNoteAndItsLinks("OLD.TSL", "OLD.TSN", Notes("A"), 10, RealFileOps()));
  EXPECT_FALSE(Exists("OLD.TSN"));
  EXPECT_EQ(Bytes("OLD.TSL"), Cards({9, 9, 11})) << "no slot moved, so no other number changes";
  ExpectNoLeftovers();
}

TEST_F(NoteRemovalJournalTest, ACardFileWithoutLinksToTheMovedSlotsIsNotRewritten) {
  for (bool cardFileExists : {true, false}) {
    SCOPED_TRACE(cardFileExists ? "card file without links" : "no card file");
    std::filesystem::remove("OLD.TSL");
    if (cardFileExists) WriteFileBytes("OLD.TSL", Cards({9, 10, 11}));
    WriteFileBytes("OLD.TSN", Notes("ABCDE"));
    FaultyFileOps ops;
    ASSERT_TRUE(RemoveNoteAndItsLinks("OLD.TSL", "OLD.TSN", Notes("ABCDE"), 12, ops));
    EXPECT_EQ(Bytes("OLD.TSN"), Notes("ABDE"));
    if (cardFileExists) {
      EXPECT_EQ(Bytes("OLD.TSL"), Cards({9, 10, 11}));
    }
    EXPECT_EQ(std::count(ops.calls().begin(), ops.calls().end(), FileStep::Rename), 1) << "one replace";
    ExpectNoLeftovers();
  }
}

TEST_F(NoteRemovalJournalTest, AFailureAtAnyStepLeavesBothFilesAsTheyWere) {
  struct Row {
    FileStep step;
    int nth;
  };
  // The card file is read; then the journal, the card file and the note
  // file are written in turn (renames 1, 2, 3; fsyncs 1, 3, 5 of the temp
  // files); access 2 checks the note file.
  const Row rows[] = {{FileStep::Read, 1},   {FileStep::Open, 2},   {FileStep::Write, 1}, {FileStep::Rename, 1},
                      {FileStep::Write, 2},  {FileStep::Fsync, 3},  {FileStep::Rename, 2}, {FileStep::Write, 3},
                      {FileStep::Fsync, 5},  {FileStep::Rename, 3}, {FileStep::Access, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(testing::StepName(row.step)) + " #" + std::to_string(row.nth));
    WriteFiles();
    FaultyFileOps ops;
    ops.FailAt(row.step, row.nth, EIO);
    FileStatus status = RemoveNoteC(ops);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.summary, "Notes: I/O error");
    ExpectBefore();
    ExpectNoLeftovers();
  }
}

// The next load after a crash in the middle: the journal is there, and
// each file is as it was before the removal or as the removal leaves it.
TEST_F(NoteRemovalJournalTest, TheNextLoadFinishesARemovalACrashCutShort) {
  for (int crashAt = 1; crashAt <= 40; ++crashAt) {
    SCOPED_TRACE("crash at call " + std::to_string(crashAt));
    WriteFiles();
    FaultyFileOps ops;
    ops.CrashAtCall(crashAt, nullptr);
    bool crashed = false;
    try {
      RemoveNoteC(ops);
    } catch (const testing::PowerLoss&) {
      crashed = true;
    }
    // Once the journal is written the removal is carried through.
    const bool before = !Exists("OLD.$$D") && Bytes("OLD.TSN") == Notes("ABCDE") &&
                        Bytes("OLD.TSL") == Cards({9, 10, 11, 12, 13, 14, 0});
    table.cardFileName = "OLD.TSL";
    LoadResult loaded = ReadCardFile(table, state);
    ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(loaded.status) << loaded.status.detail;
    if (before)
      ExpectBefore();
    else
      ExpectAfter();
    EXPECT_FALSE(Exists("OLD.$$D"));
    EXPECT_EQ(table.records[5].noteNumber, Bytes("OLD.TSL")[4 * kRecordSize + 255]) << "the table holds what is on disk";
    if (!crashed) break;
  }
}

TEST_F(NoteRemovalJournalTest, AJournalOfAFileChangedSinceIsDropped) {
  // A crash just before the card file is renamed leaves the journal.
  WriteFiles();
  FaultyFileOps counting;
  ASSERT_TRUE(RemoveNoteC(counting));
  const auto& calls = counting.calls();
  int renames = 0, crashAt = 0;
  for (std::size_t i = 0; i < calls.size() && crashAt == 0; ++i)
    if (calls[i] == FileStep::Rename && ++renames == 2) crashAt = int(i) + 1;
  WriteFiles();
  FaultyFileOps ops;
  ops.CrashAtCall(crashAt, nullptr);
  EXPECT_THROW(RemoveNoteC(ops), testing::PowerLoss);
  ASSERT_TRUE(Exists("OLD.$$D"));
  // Then the card file is written otherwise (another program, a copy).
  WriteFileBytes("OLD.TSL", Cards({9, 10, 11}));
  table.cardFileName = "OLD.TSL";
  ASSERT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(Bytes("OLD.TSL"), Cards({9, 10, 11}));
  EXPECT_EQ(Bytes("OLD.TSN"), Notes("ABCDE"));
  EXPECT_FALSE(Exists("OLD.$$D"));
}

TEST_F(NoteRemovalJournalTest, SomethingElseUnderTheJournalsNameIsLeftAlone) {
  WriteFiles();
  WriteFileBytes("OLD.$$D", "not a journal");
  table.cardFileName = "OLD.TSL";
  ASSERT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded);
  ExpectBefore();
  EXPECT_EQ(Bytes("OLD.$$D"), "not a journal");
}

}  // namespace
}  // namespace tessel::store
