// The user writes notes on cards: the note file grows a slot for each new
// note, abandoning leaves it as it was, numbers are never shared, and the
// notes follow their cards through a sort and a deletion.
#include <gtest/gtest.h>

#include <filesystem>

#include "note_fixture.h"

namespace tessel::testing {
namespace {

class NoteFileStory : public NoteTest {
 protected:
  void SetUp() override { NumberedCards(3); }
};

TEST_F(NoteFileStory, TheFirstNoteCreatesTheNoteFileWithOneSlot) {
  OpenNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(25, 2, 14), "Note_# 1 of 1 ");
  EXPECT_EQ(console.AttrAt(25, 2), 0x31);
  EXPECT_EQ(console.Text(2, 2, 1), "┌");
  EXPECT_EQ(console.AttrAt(2, 2), 0x1F);
  EXPECT_NE(console.RowText(2).find("NOTE↔Card 1"), std::string::npos) << console.RowText(2);
  EXPECT_EQ(program.table.editRecord.noteNumber, 10);
  EXPECT_EQ(NoteNumberOf(1), 10);
  EXPECT_TRUE(program.store.mustSave);
  EXPECT_TRUE(Exists("ADDRESS.tsn"));
  EXPECT_EQ(SizeOf("ADDRESS.tsn"), 0u) << "opened empty; written when the window closes";
}

TEST_F(NoteFileStory, ClosingTheFirstNoteWritesOneSlotAndTheMark) {
  OpenNote();
  Text("Phone after six");
  KeepNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  ASSERT_EQ(SizeOf("ADDRESS.tsn"), kNoteSlotSize);
  EXPECT_EQ(NoteBytes(), Slot("Phone after six"));
  EXPECT_EQ(console.Text(25, 2, 25), std::string(25, ' ')) << "the note status is gone";
  EXPECT_EQ(console.Text(15, 79, 1), "Ñ");
  EXPECT_EQ(console.AttrAt(15, 79), 0x7F);
  EXPECT_EQ(Shown(1), "Card 1") << "the card is back under the window";
}

TEST_F(NoteFileStory, ASecondNoteOnAnotherCardAppendsASlot) {
  OpenNote();
  Text("first");
  KeepNote();
  Keys({PgDn, F5});
  Text("second");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(25, 2, 14), "Note_# 2 of 2 ");
  EXPECT_EQ(NoteNumberOf(2), 11);
}

TEST_F(NoteFileStory, TheSecondNoteMakesTheFile3234Bytes) {
  OpenNote();
  Text("first");
  KeepNote();
  Keys({PgDn, F5});
  Text("second");
  KeepNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  ASSERT_EQ(SizeOf("ADDRESS.tsn"), 2 * kNoteSlotSize);
  EXPECT_EQ(NoteBytes(), Slot("first") + Slot("second"));
}

TEST_F(NoteFileStory, F5InTheNoteLeavesItKeepingTheText) {
  OpenNote();
  Text("quick");
  Keys({F5});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteBytes(), Slot("quick"));
  EXPECT_FALSE(kit::WindowOpen(program.kit, 6));
}

TEST_F(NoteFileStory, AbandoningLeavesTheNoteFileByteForByte) {
  Cards({MakeCard({"Ann"}, 10), MakeCard({"Bob"}, 11)});
  std::string old = NoteFileOf("AB");
  old[5] = '\x07';  // a control byte, shown as a blank
  WriteFileBytes("ADDRESS.tsn", old);
  OpenNote();
  Keys({CtrlY});
  Text("scribble");
  AbandonNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteBytes(), old);
  EXPECT_EQ(console.Text(15, 79, 1), "Ñ");
  EXPECT_FALSE(program.store.mustSave);
}

TEST_F(NoteFileStory, AnExistingNoteIsReadWithControlBytesAsBlanks) {
  Cards({MakeCard({"Ann"}, 9), MakeCard({"Bob"}, 11)});
  std::string old = NoteFileOf("AB");
  old[kNoteSlotSize + 4] = '\x1B';  // "Note\x1BB": an escape never reaches the screen
  WriteFileBytes("ADDRESS.tsn", old);
  Edit({PgDn, F5});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(25, 2, 14), "Note_# 2 of 2 ");
  EXPECT_EQ(NoteRow(1), "Note B");
}

TEST_F(NoteFileStory, ClosingAReadNoteWritesItsControlBytesBackAsBlanks) {
  Cards({MakeCard({"Ann"}, 10)});
  std::string old = NoteFileOf("A");
  old[4] = '\x01';
  WriteFileBytes("ADDRESS.tsn", old);
  OpenNote();
  KeepNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteBytes(), Slot("Note A"));
}

