// The user opens another card file from the picker, or creates a new one,
// after the quit menu has dealt with the open file.
#include "file_menu_fixture.h"

namespace tessel::testing {
namespace {

class OpenAndNew : public FileMenuTest {};

// Entries start on row 6, below the frame, in name order: two upper-case names, then work.tsl,
// then a row of blanks for the empty entry. notes.txt must not take a row, or the blank row would
// not be row 9.
TEST_F(OpenAndNew, ThePickerListsTheCardFilesInOrderWithAnEmptyEntry) {
  WriteFileBytes("work.tsl", CardBytes(ThreeCards("Work")));
  WriteFileBytes("BOOKS.TSL", CardBytes(ThreeCards("Books")));
  WriteFileBytes("notes.txt", "not a card file");
  FileMenuItem(1);
  Item(1);  // save the open file
  EXPECT_EQ(Run(), RunEnd::ScriptEnded) << "the picker waits for a key";
  EXPECT_NE(console.Text(5, 4, 16).find("LOAD"), std::string::npos);
  EXPECT_EQ(console.Text(5, 4, 1), "┌");
  EXPECT_EQ(console.Text(22, 19, 1), "┘");
  EXPECT_EQ(console.Text(6, 5, 11), "ADDRESS.TSL");
  EXPECT_EQ(console.Text(7, 5, 9), "BOOKS.TSL");
  EXPECT_EQ(console.Text(8, 5, 8), "work.tsl");
  EXPECT_EQ(console.Text(9, 5, 14), std::string(14, ' '));
  // Row 7 is the second entry, so this is the colour of an entry without the highlight, which
  // stands on the first.
  EXPECT_EQ(console.AttrAt(7, 5), 0x17);
  EXPECT_EQ(program.kit.mouseMinX, 32);
  // The lowest row the mouse reaches is the last one inside the frame: the bottom border is on row
  // 22, so row 21 gives (21 - 1) * 8 = 160.
  EXPECT_EQ(program.kit.mouseMaxY, 160);
}

// The keys answer three menus in turn: the file menu's first item, the quit menu's save, then the
// picker's second entry. The quit menu comes before the picker, so its answer has to be typed
// first.
TEST_F(OpenAndNew, PickingASecondFileOpensIt) {
  WriteFileBytes("work.tsl", CardBytes(ThreeCards("Work")));
  FileMenuItem(1);
  Item(1);
  Item(2);  // work.tsl
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  // The table holds the name in capitals although the file on disk is work.tsl.
  EXPECT_EQ(program.table.cardFileName, "WORK.TSL");
  EXPECT_EQ(ShownName(), "WORK.TSL    ");
  EXPECT_EQ(ShownLine(1), MakeCard({"Work one"}).Line(1));
  EXPECT_EQ(program.table.recordCount, 3);
  EXPECT_FALSE(Exists("ADDRESS.$$L")) << "the quit menu's save removed the old file's backups";
  // Either case will do for the backup's name; the test asks only that a backup of the newly
  // opened file was made.
  EXPECT_TRUE(Exists("work.$$L") || Exists("WORK.$$L"));
}

TEST_F(OpenAndNew, WithOneFileTheEmptyEntryIsListedToo) {
  FileMenuItem(1);
  Item(2);  // do not save
  console.Type({Down});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(6, 5, 11), "ADDRESS.TSL");
  // The highlight swaps the two halves of the attribute, 0x17 to 0x71. Finding it on row 7 shows
  // that the empty entry can be reached even when one file is listed.
  EXPECT_EQ(console.AttrAt(7, 5), 0x71) << "the highlight stands on the empty entry";
  EXPECT_EQ(console.AttrAt(6, 5), 0x17);
}

// The first Item(2) answers the quit menu and the second the picker, where ADDRESS.TSL is entry 1
// and the empty entry is 2. Choosing no file still reloads, so an edit the user declined to save
// does not survive.
TEST_F(OpenAndNew, PickingTheEmptyEntryReloadsTheCurrentFile) {
  StartWithAnEdit();
  FileMenuItem(1);
  Item(2);  // do not save
  Item(2);  // the empty entry
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_EQ(ShownLine(1), MakeCard({"Address one"}).Line(1)) << "the unsaved edit is gone";
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
}

TEST_F(OpenAndNew, EscInThePickerReloadsTheCurrentFileFromDisk) {
  StartWithAnEdit();
  FileMenuItem(1);
  Item(2);  // do not save
  console.Type({Esc});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 1));
  EXPECT_EQ(program.table.records[1], MakeCard({"Address one"}));
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
}

