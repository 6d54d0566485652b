// Another tessel has a card file loaded (its lock is held by a second
// program state here): this one says "File In Use" and never loads or
// saves over that file, and nothing of its own is lost.
#include <gtest/gtest.h>

#include "file_menu_fixture.h"
#include "tessel/store/card_lock.h"

namespace tessel::testing {
namespace {

class FileInUse : public FileMenuTest {
 protected:
  void HeldElsewhere(const std::string& name) {
    WriteFileBytes(name, CardBytes(ThreeCards("Other")));
    otherBytes = ReadFileBytes(name);
    ASSERT_TRUE(store::LockCardFile(elsewhere, name));
  }
  store::StoreState elsewhere;
  std::string otherBytes;
};

TEST_F(FileInUse, AStartOnItSaysSoAndEndsWithoutTouchingIt) {
  HeldElsewhere("PHONE.TSL");
  console.Type({Enter});  // the key that ends the program after the message
  ASSERT_EQ(Run("phone"), RunEnd::ProgramEnded);
  EXPECT_EQ(ended.status, 1);
  ASSERT_EQ(ended.farewell.size(), 1u);
  EXPECT_EQ(ended.farewell[0], "tessel: PHONE.TSL is open in another tessel; nothing was opened.");
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(ReadFileBytes("PHONE.TSL"), otherBytes);
  EXPECT_FALSE(Exists("PHONE.$$L")) << "no backup made of a file not loaded";
}

TEST_F(FileInUse, OpeningItKeepsTheFileThatWasOpen) {
  HeldElsewhere("PHONE.TSL");
  FileMenuItem(1);
  Item(1);  // save the open file first
  Item(3);  // ADDRESS.TSL, PHONE.TSL, the empty entry: PHONE.TSL is second
  StartWithAnEdit();
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_EQ(console.Text(23, 3, 11), "File In Use");
  EXPECT_EQ(ReadFileBytes("PHONE.TSL"), otherBytes);
  EXPECT_TRUE(store::CardFileInUse(elsewhere, "ADDRESS.TSL")) << "this program still holds its own file";
}

TEST_F(FileInUse, NewFileCreationUnderItsNameIsRefused) {
  HeldElsewhere("PHONE.TSL");
  FileMenuItem(2);
  Item(2);  // do not save
  console.Type("phone");
  console.Type({Enter});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_EQ(console.Text(23, 3, 11), "File In Use");
  EXPECT_EQ(ReadFileBytes("PHONE.TSL"), otherBytes);
}

TEST_F(FileInUse, SavingUnderItsNameIsRefusedAndTheEditsStayInTheTable) {
  HeldElsewhere("PHONE.TSL");
  QuitMenuFromMainMenu();
  Item(3);  // save under a new name
  console.Type("phone");
  console.Type({Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_EQ(ReadFileBytes("PHONE.TSL"), otherBytes);
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes);
  EXPECT_EQ(console.Text(23, 3, 11), "File In Use");
}

TEST_F(FileInUse, TheCarouselStopsBeforeSavingOrLeaving) {
  HeldElsewhere("THINGS.TSL");
  console.Type({F8});  // ADDRESS.TSL is open, so the first step goes to THINGS.TSL
  StartWithAnEdit();
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_EQ(console.Text(23, 3, 11), "File In Use");
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), addressBytes) << "nothing saved";
  EXPECT_TRUE(Exists("ADDRESS.$$L")) << "the file was not left";
}

}  // namespace
}  // namespace tessel::testing
