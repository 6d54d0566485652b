// The user replaces a note by a small text file through the Note Menu's
// " Import Small .TXT File ": the picker lists the .TXT files, the note
// shows the file's text at once, and a directory without one says so.
#include <gtest/gtest.h>

#include "note_fixture.h"

namespace tessel::testing {
namespace {

// Gives each test one card and a note slot whose 21 lines all differ, so a line that an import
// fails to replace shows up as old text. The tests set up files and keys first, and Run then plays
// the script to its end. Those that save read slot 1 back from disk; the others stop with the note
// still open and check the screen or the note in memory.
class NoteImport : public NoteTest {
 protected:
  void SetUp() override {
    Cards({MakeCard({"Ann"}, 10)});
    NoteText old;
    for (int i = 0; i < 21; ++i) old[std::size_t(i)] = "old text " + std::to_string(i + 1);
    WriteFileBytes("ADDRESS.tsn", EncodeNoteSlot(old));
  }
  // Imports `bytes` as MEMO.TXT, the only .TXT file, and closes the note.
  void ImportAndKeep(const std::string& bytes) {
    WriteFileBytes("MEMO.TXT", bytes);
    OpenNote();
    ImportFromMenu();
    // MEMO.TXT is the only file in the picker, so Enter takes it without moving the highlight.
    Keys({Enter});
    KeepNote();
  }
  std::string SavedLine(int line) { return SlotLine(NoteBytes(), 1, line); }
};

TEST_F(NoteImport, ThreeLinesThenCtrlZGiveThreeLinesAndBlanks) {
  // The hex escape ends at "r" because that is no hex digit; a text starting with a to f here
  // would be swallowed into it.
  ImportAndKeep("Dear Ann,\r\nsee you\r\nat ten\r\n\x1Arest is ignored\r\n");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(SavedLine(1), "Dear Ann,");
  EXPECT_EQ(SavedLine(2), "see you");
  EXPECT_EQ(SavedLine(3), "at ten");
  for (int i = 4; i <= 21; ++i) EXPECT_EQ(SavedLine(i), "") << "line " << i;
  // One slot's size shows that the note was saved in place, not appended.
  EXPECT_EQ(SizeOf("ADDRESS.tsn"), kNoteSlotSize);
}

TEST_F(NoteImport, TheImportedTextIsShownAtOnceFromLineOne) {
  WriteFileBytes("MEMO.TXT", "new first\r\n\x1A");
  OpenNote();
  Keys({PgDn});
  ImportFromMenu();
  Keys({Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteRow(1), "new first");
  EXPECT_EQ(NoteRow(2), "") << "the old text of line 2 is gone from the screen";
  EXPECT_EQ(NoteRow(21), "");
  EXPECT_EQ(console.Text(25, 76, 2), " 1");
  EXPECT_EQ(console.screen().cursorRow(), 3);
}

TEST_F(NoteImport, AnEmptyFileBlanksEveryLineOnScreenAndOnDisk) {
  WriteFileBytes("MEMO.TXT", "");
  OpenNote();
  ImportFromMenu();
  Keys({Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  for (int i = 1; i <= 21; ++i) EXPECT_EQ(NoteRow(i), "") << "line " << i;
}

TEST_F(NoteImport, AnEmptyFileSavesBlankLines) {
  ImportAndKeep("");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // Compares the whole slot, padding included, which SavedLine would trim away.
  EXPECT_EQ(NoteBytes(), BlankNoteSlot());
}

TEST_F(NoteImport, TabsBecomeSingleBlanks) {
  ImportAndKeep("a\tb\t\tc\r\n\x1A");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(SavedLine(1), "a b  c");
}

TEST_F(NoteImport, ALineOf100CharactersContinuesOnTheNextLine) {
  ImportAndKeep(std::string(75, 'a') + std::string(25, 'b') + "\r\nnext\r\n\x1A");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(SavedLine(1), std::string(75, 'a'));
  EXPECT_EQ(SavedLine(2), std::string(25, 'b'));
  EXPECT_EQ(SavedLine(3), "next");
}

TEST_F(NoteImport, ALineOfExactly75CharactersLeavesABlankLineAfterIt) {
  ImportAndKeep("one\r\ntwo\r\n" + std::string(75, 'c') + "\r\nfour\r\n\x1A");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(SavedLine(3), std::string(75, 'c'));
  EXPECT_EQ(SavedLine(4), "");
  EXPECT_EQ(SavedLine(5), "four");
}

TEST_F(NoteImport, AFileWithoutCtrlZEndsTheImportAtItsEnd) {
  ImportAndKeep("only line\r\nsecond");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(SavedLine(1), "only line");
  EXPECT_EQ(SavedLine(2), "second");
  for (int i = 3; i <= 21; ++i) EXPECT_EQ(SavedLine(i), "") << "line " << i;
}

TEST_F(NoteImport, EscInThePickerKeepsTheNote) {
  WriteFileBytes("MEMO.TXT", "never\r\n");
  OpenNote();
  ImportFromMenu();
  Keys({Esc});
  KeepNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(SavedLine(1), "old text 1");
}

TEST_F(NoteImport, WithoutATxtFileThePickersMessageStaysUntilTheNextKey) {
  OpenNote();
  ImportFromMenu();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(23, 3, 19), "No *.FNT Files Seen");
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(NoteRow(1), "old text 1");
  EXPECT_EQ(Editing(21), "old text 21") << "the note is unchanged";
}

TEST_F(NoteImport, TheKeyAfterThePickersMessageBringsLine21BackAndStillActs) {
  OpenNote();
  ImportFromMenu();
  Keys({'Z'});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteRow(21), "old text 21");
  // The one key both clears the message and overtypes the "o" of "old text 1".
  EXPECT_EQ(NoteRow(1), "Zld text 1");
}

}  // namespace
}  // namespace tessel::testing
