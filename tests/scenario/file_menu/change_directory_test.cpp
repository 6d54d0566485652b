// The user changes the directory: the quit menu deals with the open file,
// then the card file of the same name is loaded from the new directory.
#include <cstdlib>
#include <filesystem>

#include "file_menu_fixture.h"
#include "tessel/shell/card_loading.h"

namespace tessel::testing {
namespace {

namespace fs = std::filesystem;

// HOME points at another directory while the object lives.
class HomeSetTo {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // no longer be valid once the variable changes.
  explicit HomeSetTo(const fs::path& home) {
    const char* old = std::getenv("HOME");
    hadHome_ = old != nullptr;
    if (hadHome_) oldHome_ = old;
    ::setenv("HOME", home.c_str(), 1);
  }
  // An unset HOME is put back as unset, not as an empty string, since programs can tell the two
  // apart. That is why hadHome_ is kept beside the text.
  ~HomeSetTo() {
    if (hadHome_)
      ::setenv("HOME", oldHome_.c_str(), 1);
    else
      ::unsetenv("HOME");
  }
  // A copy would restore HOME a second time when it is destroyed, perhaps while the first object
  // should still be in force.
  HomeSetTo(const HomeSetTo&) = delete;
  HomeSetTo& operator=(const HomeSetTo&) = delete;

 private:
  bool hadHome_ = false;
  std::string oldHome_;
};

class ChangeDirectoryScenario : public FileMenuTest {
 protected:
  // Both directories hold an ADDRESS.TSL, and the tag in the card text, "Address" or "Sub", shows
  // which one was loaded. `start` is taken here because the program changes the process's own
  // directory, after which relative paths mean something else.
  void SetUp() override {
    FileMenuTest::SetUp();
    fs::create_directory("sub");
    WriteFileBytes("sub/ADDRESS.TSL", CardBytes(ThreeCards("Sub")));
    start = fs::current_path();
  }
  // File menu item 5, the field emptied and `typed` entered. The field is
  // the directory shown when the dialog opens and 20 blanks; the script is
  // written before the run, so it clears enough for a directory a few
  // characters longer than the one current now.
  void TypeDirectory(const std::string& typed) {
    FileMenuItem(5);
    ClearField(shell::DisplayDirectory().size() + 20);
    console.Type(typed);
    console.Type({Enter});
  }
  // Only the separators change; a test that wants a drive letter puts it in front itself.
  static std::string Dos(const fs::path& path) {
    std::string text = path.string();
    for (char& c : text)
      if (c == '/') c = '\\';
    return text;
  }
  fs::path start;
};

TEST_F(ChangeDirectoryScenario, TheDialogShowsTheCurrentDirectoryWithRoomToType) {
  FileMenuItem(5);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_NE(console.Text(17, 10, 66).find("Please Enter Drive\\Directory to Use"), std::string::npos);
  EXPECT_EQ(console.Text(18, 11, 22), "Drive\\Directory Name: ");
  // The prompt takes columns 11 to 32, so the field begins at 33. At most 42 characters are
  // compared, as a longer directory does not show in full.
  const std::string shown = shell::DisplayDirectory().substr(0, 42);
  EXPECT_EQ(console.Text(18, 33, int(shown.size())), shown);
}

// The edit has to end up in the old directory's file while the table comes from the new one. The
// saved file is read through `start` because the current directory is `sub` by then. Table records
// count from 1 and parsed cards from 0, so records[1] and [0] are both first cards.
TEST_F(ChangeDirectoryScenario, ARelativeDirectoryIsLoadedAfterSaving) {
  StartWithAnEdit();
  TypeDirectory("sub");
  Item(1);  // save the open file
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), start / "sub"));
  EXPECT_EQ(program.shell.currentDirectory, "sub");
  EXPECT_EQ(program.table.records[1], MakeCard({"Sub one"}));
  EXPECT_EQ(ParseCardFile(ReadFileBytes(start / "ADDRESS.TSL"))[0], MakeCard({"Edited"}));
}

// The directory is already typed when Esc is pressed, so this shows that the change waits for the
// quit menu's answer. The edit surviving in the table proves that no reload took place.
TEST_F(ChangeDirectoryScenario, EscInTheQuitMenuChangesNothing) {
  StartWithAnEdit();
  const std::string before = program.shell.currentDirectory;
  TypeDirectory("sub");
  console.Type({Esc});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), start));
  EXPECT_EQ(program.shell.currentDirectory, before);
  EXPECT_EQ(program.table.records[1].Line(1), MakeCard({"Edited"}).Line(1));
}

