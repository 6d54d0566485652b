// The user presses F1 in the main menu: the help file opens in a window,
// pages with the cursor keys, finds a text with F3 and closes with Esc or
// F1, leaving the file as it was.
#include "tessel/utilities/help_viewer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_fixture.h"
#include "tessel/editor/screen_primitives.h"

namespace tessel::testing {
namespace {

using namespace console::key;
namespace fs = std::filesystem;

// Window 10's interior: rows 5-21, columns 20-75.
constexpr int kFirstRow = 5;
constexpr int kLastRow = 21;
constexpr int kTextColumn = 20;

std::string HelpLine(const std::string& text) {
  std::string line = text;
  line.resize(55, ' ');
  return line + "\r\n";
}

// Lines "Line 001" … with `extra` put into the lines given.
std::string NumberedHelp(int count, const std::vector<std::pair<int, std::string>>& extra = {}) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    char label[16];
    std::snprintf(label, sizeof label, "Line %03d", n);
    std::string text = label;
    for (const auto& [line, words] : extra)
      if (line == n) text += " " + words;
    bytes += HelpLine(text);
  }
  return bytes;
}

class HelpViewerTest : public ProgramTest {
 protected:
  void SetUp() override {
    WriteFileBytes("ADDRESS.TSL", CardBytes({MakeCard({"Ada"})}));
    shell::StartUp(program, "");
    program.help.helpDirectories = {""};
  }
  // Runs the viewer on the keys; true when it closed before they ran out.
  bool View(std::initializer_list<int> keys) {
    console.Type(keys);
    return Viewer();
  }
  bool Viewer() {
    try {
      utilities::HelpViewer(program);
    } catch (const console::ScriptEnded&) {
      return false;
    }
    return true;
  }
  // A search through F3: the text typed over the prompt's default, Enter.
  void QueueSearch(const std::string& text) {
    console.Type({F3});
    if (!text.empty()) console.Type({CtrlY});
    console.Type(text);
    console.Type({Enter});
  }
  std::string WindowRow(int row) { return console.Text(row, kTextColumn, 55); }
  // The number of the line at the top of the window ("Line 084" → 84).
  int TopLine() { return std::stoi(console.Text(kFirstRow, kTextColumn + 5, 3)); }
  std::string Message() { return console.Text(23, 3, 19); }
};

TEST_F(HelpViewerTest, OpensOnLineOneInWindowTen) {
  WriteFileBytes("TESSEL.HLP", NumberedHelp(100));
  EXPECT_FALSE(View({}));
  EXPECT_TRUE(program.kit.windows[utilities::kHelpWindow].open);
  EXPECT_EQ(console.Text(4, 19, 1), "┌");
  EXPECT_EQ(console.Text(22, 76, 1), "┘");
  EXPECT_EQ(WindowRow(kFirstRow), "Line 001" + std::string(47, ' '));
  EXPECT_EQ(WindowRow(kLastRow).substr(0, 8), "Line 017");
  EXPECT_EQ(console.AttrAt(kFirstRow, kTextColumn), 0x17);
  EXPECT_EQ(console.Text(kFirstRow, 75, 1), " ") << "the 56th column stays blank";
}

TEST_F(HelpViewerTest, PagingKeysMoveTheTopLine) {
  WriteFileBytes("TESSEL.HLP", NumberedHelp(100));
  struct Case {
    std::vector<int> keys;
    int top;
  };
  const std::vector<int> nineDowns(9, Down);
  std::vector<int> toTen = nineDowns;
  std::vector<int> tenPgUp = nineDowns;
  tenPgUp.push_back(PgUp);
  const Case cases[] = {
      {{}, 1},
      {{End}, 84},
      {{End, Down}, 84},          // at the end Down changes nothing visible
      {{End, Home}, 1},
      {{Up}, 1},
      {toTen, 10},
      {tenPgUp, 1},               // PgUp from 10 goes to 1
      {{End, PgUp}, 67},
      {{PgDn}, 18},
      {{End, Up, Up, Up, Up}, 80},
      {{End, Up, Up, Up, Up, PgDn}, 84},  // PgDn from 80 goes to the end
      {{PgDn, PgDn, PgDn, PgDn, PgDn}, 84},
      {{'x', Left, Right, F2, Enter}, 1},  // other keys do nothing
  };
  for (const Case& c : cases) {
    for (int key : c.keys) console.Push(console::Key::Code(key));
    EXPECT_FALSE(Viewer());
    EXPECT_EQ(TopLine(), c.top) << "after " << c.keys.size() << " keys";
    EXPECT_EQ(std::stoi(console.Text(kLastRow, kTextColumn + 5, 3)), c.top + 16);
    kit::RemoveWindow(program.kit, utilities::kHelpWindow);
  }
}