TEST_F(NoteFileStory, ALostNoteFileGivesNoteOneAgainButNeverASharedSlot) {
  // Cards 1 and 2 still point at notes 1 and 2 of a note file that is gone.
  Cards({MakeCard({"Ann"}, 10), MakeCard({"Bob"}, 11), MakeCard({"Cy"})});
  OpenNote();
  Text("Ann again");
  KeepNote();
  Keys({PgDn, PgDn, F5});
  Text("Cy new");
  KeepNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteNumberOf(1), 10) << "the first card gets note 1 and an empty page";
  EXPECT_EQ(NoteNumberOf(2), 11);
  EXPECT_EQ(NoteNumberOf(3), 12) << "not 11, which card 2 holds";
  const std::string bytes = NoteBytes();
  ASSERT_EQ(bytes.size(), 3 * kNoteSlotSize) << "slot 2 is written blank on the way to slot 3";
  EXPECT_EQ(SlotLine(bytes, 1, 1), "Ann again");
  EXPECT_EQ(bytes.substr(kNoteSlotSize, kNoteSlotSize), BlankNoteSlot());
  EXPECT_EQ(SlotLine(bytes, 3, 1), "Cy new");
}

TEST_F(NoteFileStory, ANewCardNeverTakesTheNumberOfAnAbandonedNewNote) {
  Cards({MakeCard({"Ann"}, 10), MakeCard({"Bob"}), MakeCard({"Cy"})});
  WriteFileBytes("ADDRESS.tsn", NoteFileOf("A"));
  Edit({PgDn, F5});
  AbandonNote();  // Bob keeps number 11 with no slot behind it
  Keys({PgDn, F5});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteNumberOf(2), 11);
  EXPECT_EQ(NoteNumberOf(3), 12);
  EXPECT_EQ(console.Text(25, 2, 14), "Note_# 3 of 3 ");
}

TEST_F(NoteFileStory, ACardPointingBeyondTheFileReadsEmptyAndKeepsItsNumber) {
  Cards({MakeCard({"Ann"}, 10), MakeCard({"Bob"}, 13)});
  WriteFileBytes("ADDRESS.tsn", NoteFileOf("A"));
  Edit({PgDn, F5});
  Text("Bob");
  KeepNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteNumberOf(2), 13);
  const std::string bytes = NoteBytes();
  ASSERT_EQ(bytes.size(), 4 * kNoteSlotSize) << "a whole number of slots";
  EXPECT_EQ(SlotLine(bytes, 1, 1), "Note A");
  EXPECT_EQ(bytes.substr(kNoteSlotSize, 2 * kNoteSlotSize), BlankNoteSlot() + BlankNoteSlot());
  EXPECT_EQ(SlotLine(bytes, 4, 1), "Bob");
}

TEST_F(NoteFileStory, AShortTailIsKeptAndNotCounted) {
  Cards({MakeCard({"Ann"}, 10), MakeCard({"Bob"})});
  WriteFileBytes("ADDRESS.tsn", NoteFileOf("A") + "tail");
  Edit({PgDn, F5});
  Text("Bob");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(25, 2, 14), "Note_# 2 of 2 ");
}

TEST_F(NoteFileStory, AShortTailStaysAfterTheNewSlot) {
  Cards({MakeCard({"Ann"}, 10), MakeCard({"Bob"})});
  WriteFileBytes("ADDRESS.tsn", NoteFileOf("A") + "tail");
  Edit({PgDn, F5});
  Text("Bob");
  KeepNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteBytes(), NoteFileOf("A") + Slot("Bob") + "tail");
}

TEST_F(NoteFileStory, A247thNoteIsRefused) {
  std::vector<CardRecord> cards;
  for (int i = 1; i <= 246; ++i) cards.push_back(MakeCard({"Card " + std::to_string(i)}, uint8_t(9 + i)));
  cards.push_back(MakeCard({"One more"}));
  Cards(cards);
  std::string notes;
  for (int i = 1; i <= 246; ++i) notes += Slot("Note " + std::to_string(i));
  WriteFileBytes("ADDRESS.tsn", notes);
  Edit({CtrlEnd, F5});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(23, 3, 19), " Max Notes Reached ");
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 6));
  EXPECT_EQ(NoteNumberOf(247), kNoNoteNumber);
  EXPECT_EQ(program.table.editRecord.noteNumber, kNoNoteNumber);
  EXPECT_FALSE(program.store.mustSave);
  EXPECT_EQ(NoteBytes(), notes);
}

