// The quit menu: save, discard or save under a new name, from the main
// menu's quit item and on the way to another file.
#include "file_menu_fixture.h"

namespace tessel::testing {
namespace {

class QuitMenuScenario : public FileMenuTest {
 protected:
  // The cards are written again with a note link on the second, together with a notes file, so
  // that each way of quitting can be checked for what it does to both files. addressBytes and
  // notesAsLoaded keep the state at load for comparison.
  void SetUp() override {
    FileMenuTest::SetUp();
    WriteFileBytes("ADDRESS.TSL", CardBytes(CardsWithNote()));
    addressBytes = ReadFileBytes("ADDRESS.TSL");
    notesAsLoaded = std::string(1617, 'L');
    WriteFileBytes("ADDRESS.TSN", notesAsLoaded);
  }
  // Started; record 1 edited; a note written since the load.
  void StartWithEditAndNewNote() {
    StartWithAnEdit();
    WriteFileBytes("ADDRESS.TSN", notesAsLoaded + std::string(1617, 'W'));
    program.table.records[3].noteNumber = 11;
  }
  // Cards parsed from a file count from 0 while table records count from 1, so this card is the
  // one StartWithAnEdit changes as records[1].
  CardRecord FirstCardOf(const std::string& name) { return ParseCardFile(ReadFileBytes(name)).at(0); }

  std::string notesAsLoaded;
};

TEST_F(QuitMenuScenario, TheMenuStandsBelowTheStatusPanel) {
  QuitMenuFromMainMenu();
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(3, 42, 1), "┌");
  EXPECT_NE(console.Text(3, 42, 34).find("Select"), std::string::npos);
  EXPECT_NE(console.Text(4, 42, 34).find(" Save Current File with Changes"), std::string::npos);
  EXPECT_NE(console.Text(5, 42, 34).find("  Do Not Save / Ignore Changes"), std::string::npos);
  EXPECT_NE(console.Text(6, 42, 34).find("  Save File With New File Name"), std::string::npos);
  // Column 43, the first inside the frame, gives (43 - 1) * 8 = 336, and the last item on row 6
  // gives (6 - 1) * 8 = 40.
  EXPECT_EQ(program.kit.mouseMinX, 336);
  EXPECT_EQ(program.kit.mouseMaxY, 40);
}

TEST_F(QuitMenuScenario, SaveWithChangesSavesRemovesTheBackupsAndEnds) {
  StartWithAnEdit();
  // The backup must exist before the quit, or its absence afterwards would prove nothing.
  ASSERT_TRUE(Exists("ADDRESS.$$L"));
  QuitMenuFromMainMenu();
  Item(1);
  EXPECT_EQ(Continue(), RunEnd::ProgramEnded);
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(FirstCardOf("ADDRESS.TSL"), MakeCard({"Edited"}));
  EXPECT_FALSE(Exists("ADDRESS.$$L"));
  EXPECT_FALSE(Exists("ADDRESS.$$N"));
}

// Discarding removes the backups just as saving does; only the card file differs, keeping the
// bytes it had at load.
TEST_F(QuitMenuScenario, DoNotSaveKeepsTheFileRemovesTheBackupsAndEnds) {
  StartWithAnEdit();
  QuitMenuFromMainMenu();
  Item(2);
  EXPECT_EQ(Continue(), RunEnd::ProgramEnded);
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
  EXPECT_FALSE(Exists("ADDRESS.$$L"));
  EXPECT_FALSE(Exists("ADDRESS.$$N"));
}

// The script stops at the refusal, so its text is still on the screen to be read. The next test
// types the key that goes past it.
TEST_F(QuitMenuScenario, DoNotSaveIsRefusedWhileANoteMustBeSaved) {
  StartWithAnEdit();
  program.store.mustSave = true;
  QuitMenuFromMainMenu();
  Item(2);
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded) << "the refusal waits for a key";
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(console.Text(18, 11, 48), "   You have created a note & must SAVE your work");
}

