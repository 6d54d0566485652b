// The user appends, inserts and deletes records from the main menu: F9
// deletes at once, " Delete Record" asks first.
#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace tessel::testing {
namespace {

using namespace console::key;

std::string NoteSlot(char letter) {
  std::string slot;
  for (int line = 0; line < 21; ++line) slot += std::string(75, letter) + "\r\n";
  return slot;
}

class RecordOperations : public ProgramTest {
 protected:
  void SetUp() override {
    WriteFileBytes("ADDRESS.TSL", CardBytes({MakeCard({"Ada"}, 10), MakeCard({"Bob"}, 11), MakeCard({"Cy"}, 12)}));
    WriteFileBytes("ADDRESS.TSN", NoteSlot('A') + NoteSlot('B') + NoteSlot('C'));
  }
  // Main menu item n (the highlight starts on item 1).
  void MainItem(int n) {
    for (int i = 1; i < n; ++i) console.Type({Down});
    console.Type({Enter});
  }
  std::string ShownLine1() { return console.Text(8, 28, 35); }
  std::string Card(const std::string& line1) { return std::string(MakeCard({line1}).Line(1)); }
};

TEST_F(RecordOperations, F9DeletesTheCurrentRecordAndItsNoteWithoutAsking) {
  console.Type({F9});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 2);
  EXPECT_EQ(ShownLine1(), Card("Bob"));
  EXPECT_EQ(console.Text(23, 3, 19), " F9/Record Deleted ");
  EXPECT_FALSE(kit::WindowOpen(program.kit, 3));
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSN"), NoteSlot('B') + NoteSlot('C'));
  EXPECT_EQ(program.table.records[1].noteNumber, 10);
  EXPECT_EQ(program.table.records[2].noteNumber, 11);
  EXPECT_EQ(console.Text(8, 72, 5), "    2") << "the record count shown";
}

// The note file changes at once; the card file on disk (the last one
// saved) follows in the same step, so that the two agree whatever happens
// before the next save: its copy of the deleted card loses its link, and
// the links above it drop with the slots.
TEST_F(RecordOperations, F9KeepsTheCardFileOnDiskInStepWithTheShortenedNoteFile) {
  console.Type({F9});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(23, 3, 19), " F9/Record Deleted ");
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSN"), NoteSlot('B') + NoteSlot('C'));
  const std::vector<CardRecord> onDisk = ParseCardFile(ReadFileBytes("ADDRESS.TSL"));
  ASSERT_EQ(onDisk.size(), 3u) << "the deletion itself reaches the disk with the next save";
  EXPECT_EQ(onDisk[0], MakeCard({"Ada"}, 9));
  EXPECT_EQ(onDisk[1], MakeCard({"Bob"}, 10));
  EXPECT_EQ(onDisk[2], MakeCard({"Cy"}, 11));
  EXPECT_FALSE(Exists("ADDRESS.$$D")) << "no removal left unfinished";
}

TEST_F(RecordOperations, DeleteRecordAsksAndDeletesOnY) {
  MainItem(4);
  console.Type({'y', Enter});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 2);
  EXPECT_EQ(ShownLine1(), Card("Bob"));
}

TEST_F(RecordOperations, DeleteRecordWaitsForTheConfirmation) {
  MainItem(4);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(kit::WindowOpen(program.kit, 3));
  EXPECT_EQ(console.Text(18, 11, 41), " Please confirm your decision to DELETE: ");
}

TEST_F(RecordOperations, DeleteRecordKeepsTheRecordUnlessConfirmed) {
  MainItem(4);
  console.Type({'n', Enter});
  MainItem(4);
  console.Type({Esc});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 3);
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSN"), NoteSlot('A') + NoteSlot('B') + NoteSlot('C'));
  EXPECT_FALSE(program.shell.deleteConfirmed);
}

TEST_F(RecordOperations, AfterDeletingANoteTheFileMustBeSavedBeforeLeaving) {
  console.Type({F9, F10, Enter});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded) << "F10 was refused";
  EXPECT_TRUE(program.store.mustSave);
  EXPECT_EQ(console.BeepCount(), 1);

  console.Type({F7, F10});
  EXPECT_EQ(Continue(), RunEnd::ProgramEnded);
  const std::vector<CardRecord> saved = ParseCardFile(ReadFileBytes("ADDRESS.TSL"));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].noteNumber, 10);
  EXPECT_EQ(saved[1].noteNumber, 11);
}

// On the way to another file, saving under a new name writes only the
// records - but after a deletion took a note out of the note file, the old
// card file left as it is would point at the wrong notes. The notes go with
// the records instead, and the old file and its notes are put back as they
// were loaded, so each card file matches its note file.
TEST_F(RecordOperations, SavingUnderANewNameOnTheWayToAnotherFileAfterANoteWasDeleted) {
  const std::string loadedCards = ReadFileBytes("ADDRESS.TSL");
  console.Type({F9});
  MainItem(1);  // "   File Menu"
  MainItem(1);  // "    Open An Existing File"
  MainItem(3);  // "  Save File With New File Name"
  console.Type("copy");
  console.Type({Enter, Esc});  // the name, then Esc in the picker
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);

  const std::vector<CardRecord> copy = ParseCardFile(ReadFileBytes("COPY.TSL"));
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy[0], MakeCard({"Bob"}, 10));
  EXPECT_EQ(copy[1], MakeCard({"Cy"}, 11));
  EXPECT_EQ(ReadFileBytes("COPY.TSN"), NoteSlot('B') + NoteSlot('C'));
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), loadedCards);
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSN"), NoteSlot('A') + NoteSlot('B') + NoteSlot('C'));
  EXPECT_EQ(program.table.cardFileName, "COPY.TSL") << "the picker's Esc loads the file saved";
  EXPECT_FALSE(program.store.mustSave);
}

TEST_F(RecordOperations, AppendEntersTheEditorOnANewRecordAfterTheLast) {
  MainItem(3);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 4);
  EXPECT_EQ(program.table.currentRecord, 4);
  EXPECT_EQ(console.Text(8, 67, 10), "    4    4") << "record 4 of 4";
  EXPECT_EQ(program.table.records[3].Line(1), Card("Cy"));
}

TEST_F(RecordOperations, InsertAtTheFirstRecordShowsTheBlankRecordFirst) {
  MainItem(5);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 4);
  EXPECT_EQ(program.table.currentRecord, 1);
  EXPECT_EQ(console.Text(10, 28, 35), std::string(kBlankRecordText));
  EXPECT_EQ(program.table.records[2].Line(1), Card("Ada"));
}

TEST_F(RecordOperations, AppendAndInsertAtTheLimitBeep) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  program.table.maxRecords = 3;
  MainItem(3);
  console.Type({Esc});  // out of the record editor that Append Record enters
  MainItem(5);
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 3);
  EXPECT_EQ(console.BeepCount(), 2);
  EXPECT_EQ(console.Text(23, 3, 19), "Max Records Reached");
}

}  // namespace
}  // namespace tessel::testing
