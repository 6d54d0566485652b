// Another tessel has a card file loaded (its lock is held by a second
// program state here): this one says "File In Use" and never loads or
// saves over that file, and nothing of its own is lost.
#include <gtest/gtest.h>

#include "file_menu_fixture.h"
#include <filesystem>

#include "tessel/shell/card_loading.h"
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

TEST_F(FileInUse, DeletingItIsRefused) {
  HeldElsewhere("PHONE.TSL");
  FileMenuItem(4);
  Item(2);  // ADDRESS.TSL, PHONE.TSL
  console.Type({'y', Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ReadFileBytes("PHONE.TSL"), otherBytes);
  EXPECT_EQ(console.Text(23, 3, 11), "File In Use");
  EXPECT_EQ(console.BeepCount(), 1);
}

// The directory change moves the lock with the file: the old directory's
// file is free once it is left, the new one's is held; a new directory
// whose file is held elsewhere is not entered.
TEST_F(FileInUse, TheDirectoryChangeMovesTheLockOrStaysWhereItWas) {
  std::filesystem::create_directory("other");
  const std::string start = std::filesystem::current_path().string();
  const auto changeTo = [&](const std::string& directory) {
    FileMenuItem(5);
    for (std::size_t i = 0; i < shell::DisplayDirectory().size() + 30; ++i) console.Type({Del});
    console.Type(directory);
    console.Type({Enter});
    Item(1);  // save the open file
  };
  WriteFileBytes("other/ADDRESS.TSL", CardBytes(ThreeCards("Other")));
  const std::string otherCards = ReadFileBytes("other/ADDRESS.TSL");
  ASSERT_TRUE(store::LockCardFile(elsewhere, "other/ADDRESS.TSL"));
  changeTo(start + "/other");
  StartWithAnEdit();
  EXPECT_EQ(std::filesystem::current_path().string(), start) << "still where it was";
  EXPECT_EQ(program.table.records[1], MakeCard({"Edited"})) << "the file it had, as saved";
  EXPECT_EQ(console.Text(23, 3, 11), "File In Use");
  EXPECT_TRUE(store::CardFileInUse(elsewhere, "ADDRESS.TSL")) << "its own file still held";
  EXPECT_EQ(ReadFileBytes("other/ADDRESS.TSL"), otherCards);

  store::ReleaseCardLock(elsewhere);
  changeTo(start + "/other");
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(std::filesystem::current_path().string(), start + "/other");
  EXPECT_EQ(program.table.records[1], MakeCard({"Other one"}));
  EXPECT_TRUE(store::CardFileInUse(elsewhere, "ADDRESS.TSL")) << "the new file is held";
  EXPECT_FALSE(store::CardFileInUse(elsewhere, start + "/ADDRESS.TSL")) << "the old one is free";
  EXPECT_FALSE(Exists(start + "/ADDRESS.$$K"));
}

}  // namespace
}  // namespace tessel::testing