TEST_F(HelpViewerTest, AMatchNearTheEndIsShownWithTheWindowFull) {
  WriteFileBytes("TESSEL.HLP", NumberedHelp(100, {{95, "Quick save"}}));
  QueueSearch("quick save");
  EXPECT_FALSE(Viewer());
  EXPECT_EQ(TopLine(), 84);
  EXPECT_EQ(WindowRow(kFirstRow + 11).substr(0, 19), "Line 095 Quick save");
  EXPECT_EQ(Message(), "Match Shown, Line 1");
  EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
  EXPECT_FALSE(program.kit.windows[1].open) << "the prompt is gone";
}

TEST_F(HelpViewerTest, SearchesIgnoreCaseAndWalkThroughTheMatches) {
  WriteFileBytes("TESSEL.HLP", NumberedHelp(100, {{20, "Getting Help"}, {40, "HELP topics"}}));
  struct Case {
    int searches;  // the first types help, the others take the prompt's HELP
    int top;
    const char* message;
  };
  const Case cases[] = {
      {1, 20, "Match Shown, Line 1"},
      {2, 40, "Match Shown, Line 1"},
      {3, 40, "  No Match Found   "},  // the match in the top line is not found again
  };
  for (const Case& c : cases) {
    QueueSearch("help");
    for (int i = 1; i < c.searches; ++i) console.Type({F3, Enter});
    EXPECT_FALSE(Viewer());
    EXPECT_EQ(TopLine(), c.top) << c.searches;
    EXPECT_EQ(Message(), c.message) << c.searches;
    kit::RemoveWindow(program.kit, utilities::kHelpWindow);
  }
}

TEST_F(HelpViewerTest, SearchOutcomes) {
  struct Case {
    std::vector<int> before;  // keys before F3
    std::string text;
    int top;
    std::string message;
  };
  const Case cases[] = {
      {{}, "line 001", 1, "  No Match Found   "},  // only in the top line
      {{}, "line 002", 2, "Match Shown, Line 1"},
      {{End}, "line 050", 84, "  No Match Found   "},  // above the top line
      {{}, "nowhere", 1, "  No Match Found   "},
      {{}, "", 1, std::string(19, ' ')},  // an empty text does nothing
  };
  for (const Case& c : cases) {
    WriteFileBytes("TESSEL.HLP", NumberedHelp(100));
    editor::ClearMessage(program);
    for (int key : c.before) console.Push(console::Key::Code(key));
    QueueSearch(c.text);
    EXPECT_FALSE(Viewer());
    EXPECT_EQ(TopLine(), c.top) << c.text;
    EXPECT_EQ(Message(), c.message) << c.text;
    kit::RemoveWindow(program.kit, utilities::kHelpWindow);
  }
}

// A search that takes long (a slow disk here: each piece waits) reads keys:
// Esc stops it with "  No Match Found   " and the viewer stays open where
// it was, the rest of the file unread.
TEST_F(HelpViewerTest, EscStopsALongSearch) {
  WriteFileBytes("TESSEL.HLP", NumberedHelp(20000, {{19999, "needle"}}));
  struct SlowDisk : dosfile::FileOps {
    ssize_t Pread(int fd, void* data, std::size_t size, off_t offset) override {
      ++reads;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return FileOps::Pread(fd, data, size, offset);
    }
    int reads = 0;
  } disk;
  QueueSearch("needle");
  console.Type({Esc});
  try {
    utilities::HelpViewer(program, disk);
    FAIL() << "the Esc closed the viewer";
  } catch (const console::ScriptEnded&) {
  }
  EXPECT_EQ(Message(), "  No Match Found   ");
  EXPECT_EQ(TopLine(), 1);
  EXPECT_LT(disk.reads, 60) << "of 80 pieces";
}

TEST_F(HelpViewerTest, EachVisitStartsAtLineOneWithAnEmptySearchText) {
  WriteFileBytes("TESSEL.HLP", NumberedHelp(100, {{30, "Sort"}}));
  QueueSearch("sort");
  console.Type({Esc, F3});
  EXPECT_TRUE(Viewer());
  EXPECT_FALSE(Viewer());
  EXPECT_EQ(TopLine(), 1);
  EXPECT_TRUE(program.kit.windows[1].open) << "the prompt is up";
  EXPECT_EQ(console.Text(18, 37, 20), std::string(20, ' ')) << "with an empty default";
}

TEST_F(HelpViewerTest, EscAndF1CloseAndGiveTheScreenBack) {
  WriteFileBytes("TESSEL.HLP", NumberedHelp(100));
  for (int key : {Esc, F1}) {
    const auto before = console.screen().cells();
    EXPECT_TRUE(View({PgDn, key}));
    EXPECT_EQ(console.screen().cells(), before);
    EXPECT_FALSE(program.kit.windows[utilities::kHelpWindow].open);
  }
}

