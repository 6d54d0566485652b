// The key-help window: its texts, light edges and highlighted key letters,
// and the screen beneath coming back when it closes.
#include "tessel/editor/key_help.h"

#include <gtest/gtest.h>

#include <string>

#include "common/console/headless.h"
#include "kit/kit.h"
#include "tessel/program.h"

namespace tessel::testing {
namespace {

class KeyHelp : public ::testing::Test {
 protected:
  // Neighbouring cells hold different letters and each row has its own colour, so a cell put back
  // one place off would show in the comparisons below.
  void SetUp() override {
    // A screen beneath that differs from cell to cell.
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        console.screen().PutChar(row, column, uint8_t('a' + (row + column) % 26), uint8_t(0x10 + row));
  }
  // 21 cells from column 2 to column 22, the full width of the window with both edges.
  std::string Row(int row) { return console.Text(row, 2, 21); }

  // Must be declared before the program, which is constructed from it; members are initialised in
  // the order of their declaration.
  console::HeadlessConsole console;
  Program program{console};
};

TEST_F(KeyHelp, ShowsTheFourteenCommandsAndTheTwoKeyLines) {
  editor::ShowKeyHelp(program);
  EXPECT_TRUE(program.editor.helpWindowOpen);
  EXPECT_TRUE(kit::WindowOpen(program.kit, editor::kKeyHelpWindowNumber));
  const char* expected[] = {
      "┌───┤F1 To Close├───╗", "│CTRL+HOME>1st Rcrd ║", "│CTRL+END>Last Rcrd ║", "│ALT+DEL>Del line   ║",
      "│ALT+INS>Ins line   ║", "│ALT+L>Mark Line    ║", "│ALT+C>Copy Line    ║", "│ALT+B>Buffer Rcrd  ║",
      "│ALT+U>Undo Edit    ║", "│ALT+O>Output Buffr ║", "│ALT+M<F11>Edit Memo║", "│ALT+V>View Memo    ║",
      "│ALT+=>Line Value   ║", "│ALT+A>Accum Value  ║", "│ALT+F>Record>File  ║", "│Alt+N <F5> Note Win║",
      "│<F4> Capture Record║",
  };
  // The 17 texts stand on rows 2 to 18, so the last command is also the window's last row and
  // there is no bottom edge.
  for (int row = 2; row <= 18; ++row) EXPECT_EQ(Row(row), expected[row - 2]) << "row " << row;
  // The letter SetUp wrote here: (19 + 2) % 26 is 21, and 'a' + 21 is 'v'.
  EXPECT_EQ(console.Text(19, 2, 1), "v") << "nothing below the window";
}

TEST_F(KeyHelp, TopAndLeftEdgesAreLightTheRestDark) {
  editor::ShowKeyHelp(program);
  // Ends at column 21 because the top right corner, column 22, already belongs to the dark right
  // edge.
  for (int column = 2; column <= 21; ++column) EXPECT_EQ(console.AttrAt(2, column), 0x7F) << column;
  EXPECT_EQ(console.AttrAt(2, 22), 0x71);
  for (int row = 3; row <= 18; ++row) {
    EXPECT_EQ(console.AttrAt(row, 2), 0x7F) << row;
    EXPECT_EQ(console.AttrAt(row, 22), 0x71) << row;
  }
}

TEST_F(KeyHelp, KeyLettersStandOutInTheLabelColour) {
  editor::ShowKeyHelp(program);
  struct Mark {
    int row, column, length;
  };
  // Screen positions, not offsets into the text. The left edge is column 2, so a row's first
  // letter is at column 3: in row 17, "Alt+N <F5>" has its N at 7 and F5 at 10 and 11.
  const Mark marks[] = {{3, 8, 4},  {4, 8, 3},  {5, 7, 3},   {6, 7, 3},   {7, 7, 1},   {7, 14, 1},  {8, 7, 1},
                        {8, 9, 1},  {9, 7, 1},  {9, 9, 1},   {10, 7, 1},  {10, 9, 1},  {11, 7, 1},  {11, 9, 1},
                        {12, 7, 1}, {12, 9, 3}, {12, 18, 1}, {13, 7, 1},  {13, 9, 1},  {14, 7, 1},  {15, 7, 1},
                        {15, 9, 1}, {16, 7, 1}, {16, 16, 1}, {17, 7, 1},  {17, 10, 2}, {17, 14, 1}, {18, 4, 2}};
  // One larger than the highest row and column, so that the screen's positions, which count from
  // 1, can be used as indexes.
  bool bright[26][23] = {};
  for (const Mark& m : marks)
    for (int c = m.column; c < m.column + m.length; ++c) bright[m.row][c] = true;
  // Goes over the whole inside of the window, so a letter lit by mistake fails just as a missing
  // one does.
  for (int row = 3; row <= 18; ++row)
    for (int column = 3; column <= 21; ++column)
      EXPECT_EQ(console.AttrAt(row, column), bright[row][column] ? 0x7F : 0x71) << row << "," << column;
  EXPECT_EQ(console.Text(12, 9, 3), "F11");
  EXPECT_EQ(console.Text(17, 10, 2), "F5");
  EXPECT_EQ(console.screen().colour(), 0x7F) << "the colour stays the label colour";
}

TEST_F(KeyHelp, RemovingItBringsBackTheScreenBeneath) {
  // A copy of the cells, taken before the window is drawn over them.
  const auto before = console.screen().cells();
  editor::ToggleKeyHelp(program);
  // Had the first toggle not opened the window, the second one would not be testing the removal.
  ASSERT_TRUE(program.editor.helpWindowOpen);
  editor::ToggleKeyHelp(program);
  EXPECT_FALSE(program.editor.helpWindowOpen);
  EXPECT_FALSE(kit::WindowOpen(program.kit, editor::kKeyHelpWindowNumber));
  EXPECT_EQ(console.screen().cells(), before);
}

// Removal is asked for with no window open, so there is no screen beneath to put back and the
// cells must stay as they are.
TEST_F(KeyHelp, RemovingAClosedWindowChangesNothing) {
  const auto before = console.screen().cells();
  editor::RemoveKeyHelp(program);
  EXPECT_EQ(console.screen().cells(), before);
  EXPECT_FALSE(program.editor.helpWindowOpen);
}

}  // namespace
}  // namespace tessel::testing