TEST_F(QuitMenuScenario, AfterTheRefusalTheFileStaysOpen) {
  StartWithAnEdit();
  program.store.mustSave = true;
  QuitMenuFromMainMenu();
  Item(2);
  console.Type({Enter});  // past the refusal
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded) << "back in the main menu";
  // A quitResult of 0 goes with a quit that did not take place: the file stays open, so its backup
  // has to stay too.
  EXPECT_EQ(program.files.quitResult, 0);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 1));
  EXPECT_TRUE(Exists("ADDRESS.$$L"));
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
  EXPECT_EQ(program.table.records[1].Line(1), MakeCard({"Edited"}).Line(1));
}

// The refusal has to stop the file menu's step as well. If the picker opened after it, another
// file could replace the table while the note is still unsaved.
TEST_F(QuitMenuScenario, DoNotSaveOnTheWayToAnotherFileIsRefusedToo) {
  WriteFileBytes("WORK.TSL", CardBytes(ThreeCards("Work")));
  StartWithAnEdit();
  program.store.mustSave = true;
  FileMenuItem(1);
  Item(2);
  console.Type({Enter});  // past the refusal
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_EQ(program.table.records[1].Line(1), MakeCard({"Edited"}).Line(1));
  EXPECT_FALSE(kit::WindowOpen(program.kit, 1)) << "no picker";
}

// Typing the open file's own name in small letters must count as the same file. It becomes a plain
// save: the notes stay where they are and the backup goes.
TEST_F(QuitMenuScenario, SaveAsTheCurrentNameSavesUnderIt) {
  StartWithAnEdit();
  QuitMenuFromMainMenu();
  Item(3);
  console.Type("address");
  console.Type({Enter});
  EXPECT_EQ(Continue(), RunEnd::ProgramEnded);
  EXPECT_EQ(FirstCardOf("ADDRESS.TSL"), MakeCard({"Edited"}));
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSN"), notesAsLoaded);
  EXPECT_FALSE(Exists("ADDRESS.$$L"));
}

TEST_F(QuitMenuScenario, SaveAsAsksForTheName) {
  QuitMenuFromMainMenu();
  Item(3);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded) << "the prompt waits";
  EXPECT_EQ(console.Text(18, 11, 32), "  Name to save current file as: ");
}

// When the program is ending, saving under a new name hands over the edited cards and the current
// notes, L and W blocks together. The old name gets back what it held at load, so its notes lose
// the W block.
TEST_F(QuitMenuScenario, SaveAsANewNameMovesTheNotesAndRestoresTheOldFile) {
  StartWithEditAndNewNote();
  QuitMenuFromMainMenu();
  Item(3);
  console.Type("newname");
  console.Type({Enter});
  EXPECT_EQ(Continue(), RunEnd::ProgramEnded);
  EXPECT_EQ(FirstCardOf("NEWNAME.TSL"), MakeCard({"Edited"}));
  EXPECT_EQ(ReadFileBytes("NEWNAME.TSN"), notesAsLoaded + std::string(1617, 'W')) << "the notes moved";
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes) << "the old file as it was loaded";
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSN"), notesAsLoaded) << "the old notes as they were loaded";
  // Neither the old name nor the new one may leave a backup behind once the program has ended.
  for (const char* name : {"ADDRESS.$$L", "ADDRESS.$$N", "NEWNAME.$$L", "NEWNAME.$$N"})
    EXPECT_FALSE(Exists(name)) << name;
}