// Esc here cancels the whole step, unlike Esc in the picker: there the user has already chosen not
// to save and the file is reloaded, while here the edit stays in the table.
TEST_F(OpenAndNew, EscInTheQuitMenuKeepsTheFileAndTheEdit) {
  StartWithAnEdit();
  Item(1);
  Item(1);
  console.Type({Esc});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.files.quitResult, 0);
  EXPECT_EQ(program.table.records[1].Line(1), MakeCard({"Edited"}).Line(1));
  EXPECT_FALSE(kit::WindowOpen(program.kit, 1)) << "no picker";
}

TEST_F(OpenAndNew, NoCardFileInTheDirectoryIsReported) {
  // The program must load the file before it is removed, so that the picker, and not the start, is
  // what meets the empty directory.
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  std::filesystem::remove("ADDRESS.TSL");
  std::filesystem::remove("ADDRESS.$$L");
  FileMenuItem(1);
  Item(2);
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.BeepCount(), 1);
  // The reload that follows rebuilt the screen; the picker showed nothing.
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_TRUE(Exists("ADDRESS.TSL")) << "the current file is loaded again (created empty)";
}

// Without its blanks, in capitals and cut to eight characters, this name would become LONGFILE.
// Opening that would give the user a different file from the one picked, so the pick is refused
// and the current file stays.
TEST_F(OpenAndNew, ANameThatCannotLoadUnderItselfIsRefused) {
  WriteFileBytes("long file name.tsl", CardBytes(ThreeCards("Long")));
  FileMenuItem(1);
  Item(2);   // do not save
  Item(2);   // "long file name.tsl" sorts after ADDRESS.TSL
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_FALSE(Exists("LONGFILE.TSL")) << "no other file was made up from the name";
  EXPECT_EQ(console.Text(23, 3, 19), "Can't Use That Name");
  EXPECT_EQ(console.BeepCount(), 1);
}

// The file on disk has no bytes, while the table shows one blank record. The record count of 1
// therefore does not mean that a card has been written.
TEST_F(OpenAndNew, NewFileCreationMakesAnEmptyFileShownAsOneBlankRecord) {
  FileMenuItem(2);
  Item(1);  // save the open file
  console.Type("newfile");
  console.Type({Enter});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "NEWFILE.TSL");
  ASSERT_TRUE(Exists("NEWFILE.TSL"));
  EXPECT_EQ(SizeOf("NEWFILE.TSL"), 0u);
  EXPECT_EQ(program.table.recordCount, 1);
  EXPECT_EQ(program.table.records[1], BlankRecord());
  EXPECT_EQ(ShownLine(3), std::string(kBlankRecordText));
  EXPECT_EQ(ShownName(), "NEWFILE.TSL ");
}

// Ten characters are typed into eight places: "Phone-Li" fits and is put in capitals with its
// hyphen kept, and each of the two left over beeps once.
TEST_F(OpenAndNew, ALongerNameThanTheFieldKeepsItsFirstEightCharactersAndBeeps) {
  FileMenuItem(2);
  Item(1);  // save the open file
  console.Type("Phone-List");
  console.Type({Enter});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "PHONE-LI.TSL");
  EXPECT_TRUE(Exists("PHONE-LI.TSL"));
  EXPECT_EQ(console.BeepCount(), 2) << "\"s\" and \"t\" are refused by the full field";
}

TEST_F(OpenAndNew, TheNamePromptWindow) {
  FileMenuItem(2);
  Item(1);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded) << "the prompt waits";
  EXPECT_NE(console.Text(17, 10, 50).find(".TSL Extension Not Needed"), std::string::npos);
  EXPECT_EQ(console.Text(18, 11, 32), " Name of new data file to open: ");
  EXPECT_EQ(console.AttrAt(18, 11), 0x1F);
}

TEST_F(OpenAndNew, NewFileWithEscOrABlankNameReloadsTheCurrentFile) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  for (bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "blank");
    FileMenuItem(2);
    Item(2);  // do not save
    console.Type({esc ? Esc : Enter});
    // The typed keys are read only when Continue runs, so this edit is in the table before the
    // reload. It is made again on each pass because the reload of the pass before has replaced it.
    program.table.records[1].SetLine(1, "Edited");
    program.table.records[2].SetLine(1, "Edited");
    EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
    EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
    EXPECT_EQ(program.table.records[1], MakeCard({"Address one"}));
  }
}

}  // namespace
}  // namespace tessel::testing
