// Saving under a new name from the quit menu when the records cannot be
// written: the notes have already moved to the new name, so the table now
// belongs to it, and the status panel must say so before the user saves
// again with F7.
#include <filesystem>

#include "file_menu_fixture.h"

namespace tessel::testing {
namespace {

class SaveAsFailureScenario : public FileMenuTest {
 protected:
  void SetUp() override {
    FileMenuTest::SetUp();
    WriteFileBytes("ADDRESS.TSN", std::string(1617, 'N'));
  }
  // The save cannot create its temp file while this directory is there.
  static void BlockTheSave() {
    std::filesystem::create_directory("tempfile.$$$");
    WriteFileBytes("tempfile.$$$/blocker", "");
  }
  static void UnblockTheSave() { std::filesystem::remove_all("tempfile.$$$"); }
};

TEST_F(SaveAsFailureScenario, TheStatusPanelNamesTheFileTheTableNowBelongsTo) {
  StartWithAnEdit();
  BlockTheSave();
  QuitMenuFromMainMenu();
  Item(3);
  console.Type("newname");
  console.Type({Enter});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded) << "the program goes on after the failed save";
  EXPECT_EQ(program.table.cardFileName, "NEWNAME.TSL");
  EXPECT_EQ(ShownName(), "NEWNAME.TSL ");
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(ReadFileBytes("NEWNAME.TSN"), std::string(1617, 'N')) << "the notes moved";
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes) << "the old file as it was loaded";

  UnblockTheSave();
  console.Type({F7});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(ParseCardFile(ReadFileBytes("NEWNAME.TSL")).at(0), MakeCard({"Edited"}));
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
}

}  // namespace
}  // namespace tessel::testing