// OTHER.TSN exists without an OTHER.TSL, so a notes file alone is enough to refuse the name.
// Nothing may have changed by then: no new card file, and both notes files as they were.
TEST_F(QuitMenuScenario, SaveAsIsRefusedWhenTheNotesWouldLandOnAnotherFilesNotes) {
  WriteFileBytes("OTHER.TSN", "other notes");
  StartWithAnEdit();
  QuitMenuFromMainMenu();
  Item(3);
  console.Type("other");
  console.Type({Enter});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded) << "the program goes on";
  EXPECT_EQ(program.files.quitResult, 0);
  EXPECT_EQ(ReadFileBytes("OTHER.TSN"), "other notes");
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSN"), notesAsLoaded);
  EXPECT_FALSE(Exists("OTHER.TSL"));
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(console.Text(23, 3, 19), "Rename: Name taken ");
}

// Both passes use the same running program. The edit is made just once, before the loop, so the
// second pass also shows that the first left the table alone.
TEST_F(QuitMenuScenario, SaveAsWithEscOrABlankNameDoesNothing) {
  StartWithAnEdit();
  for (bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "blank");
    QuitMenuFromMainMenu();
    Item(3);
    console.Type({esc ? Esc : Enter});
    EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
    EXPECT_EQ(program.files.quitResult, 0);
    EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
    EXPECT_TRUE(Exists("ADDRESS.$$L"));
    EXPECT_EQ(program.table.records[1].Line(1), MakeCard({"Edited"}).Line(1));
  }
}

TEST_F(QuitMenuScenario, EscInTheQuitMenuGoesBackToTheMainMenu) {
  StartWithAnEdit();
  QuitMenuFromMainMenu();
  console.Type({Esc});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.files.quitResult, 0);
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
}

TEST_F(QuitMenuScenario, SaveAsOnTheWayToAnotherFileWritesOnlyTheRecords) {
  StartWithEditAndNewNote();
  const std::string notes = ReadFileBytes("ADDRESS.TSN");
  FileMenuItem(2);  // New File Creation
  Item(3);
  // Two name prompts follow each other: "copy" answers the quit menu's save, and "fresh" names the
  // file to create.
  console.Type("copy");
  console.Type({Enter});
  console.Type("fresh");
  console.Type({Enter});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(FirstCardOf("COPY.TSL"), MakeCard({"Edited"}));
  EXPECT_FALSE(Exists("COPY.TSN"));
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSN"), notes);
  EXPECT_TRUE(Exists("ADDRESS.$$L"));
  EXPECT_TRUE(Exists("ADDRESS.$$N"));
  EXPECT_EQ(program.table.cardFileName, "FRESH.TSL");
  EXPECT_EQ(SizeOf("FRESH.TSL"), 0u);
}

TEST_F(QuitMenuScenario, SaveWithChangesOnTheWayToAnotherFile) {
  WriteFileBytes("WORK.TSL", CardBytes(ThreeCards("Work")));
  StartWithAnEdit();
  FileMenuItem(1);
  // This answers the quit menu. The next Item answers the picker, where WORK.TSL sorts after
  // ADDRESS.TSL.
  Item(1);
  Item(2);  // WORK.TSL
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(FirstCardOf("ADDRESS.TSL"), MakeCard({"Edited"}));
  EXPECT_FALSE(Exists("ADDRESS.$$L"));
  EXPECT_EQ(program.table.cardFileName, "WORK.TSL");
}

TEST_F(QuitMenuScenario, AFailedSaveKeepsTheProgramAndTheFile) {
  StartWithAnEdit();
  std::filesystem::create_directory("tempfile.$$$");  // the save cannot create its temp file
  // A file cannot be created under the name of a directory, and the blocker inside keeps a plain
  // remove from clearing the directory away.
  WriteFileBytes("tempfile.$$$/blocker", "");
  QuitMenuFromMainMenu();
  Item(1);
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded) << "the program did not end";
  EXPECT_EQ(program.files.quitResult, 0);
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
  EXPECT_TRUE(Exists("ADDRESS.$$L")) << "the backups stay while the file is not saved";
  EXPECT_EQ(console.BeepCount(), 1);
}

}  // namespace
}  // namespace tessel::testing
