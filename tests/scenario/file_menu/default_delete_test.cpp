// The user names the default file, and deletes a card file with its notes.
#include "file_menu_fixture.h"

namespace tessel::testing {
namespace {

class DefaultAndDelete : public FileMenuTest {
 protected:
  // Writes a closed card file with its notes and both backups, each with different content, so a
  // test can tell which of the four was removed or altered.
  void MakeOldFile() {
    WriteFileBytes("OLD.TSL", CardBytes(ThreeCards("Old")));
    WriteFileBytes("OLD.TSN", std::string(1617, 'n'));
    WriteFileBytes("OLD.$$L", "card backup");
    WriteFileBytes("OLD.$$N", "note backup");
  }
};

// The name fills the first 8 characters and the title after them is kept: "ADDRESS " becomes
// "PHONE   ", padded with 3 blanks. Naming a default neither opens nor creates that file, so the
// open file's name stays and no PHONE.TSL appears.
TEST_F(DefaultAndDelete, NamingTheDefaultFileWritesTessel_dflOnly) {
  WriteFileBytes("tessel.dfl", "ADDRESS Phone list title");
  FileMenuItem(3);
  console.Type("phone");
  console.Type({Enter});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ReadFileBytes("tessel.dfl"), "PHONE   Phone list title");
  EXPECT_EQ(program.store.defaultBaseName, "PHONE");
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_EQ(ShownName(), "ADDRESS.TSL ");
  EXPECT_FALSE(Exists("PHONE.TSL"));
}

TEST_F(DefaultAndDelete, TheDefaultPromptAsksForTheDefault) {
  FileMenuItem(3);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(18, 11, 32), " Name of new default data file: ");
}

// Text has already been typed when Esc comes, so the field's content must be dropped and not
// written.
TEST_F(DefaultAndDelete, EscLeavesTheDefaultAsItWas) {
  WriteFileBytes("tessel.dfl", "WORK    ");
  FileMenuItem(3);
  console.Type("phone");
  console.Type({Esc});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ReadFileBytes("tessel.dfl"), "WORK    ");
}

// The card backup OLD.$$L is expected to outlive the delete, unlike the note backup. The open
// file's bytes are compared too, to show that only the picked name was touched.
TEST_F(DefaultAndDelete, DeleteWithYRemovesTheFileItsNotesAndNoteBackup) {
  MakeOldFile();
  FileMenuItem(4);
  Item(2);  // OLD.TSL after ADDRESS.TSL
  console.Type({Enter});  // the answer Y stands ready
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(Exists("OLD.TSL"));
  EXPECT_FALSE(Exists("OLD.TSN"));
  EXPECT_FALSE(Exists("OLD.$$N"));
  EXPECT_EQ(ReadFileBytes("OLD.$$L"), "card backup");
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_FALSE(kit::WindowOpen(program.kit, 1));
}

// The three names differ in case, so companions built from the picked name and compared exactly
// would miss Old.$$n. The lower-case y also counts as consent.
TEST_F(DefaultAndDelete, DeleteMatchesTheCompanionsWithoutRegardToCase) {
  WriteFileBytes("old.tsl", "");
  WriteFileBytes("old.tsn", "n");
  WriteFileBytes("Old.$$n", "b");
  FileMenuItem(4);
  Item(2);
  console.Type({'y', Enter});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(Exists("old.tsl"));
  EXPECT_FALSE(Exists("old.tsn"));
  EXPECT_FALSE(Exists("Old.$$n"));
}

TEST_F(DefaultAndDelete, AnyAnswerButYKeepsTheFile) {
  // A braced list needs one element type, so the character answers are converted to int to match
  // Esc.
  for (int answer : {int('n'), int(' '), Esc}) {
    SCOPED_TRACE(answer);
    MakeOldFile();
    // Keys left from the previous pass would otherwise be played first and shift every menu choice
    // after them.
    console.script.clear();
    FileMenuItem(4);
    Item(2);
    // Esc leaves the prompt by itself, while a typed answer replaces the waiting Y and needs
    // Enter.
    if (answer == Esc)
      console.Type({Esc});
    else
      console.Type({answer, Enter});
    EXPECT_EQ(Run(), RunEnd::ScriptEnded);
    EXPECT_TRUE(Exists("OLD.TSL"));
    EXPECT_TRUE(Exists("OLD.TSN"));
    EXPECT_TRUE(Exists("OLD.$$N"));
  }
}

// No answer is given, so the window is still up when the script ends. The prompt is 41 characters
// wide from column 11, which puts the answer at column 52.
TEST_F(DefaultAndDelete, TheConfirmationWindow) {
  MakeOldFile();
  FileMenuItem(4);
  Item(2);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded) << "the confirmation waits";
  EXPECT_NE(console.Text(5, 4, 16).find("DELETE"), std::string::npos);
  EXPECT_NE(console.Text(17, 10, 50).find("Y to Confirm, N to Cancel"), std::string::npos);
  EXPECT_EQ(console.Text(18, 11, 41), " Please confirm your decision to DELETE: ");
  EXPECT_EQ(console.Text(18, 52, 1), "Y");
}

// The refusal comes straight after the pick, as no key for a confirmation is in the script.
TEST_F(DefaultAndDelete, TheOpenFileCannotBeDeleted) {
  FileMenuItem(4);
  Item(1);  // ADDRESS.TSL, the open file
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(Exists("ADDRESS.TSL"));
  EXPECT_EQ(console.Text(23, 3, 19), "Can't, File Is Open");
  EXPECT_EQ(console.BeepCount(), 1);
}

// With one card file in the directory, the second entry is the empty one. Choosing it is not an
// error, hence no beep and no confirmation window.
TEST_F(DefaultAndDelete, PickingTheEmptyEntryDeletesNothing) {
  FileMenuItem(4);
  Item(2);  // the empty entry after ADDRESS.TSL
  console.Type({Enter});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(Exists("ADDRESS.TSL"));
  EXPECT_EQ(console.BeepCount(), 0);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 3)) << "nothing to confirm";
}

}  // namespace
}  // namespace tessel::testing