TEST_F(HelpViewerTest, WithoutAHelpFileOnlyTheMessage) {
  const auto before = console.screen().cells();
  EXPECT_TRUE(View({}));
  EXPECT_EQ(Message(), "No Tessel.Hlp File ");
  EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
  EXPECT_EQ(console.keyWaits, 0);
  EXPECT_FALSE(program.kit.windows[utilities::kHelpWindow].open);
  auto after = console.screen().cells();
  for (int column = 3; column <= 21; ++column) after[std::size_t(22 * 80 + column - 1)] = before[std::size_t(22 * 80 + column - 1)];
  EXPECT_EQ(after, before) << "nothing but the message slot changed";
}

TEST_F(HelpViewerTest, AShortFileFillsTheTopOfTheWindow) {
  WriteFileBytes("TESSEL.HLP", NumberedHelp(5));
  EXPECT_FALSE(View({End, PgDn, Down}));
  EXPECT_EQ(TopLine(), 1);
  EXPECT_EQ(WindowRow(kFirstRow + 4).substr(0, 8), "Line 005");
  for (int row = kFirstRow + 5; row <= kLastRow; ++row) EXPECT_EQ(WindowRow(row), std::string(55, ' ')) << row;
}

TEST_F(HelpViewerTest, APartialLastLineIsNotShown) {
  WriteFileBytes("TESSEL.HLP", NumberedHelp(3) + "Line 004 cut short");
  EXPECT_FALSE(View({End}));
  EXPECT_EQ(WindowRow(kFirstRow + 2).substr(0, 8), "Line 003");
  EXPECT_EQ(WindowRow(kFirstRow + 3), std::string(55, ' '));
}

TEST_F(HelpViewerTest, EveryByteOfALineShowsAsItsGlyph) {
  // A "~" or a CR inside a line neither breaks it nor scrolls the window.
  WriteFileBytes("TESSEL.HLP", HelpLine("a~b\rc\nd\x1B[2J") + NumberedHelp(20));
  EXPECT_FALSE(View({}));
  EXPECT_EQ(WindowRow(kFirstRow).rfind("a~b♪c◙d←[2J   ", 0), 0u) << WindowRow(kFirstRow);
  EXPECT_EQ(WindowRow(kFirstRow + 1).substr(0, 8), "Line 001");
  EXPECT_EQ(WindowRow(kLastRow).substr(0, 8), "Line 016");
}

TEST_F(HelpViewerTest, TheFileIsLookedUpInTheDirectoriesInOrder) {
  fs::create_directories("installed");
  fs::create_directories("built");
  WriteFileBytes("installed/TESSEL.HLP", HelpLine("Installed help"));
  WriteFileBytes("built/TESSEL.HLP", HelpLine("Built help"));
  program.help.helpDirectories = {"", "installed", "built"};
  EXPECT_FALSE(View({}));
  EXPECT_EQ(WindowRow(kFirstRow).substr(0, 14), "Installed help");
  kit::RemoveWindow(program.kit, utilities::kHelpWindow);

  program.help.helpDirectories = {"", "missing", "built"};
  EXPECT_FALSE(View({}));
  EXPECT_EQ(WindowRow(kFirstRow).substr(0, 10), "Built help");
  kit::RemoveWindow(program.kit, utilities::kHelpWindow);

  // In the current directory the name is matched without regard to case.
  WriteFileBytes("Tessel.hlp", HelpLine("Local help"));
  program.help.helpDirectories = {"", "installed", "built"};
  EXPECT_FALSE(View({}));
  EXPECT_EQ(WindowRow(kFirstRow).substr(0, 10), "Local help");
}

TEST_F(HelpViewerTest, ViewingNeverChangesTheFile) {
  const std::string bytes = NumberedHelp(100, {{50, "Notes"}});
  WriteFileBytes("TESSEL.HLP", bytes);
  const auto written = fs::last_write_time("TESSEL.HLP");
  console.Type({PgDn, End, Home});
  QueueSearch("notes");
  console.Type({Esc});
  EXPECT_TRUE(Viewer());
  EXPECT_EQ(ReadFileBytes("TESSEL.HLP"), bytes);
  EXPECT_EQ(fs::last_write_time("TESSEL.HLP"), written);
}

TEST_F(HelpViewerTest, AHelpFileThatCannotBeReadIsReported) {
  fs::create_directories("TESSEL.HLP");
  EXPECT_TRUE(View({}));
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_NE(Message(), std::string(19, ' '));
  EXPECT_FALSE(program.kit.windows[utilities::kHelpWindow].open);
}

}  // namespace
}  // namespace tessel::testing
