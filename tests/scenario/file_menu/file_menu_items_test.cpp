// The file menu itself: where it stands, Esc, saving without leaving the
// file, and the font item with no font in the directory.
#include "file_menu_fixture.h"

namespace tessel::testing {
namespace {

class FileMenuItems : public FileMenuTest {
 protected:
  // The base SetUp has already written three cards without notes. This one overwrites them with
  // cards whose second links a note, and must read the bytes again, or addressBytes would still
  // hold the plain cards and the comparisons below would fail.
  void SetUp() override {
    FileMenuTest::SetUp();
    WriteFileBytes("ADDRESS.TSL", CardBytes(CardsWithNote()));
    addressBytes = ReadFileBytes("ADDRESS.TSL");
    // The L bytes stand for the notes present at load. The save test later writes twice as many W
    // bytes, so the two states differ in content and in length.
    WriteFileBytes("ADDRESS.TSN", std::string(1617, 'L'));
  }
};

TEST_F(FileMenuItems, TheMenuStandsAtTheTopRight) {
  Item(1);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded) << "the file menu waits";
  EXPECT_EQ(console.Text(1, 47, 1), "┌");
  EXPECT_NE(console.Text(1, 47, 31).find(" File Menu "), std::string::npos);
  const char* items[] = {"    Open An Existing File",  "      New File Creation", "  Name A Default Data File",
                         "       Delete A File",       "  Change Drive \\ Directory",
                         "  Download Font To LaserJet", "   Save File and Continue"};
  for (int n = 1; n <= 7; ++n)
    EXPECT_NE(console.Text(1 + n, 48, 29).find(items[n - 1]), std::string::npos) << "item " << n;
  EXPECT_EQ(console.AttrAt(3, 49), 0x1F) << "an item not highlighted";
  // The mouse limits count eight units to a cell, from zero: column 48 gives (48 - 1) * 8 = 376,
  // and the item rows 2 to 8 give 8 and 56.
  EXPECT_EQ(program.kit.mouseMinX, 376);
  EXPECT_EQ(program.kit.mouseMaxX, 606);
  EXPECT_EQ(program.kit.mouseMinY, 8);
  EXPECT_EQ(program.kit.mouseMaxY, 56);
}

// The edit exists in the table alone, so the card file and its backup must both still equal the
// bytes from before the start.
TEST_F(FileMenuItems, EscLeavesEverythingAsItWas) {
  StartWithAnEdit();
  Item(1);
  console.Type({Esc});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.records[1].Line(1), MakeCard({"Edited"}).Line(1));
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
  EXPECT_EQ(ReadFileBytes("ADDRESS.$$L"), addressBytes);
}

TEST_F(FileMenuItems, SaveFileAndContinueSavesAndRefreshesBothBackups) {
  StartWithAnEdit();
  WriteFileBytes("ADDRESS.TSN", std::string(2 * 1617, 'W'));  // a note written since the load
  program.table.records[3].noteNumber = 11;
  // Set by hand, so that finding it false afterwards proves the save cleared it.
  program.store.mustSave = true;
  FileMenuItem(7);
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded) << "the program goes on";
  const std::string saved = ReadFileBytes("ADDRESS.TSL");
  EXPECT_EQ(ParseCardFile(saved).at(0), MakeCard({"Edited"}));
  EXPECT_EQ(ReadFileBytes("ADDRESS.$$L"), saved);
  // The W bytes reached the disk after the load, so the backup can hold them only if the save
  // refreshed it.
  EXPECT_EQ(ReadFileBytes("ADDRESS.$$N"), std::string(2 * 1617, 'W'));
  EXPECT_FALSE(program.store.mustSave);
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_EQ(program.table.records[1].Line(1), MakeCard({"Edited"}).Line(1)) << "the table stays loaded";
}

TEST_F(FileMenuItems, TheFontItemWithoutFontsShowsTheMessage) {
  FileMenuItem(6);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(23, 3, 19), "No *.FNT Files Seen");
  EXPECT_EQ(console.BeepCount(), 1);
}

TEST_F(FileMenuItems, TheFontItemListsTheFonts) {
  WriteFileBytes("tms10.fnt", "font bytes");
  FileMenuItem(6);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded) << "the picker waits";
  EXPECT_NE(console.Text(5, 4, 16).find("PICK FONT"), std::string::npos);
  EXPECT_EQ(console.Text(6, 5, 9), "tms10.fnt");
}

}  // namespace
}  // namespace tessel::testing