// An import killed between its note file's rename and its card file's
// leaves slots after the last one a card points at. They hold up a new
// note (its number counts the slots on disk) until the card file is
// saved: the save trims them, and the next new note takes the slot after
// the last linked one.
TEST_F(NoteFileStory, SlotsNoCardPointsAtAreFreedByTheNextSave) {
  Cards({MakeCard({"Card 1"}, kFirstNoteNumber), MakeCard({"Card 2"})});
  std::string notes = Slot("Card 1's note");
  for (int i = 2; i <= 246; ++i) notes += Slot("nobody's " + std::to_string(i));
  WriteFileBytes("ADDRESS.tsn", notes + "tail");
  Edit({PgDn, F5});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(23, 3, 19), " Max Notes Reached ") << "before the save";
  Keys({F7});  // the run goes on in the main menu
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(23, 3, 19), "F7/File Quick Saved");
  EXPECT_EQ(NoteBytes(), Slot("Card 1's note") + "tail") << "trimmed to the last linked slot";
  Edit({CtrlEnd, F5});
  Text("Card 2's note");
  KeepNote();
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteNumberOf(2), kFirstNoteNumber + 1);
  EXPECT_EQ(NoteBytes(), Slot("Card 1's note") + Slot("Card 2's note") + "tail");
}

TEST_F(NoteFileStory, ANoteFileThatCannotBeTrimmedIsReportedAfterTheSave) {
  Cards({MakeCard({"Card 1"}, kFirstNoteNumber)});
  const std::string notes = Slot("Card 1's note") + Slot("nobody's");
  WriteFileBytes("ADDRESS.tsn", notes);
  std::filesystem::create_directory("ADDRESS.tsn.$$$");  // the trim's temp file cannot be made
  Keys({F7});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_NE(console.Text(23, 3, 19), "F7/File Quick Saved") << "the failed trim is shown after the save";
  EXPECT_EQ(console.Text(23, 3, 6), "Notes:");
  EXPECT_EQ(NoteBytes(), notes) << "the note file stays whole";
  EXPECT_EQ(ParseCardFile(ReadFileBytes("ADDRESS.TSL")).size(), 1u) << "the cards are saved";
}

TEST_F(NoteFileStory, The246thNoteStillFits) {
  std::vector<CardRecord> cards;
  for (int i = 1; i <= 245; ++i) cards.push_back(MakeCard({"Card " + std::to_string(i)}, uint8_t(9 + i)));
  cards.push_back(MakeCard({"Last"}));
  Cards(cards);
  std::string notes;
  for (int i = 1; i <= 245; ++i) notes += Slot("Note " + std::to_string(i));
  WriteFileBytes("ADDRESS.tsn", notes);
  Edit({CtrlEnd, F5});
  Text("the last one");
  KeepNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteNumberOf(246), 255);
  EXPECT_EQ(NoteBytes(), notes + Slot("the last one"));
}

TEST_F(NoteFileStory, ASortMovesTheNotesWithTheirCards) {
  Cards({MakeCard({"Cy"}), MakeCard({"Ann"}), MakeCard({"Bob"})});
  OpenNote();
  Text("about Cy");
  KeepNote();
  Keys({PgDn, F5});
  Text("about Ann");
  KeepNote();
  // Back to the main menu; "  Record Sort " is its item 6, on line 1.
  Keys({Esc, Down, Down, Down, Down, Down, Enter, Enter});
  // The sorted first card is Ann: its note window shows Ann's note.
  Keys({Esc, F5});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "Ann");
  EXPECT_EQ(NoteNumberOf(1), 11);
  EXPECT_EQ(NoteNumberOf(3), 10);
  EXPECT_EQ(NoteRow(1), "about Ann");
  EXPECT_EQ(console.Text(25, 2, 14), "Note_# 2 of 2 ");
}

TEST_F(NoteFileStory, DeletingACardWithANoteRenumbersTheOthers) {
  OpenNote();
  Text("one");
  KeepNote();
  Keys({PgDn, F5});
  Text("two");
  KeepNote();
  Keys({PgDn, F5});
  Text("three");
  KeepNote();
  // Back on card 2 in the main menu, F9 deletes it with its note.
  Keys({PgUp, Esc, F9});
  // Card 3 is now card 2; its note window shows "three" as note 2.
  Keys({Esc, F5});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 2);
  EXPECT_EQ(NoteNumberOf(1), 10);
  EXPECT_EQ(NoteNumberOf(2), 11);
  EXPECT_EQ(NoteRow(1), "three");
  EXPECT_EQ(console.Text(25, 2, 14), "Note_# 2 of 2 ");
}

}  // namespace
}  // namespace tessel::testing