TEST_F(ChangeDirectoryScenario, EscInTheDialogChangesNothing) {
  StartWithAnEdit();
  const std::string before = program.shell.currentDirectory;
  FileMenuItem(5);
  console.Type({Esc});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.shell.currentDirectory, before);
  EXPECT_EQ(program.table.records[1].Line(1), MakeCard({"Edited"}).Line(1));
  EXPECT_FALSE(kit::WindowOpen(program.kit, 4));
}

// Enter accepts the directory as shown. No key is supplied for a quit menu, and the unsaved edit
// would be lost if the file were loaded again.
TEST_F(ChangeDirectoryScenario, TheSameDirectoryAsksNothing) {
  StartWithAnEdit();
  FileMenuItem(5);
  console.Type({Enter});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.records[1].Line(1), MakeCard({"Edited"}).Line(1)) << "no reload";
  EXPECT_TRUE(Exists("ADDRESS.$$L")) << "the backups of the loaded file stay";
}

// Both fields are measured before the run, while `start` is current. By the second dialog the
// directory is longer by "/sub", 4 characters, which the 20 extra Del keys cover.
TEST_F(ChangeDirectoryScenario, ARelativeDirectoryTypedAgainGoesOnFromTheNewOne) {
  fs::create_directory("sub/sub");
  WriteFileBytes("sub/sub/ADDRESS.TSL", CardBytes(ThreeCards("Deeper")));
  TypeDirectory("sub");
  Item(2);  // do not save
  TypeDirectory("sub");
  Item(2);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), start / "sub" / "sub"));
  EXPECT_EQ(program.table.records[1], MakeCard({"Deeper one"}));
}

TEST_F(ChangeDirectoryScenario, TheHomeDirectoryIsTypedAsTilde) {
  fs::create_directories("home/cards");
  WriteFileBytes("home/cards/ADDRESS.TSL", CardBytes(ThreeCards("Home")));
  // HOME must change before TypeDirectory, which measures the directory as displayed, and stay
  // changed through the run. The object therefore lives to the end of the test.
  const HomeSetTo home(start / "home");
  TypeDirectory("~\\cards");
  Item(2);  // do not save
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), start / "home" / "cards"));
  EXPECT_EQ(console.Text(10, 68, 12), "~/cards     ") << "the status panel writes the home directory as ~";
  EXPECT_EQ(program.table.records[1], MakeCard({"Home one"}));
  EXPECT_EQ(console.BeepCount(), 0);
}

// The drive prefix brings the error message and a beep, yet the rest of the path is followed. The
// message alone is no sign that the directory stayed the same.
TEST_F(ChangeDirectoryScenario, ADosPathWithADriveIsReportedAndTheDirectoryStillTried) {
  TypeDirectory("a:" + Dos(start / "sub"));
  Item(2);  // do not save
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), start / "sub"));
  EXPECT_EQ(console.Text(23, 3, 19), "Bad Driv.\\Dir. Name");
  EXPECT_GE(console.BeepCount(), 1);
  EXPECT_EQ(program.table.records[1], MakeCard({"Sub one"}));
}

// The second entry gets no quit menu answer. If the menu did open, the script would end with it on
// screen and "Select" would be found. The stored directory is the text as typed, drive and
// backslashes included, so sameness cannot be judged by comparing it with the real path.
TEST_F(ChangeDirectoryScenario, TheSameTextWithADriveNamingTheCurrentDirectoryAsksNothing) {
  const std::string typed = "a:" + Dos(start / "sub");
  TypeDirectory(typed);
  Item(2);  // do not save
  TypeDirectory(typed);
  EXPECT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), start / "sub"));
  EXPECT_EQ(console.Text(3, 42, 34).find("Select"), std::string::npos) << "no quit menu the second time";
  EXPECT_EQ(program.shell.currentDirectory, typed);
}

// After a failed change the stored directory keeps the bad name although the process has not
// moved. The open file is still reloaded, so the edit is lost once the quit menu is answered with
// "do not save".
TEST_F(ChangeDirectoryScenario, AMissingDirectoryReloadsFromTheCurrentOne) {
  StartWithAnEdit();
  TypeDirectory("nowhere\\at\\all");
  Item(2);  // do not save
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), start));
  EXPECT_EQ(program.shell.currentDirectory, "nowhere\\at\\all");
  EXPECT_EQ(console.Text(23, 3, 19), "Bad Driv.\\Dir. Name");
  EXPECT_EQ(program.table.records[1], MakeCard({"Address one"})) << "reloaded from disk";
}

}  // namespace
}  // namespace tessel::testing
