// The user presses the main menu's function keys: the menu moves, files
// are saved and changed, and leaving without saving is refused while a note
// must be saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/program_fixture.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/store/card_lock.h"
#include "tessel/shell/main_menu.h"

namespace tessel::testing {
namespace {

using namespace console::key;
namespace fs = std::filesystem;

// Each record carries its own number in its first two lines, so a test can tell which record ended
// up where after a save.
std::vector<CardRecord> TenCards() {
  std::vector<CardRecord> cards;
  for (int i = 1; i <= 10; ++i) cards.push_back(MakeCard({"Card " + std::to_string(i), "Street " + std::to_string(i)}));
  return cards;
}

// Each test starts with three records, with Ada as record 1, the one on screen when the menu
// opens. The tests give the console a key script and let the program run until it asks for a key
// the script no longer has, which Run and Continue report as ScriptEnded. The screen is then
// checked as it stood at that last wait.
class MainMenuKeys : public ProgramTest {
 protected:
  void SetUp() override {
    WriteFileBytes("ADDRESS.TSL", CardBytes({MakeCard({"Ada"}), MakeCard({"Bob"}), MakeCard({"Cy"})}));
  }
  // The frame corner of the menu window: (2, 3) at the upper left, (16, 63)
  // at the lower right.
  bool MenuCornerAt(int row, int column) { return console.Text(row, column, 1) == "┌"; }
};

TEST_F(MainMenuKeys, F2ShowsTheCalendarOfToday) {
  // A January date makes the month to the left fall in the year before, so the check on December
  // 1993 also covers the step back over the new year.
  console.today = {1994, 1, 15, 6};
  console.Type({F2});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(program.kit.windows[6].open);
  EXPECT_EQ(console.Text(3, 10, 15), "December   1993");
  EXPECT_EQ(console.Text(3, 34, 15), "January    1994");
  // The menu's wait takes F2. The second wait finds the script empty and ends the run with the
  // calendar still open.
  EXPECT_EQ(console.keyWaits, 2) << "the calendar waits for a key";
}

TEST_F(MainMenuKeys, ClosingTheCalendarShowsTheRecordLimitAndTheMenuAgain) {
  console.Type({F2, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  store::ReleaseCardLock(program.store);  // the second run loads the same file
  // A second program that gets no keys at all gives the expected screen: the menu as it stands at
  // its first wait. Comparing whole rows with it finds any cell the calendar failed to give back.
  console::HeadlessConsole plainConsole;
  Program plain(plainConsole);
  try {
    shell::StartUp(plain, "");
    shell::MainLoop(plain);
  } catch (const console::ScriptEnded&) {
  }
  EXPECT_EQ(console.Text(23, 3, 19), " Max Records≤  1201");
  EXPECT_EQ(console.AttrAt(23, 3), 0x71);
  for (int row = 1; row <= 25; ++row) {
    // Row 23 is left out because it now holds the record limit, which the untouched program does
    // not show there.
    if (row == 23) continue;
    EXPECT_EQ(console.RowText(row), plainConsole.RowText(row)) << "row " << row;
  }
  EXPECT_FALSE(program.kit.windows[6].open);
  // The three waits are the menu with F2, the calendar with Esc, and the menu again with nothing
  // left to read.
  EXPECT_EQ(console.keyWaits, 3) << "the menu opened again after the calendar";
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(MainMenuKeys, F1ShowsTheHelpFile) {
  // 11 characters and 44 blanks make a line of 55, the same width as the help lines in the tests
  // below.
  WriteFileBytes("TESSEL.HLP", std::string("Tessel help") + std::string(44, ' ') + "\r\n");
  program.help.helpDirectories = {""};
  console.Type({F1});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(program.kit.windows[10].open);
  EXPECT_EQ(console.Text(5, 20, 11), "Tessel help");
}

TEST_F(MainMenuKeys, AfterTheHelpTheKeyLegendStaysWhileTheMenuIsOpen) {
  // With and without a help file.
  for (bool helpFile : {true, false}) {
    // A new directory for each round keeps the help file of the first round out of the second,
    // which must run without one.
    testing::ScratchDir here;
    WriteFileBytes("ADDRESS.TSL", CardBytes({MakeCard({"Ada"})}));
    if (helpFile) WriteFileBytes("TESSEL.HLP", std::string(55, 'h') + "\r\n");
    console::HeadlessConsole screen;
    Program viewer(screen);
    viewer.help.helpDirectories = {""};
    // With a help file, Esc is needed to close the help window. Without one, F1 comes back to the
    // menu by itself, and an Esc would close the menu instead of the help.
    screen.Type(helpFile ? std::initializer_list<int>{F1, Esc} : std::initializer_list<int>{F1});
    try {
      shell::StartUp(viewer, "");
      shell::MainLoop(viewer);
    } catch (const console::ScriptEnded&) {
    }
    // With the file the waits are menu, help and menu again, which makes 3. Without it they are
    // menu and menu, which makes 2.
    EXPECT_EQ(screen.keyWaits, helpFile ? 3 : 2) << helpFile;
    EXPECT_NE(screen.RowText(2).find("Main Menu"), std::string::npos) << helpFile;
    EXPECT_EQ(screen.Text(16, 3, 19), "°F2 Disp. Calendar ") << helpFile;
    EXPECT_EQ(screen.Text(22, 3, 19), "°F9 Delete Record  ") << helpFile;
    EXPECT_EQ(screen.Text(23, 3, 19), "F10 Quit / No Save ") << helpFile;
    EXPECT_FALSE(viewer.kit.windows[10].open);
  }
}

TEST_F(MainMenuKeys, ClosingTheMenuAfterTheHelpPutsTheAboutBoxOverTheLegend) {
  program.help.helpDirectories = {""};
  console.Type({F1, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // There is no help file here, so F1 opens no window that waits. The waits are the menu, the menu
  // again after F1, and the editor after Esc.
  EXPECT_EQ(console.keyWaits, 3) << "Esc left the menu for the editor";
  EXPECT_EQ(console.Text(19, 3, 19), "Tessel Version 1.2t");
  for (int row : {16, 17, 18, 20, 21, 22, 23}) EXPECT_EQ(console.Text(row, 3, 19), std::string(19, ' ')) << row;
}

TEST_F(MainMenuKeys, TheAboutBoxAfterTheHelpBringsBackTheCopyIndicators) {
  WriteFileBytes("TESSEL.HLP", std::string(55, 'h') + "\r\n");
  program.help.helpDirectories = {""};
  // Into the editor, mark the line and buffer the record, back to the
  // menu, help and out, then close the menu.
  console.Type({Esc, AltL, AltB, Esc, F1, Esc, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // Rows 16 and 17 belong to the buffered record, rows 22 and 23 to the marked line. Both were
  // taken from the first record, so both show Ada. The legend had covered these rows, so they must
  // be drawn again when the menu closes.
  EXPECT_EQ(console.Text(16, 3, 19), "[COPY↓RECORD Alt-O]");
  EXPECT_EQ(console.Text(17, 3, 5), "Ada  ");
  EXPECT_EQ(console.Text(22, 3, 19), "[COPY↓FIELD  Alt-C]");
  EXPECT_EQ(console.Text(23, 3, 5), "Ada  ") << console.RowText(23);
}

TEST_F(MainMenuKeys, F5IsNoKeyOfTheMainMenu) {
  console.Type({F5});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.keyWaits, 2) << "the menu is still waiting after F5";
  EXPECT_NE(console.RowText(2).find("Main Menu"), std::string::npos);
  // This text follows the [ESC] at column 68 of the same row. It offers the editor, so it shows
  // that the program is still in the menu.
  EXPECT_EQ(console.Text(14, 74, 4), "EDIT") << "F5 did not end the menu into the editor";
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(MainMenuKeys, RightMovesTheMenuToTheLowerRightAndShowsTheMemoWindow) {
  console.Type({Right});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(program.shell.menuAtBottom);
  EXPECT_TRUE(MenuCornerAt(16, 63));
  EXPECT_FALSE(MenuCornerAt(2, 3));
  EXPECT_TRUE(program.editor.memoVisible);
  EXPECT_EQ(console.Text(8, 2, 1), "┌");
  EXPECT_EQ(console.Text(13, 2, 22), "╘════════════════════╝");
  // The mouse limits count eight units to a cell: 504 is 63 * 8, and 63 is the column of the
  // menu's corner. With the menu at the upper left the limit is 24, or 3 * 8. The lower limit
  // moves along in the same way, from 80 to 192, which is 14 rows, as from row 2 to row 16.
  EXPECT_EQ(program.kit.mouseMinX, 504);
  EXPECT_EQ(program.kit.mouseMaxY, 192);
}

TEST_F(MainMenuKeys, RightTwiceReturnsTheMenuButKeepsTheMemoWindow) {
  console.Type({Right, Right});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(program.shell.menuAtBottom);
  EXPECT_TRUE(MenuCornerAt(2, 3));
  EXPECT_FALSE(MenuCornerAt(16, 63)) << console.RowText(16);
  // The menu position flips with each press, but the memo window is only switched on, so two
  // presses do not cancel out.
  EXPECT_TRUE(program.editor.memoVisible) << "Right never hides the memo window";
  EXPECT_EQ(console.Text(13, 2, 22), "╘════════════════════╝");
  EXPECT_EQ(program.kit.mouseMinX, 24);
  EXPECT_EQ(program.kit.mouseMaxY, 80);
}

TEST_F(MainMenuKeys, MemoWindowShowsTheMemoLines) {
  // The memo lines are the sixth to ninth lines of a card and appear on rows 9 to 12. The empty
  // eighth line keeps its row 11, so "memo four" must stand on row 12 and not move up.
  WriteFileBytes("ADDRESS.TSL",
                 CardBytes({MakeCard({"Ada", "", "", "", "", "memo one", "memo two", "", "memo four"})}));
  console.Type({Right});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(9, 3, 20), "memo one            ");
  EXPECT_EQ(console.Text(10, 3, 8), "memo two");
  EXPECT_EQ(console.Text(12, 3, 9), "memo four");
  EXPECT_EQ(console.AttrAt(9, 3), 0x71);
}

TEST_F(MainMenuKeys, F8ThreeTimesVisitsThingsScheduleAndAddress) {
  const std::string address = ReadFileBytes("ADDRESS.TSL");
  console.Type({F8});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "THINGS.TSL");
  EXPECT_EQ(console.Text(12, 68, 12), "THINGS.TSL  ");
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), address);
  EXPECT_FALSE(Exists("ADDRESS.$$L")) << "the carousel deletes the backups";
  // THINGS.TSL does not exist yet, so the table starts with a single blank record.
  EXPECT_EQ(program.table.recordCount, 1);

  console.Type({F8});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "SCHEDULE.TSL");
  // F8 saves the file it leaves, so THINGS.TSL is looked at only after the second press. One
  // record takes 256 bytes.
  EXPECT_EQ(SizeOf("THINGS.TSL"), 256u) << "the blank record of the new file was saved";

  console.Type({F8});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  EXPECT_EQ(program.table.recordCount, 3);
  EXPECT_EQ(console.Text(8, 28, 3), "Ada");
  EXPECT_TRUE(Exists("SCHEDULE.TSL"));
  EXPECT_TRUE(Exists("ADDRESS.$$L")) << "loading a file with records backs it up";
}

TEST_F(MainMenuKeys, F8FromThingsGoesToAddress) {
  WriteFileBytes("THINGS.TSL", CardBytes({MakeCard({"Hammer"})}));
  console.Type({F8});
  ASSERT_EQ(Run("things"), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  // The first press normally leads to THINGS.TSL. That file is already loaded here, so the press
  // goes on to ADDRESS.TSL and still counts as one step.
  EXPECT_EQ(program.shell.carouselStep, 1);
}

TEST_F(MainMenuKeys, F8DrawsTheTitleScreenOnlyOnItsFirstUse) {
  console.Type({F8});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(program.shell.carouselTitleShown);
  // A cell of the title panel that the record view never covers.
  console.screen().PutChar(20, 25, 'X', 0x07);
  console.Type({F8});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.CharAt(20, 25), 'X');
}

TEST_F(MainMenuKeys, F10WhileANoteMustBeSavedIsRefused) {
  shell::StartUp(program, "");
  // The flag is set between loading and the first key, which is why StartUp is called by itself
  // and Continue runs the rest.
  program.store.mustSave = true;
  console.Type({F10});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_NE(console.RowText(18).find("   You have created a note & must SAVE your work"), std::string::npos)
      << console.RowText(18);
  EXPECT_EQ(console.Text(17, 10, 1), "┌");
  EXPECT_EQ(console.AttrAt(18, 20), 0x1F);
}

TEST_F(MainMenuKeys, F10RefusedReturnsToTheMenuAndKeepsTheBackups) {
  shell::StartUp(program, "");
  program.store.mustSave = true;
  // The x answers the refusal window and is used up by it. The run then ends at the menu's next
  // wait.
  console.Type({F10, 'x'});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.RowText(18).find("must SAVE"), std::string::npos) << "the window is removed";
  EXPECT_NE(console.RowText(2).find("Main Menu"), std::string::npos) << "the menu is open again";
  EXPECT_TRUE(Exists("ADDRESS.$$L"));
}

TEST_F(MainMenuKeys, F10QuitsWithoutSavingAndRemovesTheBackups) {
  const std::string address = ReadFileBytes("ADDRESS.TSL");
  StartUpToFirstKey();
  EXPECT_TRUE(Exists("ADDRESS.$$L"));
  // Only the table in memory is changed. If F10 saved, the comparison of the file with its earlier
  // bytes would fail.
  program.table.records[1].SetLine(1, "Changed but not saved");
  console.Type({F10});
  ASSERT_EQ(Continue(), RunEnd::ProgramEnded);
  EXPECT_EQ(ended.status, 0);
  EXPECT_FALSE(Exists("ADDRESS.$$L"));
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), address);
  EXPECT_EQ(console.RowText(1), std::string(80, ' '));
  EXPECT_EQ(console.AttrAt(12, 40), 0x07);
}

TEST_F(MainMenuKeys, F7AfterEditsSavesWhileTheBackupKeepsTheLoadedFile) {
  WriteFileBytes("ADDRESS.TSL", CardBytes(TenCards()));
  const std::string loaded = ReadFileBytes("ADDRESS.TSL");
  shell::StartUp(program, "");
  // Two records deleted and one changed, as the record operations would.
  program.table.records[2].SetLine(1, "Edited card");
  // Lowering the count is enough to drop the last two records from the save: 8 records of 256
  // bytes give the 2048 expected below.
  program.table.recordCount = 8;
  console.Type({F7});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(SizeOf("ADDRESS.TSL"), 2048u);
  EXPECT_EQ(ReadFileBytes("ADDRESS.$$L"), loaded);
  // Records count from 1, so record 2 starts at byte 256, and its first line stands at the very
  // start of the record.
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL").substr(256, 11), "Edited card");
  EXPECT_FALSE(Exists("tempfile.$$$"));
  EXPECT_EQ(console.Text(23, 3, 19), "F7/File Quick Saved");
  EXPECT_EQ(console.AttrAt(23, 3), 0x71);
}

TEST_F(MainMenuKeys, F7ThatCannotWriteReportsAndKeepsTheFile) {
  const std::string loaded = ReadFileBytes("ADDRESS.TSL");
  shell::StartUp(program, "");
  std::filesystem::create_directory("tempfile.$$$");  // the temp file cannot be created
  program.table.records[1].SetLine(1, "Edited card");
  console.Type({F7});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), loaded);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(console.Text(23, 3, 19).find("F7/File Quick Saved"), std::string::npos);
  EXPECT_NE(console.Text(23, 3, 19), std::string(19, ' '));
  // A failed save is told in 0x7F, where the quick save message uses 0x71. The test checks that
  // some other text stands there, not its wording.
  EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
  EXPECT_EQ(program.table.records[1].Line(1).substr(0, 11), "Edited card") << "the table is kept";
}

TEST_F(MainMenuKeys, F8ThatCannotSaveStaysOnTheFile) {
  shell::StartUp(program, "");
  std::filesystem::create_directory("tempfile.$$$");
  console.Type({F8});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "ADDRESS.TSL");
  // The step is not counted when the save fails, so the table, the backup and the place in the
  // carousel all stay with ADDRESS.TSL.
  EXPECT_EQ(program.shell.carouselStep, 0);
  EXPECT_TRUE(Exists("ADDRESS.$$L"));
  EXPECT_FALSE(Exists("THINGS.TSL"));
  EXPECT_EQ(console.BeepCount(), 1);
}

// What a command line prints when sh runs it.
std::string OutputOf(const std::string& command) {
  std::string output;
  // popen already hands its text to a shell. The quoting keeps the whole command together as the
  // one argument of the inner sh -c, so that the outer shell does not expand or split it.
  FILE* pipe = ::popen(("sh -c " + shell::ShellQuote(command)).c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  ::pclose(pipe);
  return output;
}

TEST_F(MainMenuKeys, F6RunsTheShellAndRebuildsTheScreen) {
  // echo without arguments prints just an empty line. The expected output is therefore the notice
  // with its line end, then one more line end from the "shell".
  setenv("SHELL", "/bin/echo", 1);
  console.Type({F6});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  ASSERT_EQ(console.commandsRun.size(), 1u);
  EXPECT_EQ(OutputOf(console.commandsRun[0]), std::string(shell::kShellNotice) + "\n\n")
      << "the notice, then the user's shell";
  EXPECT_EQ(console.Text(8, 28, 3), "Ada");
  EXPECT_EQ(console.Text(12, 68, 11), "ADDRESS.TSL");
  EXPECT_EQ(console.Text(14, 68, 5), "[ESC]");
  EXPECT_EQ(console.Text(1, 38, 14), "Tessel    1.2t");
  unsetenv("SHELL");
  // With SHELL unset, the command must still start a shell that accepts -c. The notice comes first
  // here too.
  EXPECT_EQ(OutputOf(shell::ShellCommand() + " -c 'echo from sh'"), std::string(shell::kShellNotice) + "\nfrom sh\n");
}

// A command shell in which the user changes directory.
struct WanderingShell : console::HeadlessConsole {
  int RunInteractive(const std::string& command) override {
    // This moves the test process itself, and so the program running in it. The path is relative,
    // so the directory must exist where the program stands when F6 is pressed.
    fs::current_path("elsewhere");
    return HeadlessConsole::RunInteractive(command);
  }
};

TEST_F(MainMenuKeys, F6ComesBackToTheDirectoryItLeftFrom) {
  fs::create_directory("elsewhere");
  const fs::path home = fs::current_path();
  WanderingShell wandering;
  Program other(wandering);
  wandering.Type({F6});
  try {
    shell::StartUp(other, "");
    shell::MainLoop(other);
  } catch (const console::ScriptEnded&) {
  }
  EXPECT_EQ(wandering.commandsRun.size(), 1u);
  // A program left in the other directory would look for its card files, which go by relative
  // names, in the wrong place.
  EXPECT_EQ(fs::current_path(), home);
  EXPECT_EQ(wandering.Text(8, 28, 3), "Ada");
}

TEST_F(MainMenuKeys, KeyLegendListsTheFunctionKeys) {
  shell::StartUp(program, "");
  shell::ShowKeyLegend(program);
  EXPECT_EQ(console.Text(16, 3, 19), "°F2 Disp. Calendar ");
  EXPECT_EQ(console.Text(22, 3, 19), "°F9 Delete Record  ");
  EXPECT_EQ(console.Text(23, 3, 19), "F10 Quit / No Save ");
  EXPECT_EQ(console.AttrAt(16, 3), 0x71);
  // The key name is brighter than the rest, up to and including column 6. On row 16 it follows the
  // sign in column 3, on row 23 F10 starts in column 3 itself, and on both rows the label begins
  // at column 7 in 0x71.
  EXPECT_EQ(console.AttrAt(16, 4), 0x7F);
  EXPECT_EQ(console.AttrAt(16, 7), 0x71);
  EXPECT_EQ(console.AttrAt(23, 6), 0x7F);
  EXPECT_EQ(console.AttrAt(23, 7), 0x71);
}

TEST_F(MainMenuKeys, MaxRecordsFollowsTwoBlanks) {
  shell::StartUp(program, "");
  editor::SetColour(program, 0x71);
  shell::ShowMaxRecords(program);
  // The text fills the 19 cells exactly: 12 up to the s, the sign, two blanks and four digits. The
  // number is the limit and not the count, as just three records are loaded.
  EXPECT_EQ(console.Text(23, 3, 19), " Max Records≤  1201");
}

}  // namespace
}  // namespace tessel::testing
