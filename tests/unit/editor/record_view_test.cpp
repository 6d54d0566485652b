/*
 * Draws the record view on a headless console and reads it back cell by cell, and checks what
 * moving to a record does to the table. A test fills program.table or program.editor directly,
 * calls a drawing function or GoToRecord, then compares characters, attributes, cursor and beeps.
 * Rows and columns count from 1. Several tests first put a different colour, text or cursor state
 * on the screen, so that the expected result can't be something that was there before the call.
 */
#include "tessel/editor/record_view.h"

#include <gtest/gtest.h>

#include "support/program_fixture.h"
#include "tessel/editor/screen_primitives.h"

namespace tessel::editor {
namespace {

using testing::MakeCard;

class RecordViewTest : public testing::ProgramTest {
 protected:
  // A table of `count` cards without loading a file.
  void Cards(int count) {
    // The table must have its slots before the loop writes to them by index. Records count from 1,
    // so record n is records[n].
    store::ReserveRecordTable(program.table);
    for (int i = 1; i <= count; ++i) program.table.records[std::size_t(i)] = MakeCard({"Card " + std::to_string(i)});
    program.table.recordCount = count;
    program.table.currentRecord = 1;
  }
  std::string Text(int row, int column, int length) { return console.Text(row, column, length); }
};

TEST_F(RecordViewTest, BevelBoxHasLightTopLeftAndDarkBottomRight) {
  // The cursor is switched on first, so finding it hidden below shows that BevelBox hid it.
  console.screen().ShowCursor(true);
  // The sizes 2 and 4 are the interior: the frame adds one cell on each side, so the box covers
  // rows 3 to 6 and columns 5 to 10.
  BevelBox(program, 3, 5, 2, 4);
  EXPECT_EQ(Text(3, 5, 6), "┌────╖");
  EXPECT_EQ(Text(4, 5, 6), "│    ║");
  EXPECT_EQ(Text(5, 5, 6), "│    ║");
  EXPECT_EQ(Text(6, 5, 6), "╘════╝");
  struct Expect {
    int row, column;
    uint8_t attr;
  };
  // The two corners where light meets dark are split: the top right one is dark (0x71), the bottom
  // left one is light (0x7F).
  for (const Expect& e : {Expect{3, 5, 0x7F}, {3, 9, 0x7F}, {3, 10, 0x71}, {4, 5, 0x7F}, {4, 6, 0x71}, {4, 10, 0x71},
                          {6, 5, 0x7F}, {6, 6, 0x71}, {6, 10, 0x71}})
    EXPECT_EQ(console.AttrAt(e.row, e.column), e.attr) << e.row << "," << e.column;
  EXPECT_EQ(console.screen().colour(), 0x71);
  EXPECT_FALSE(console.screen().cursorVisible());
  EXPECT_EQ(Text(3, 11, 1), " ") << "nothing drawn beyond the box";
}

TEST_F(RecordViewTest, ShowMessageWritesTheSlotInTheLabelColour) {
  // 0x1E is neither the colour of the message nor the one left behind, so both checks below depend
  // on ShowMessage.
  SetColour(program, 0x1E);
  ShowMessage(program, "Hello");
  EXPECT_EQ(Text(23, 3, 5), "Hello");
  EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
  EXPECT_EQ(console.screen().colour(), 0x71);
}

TEST_F(RecordViewTest, ReportProblemClearsCutsAndBeeps) {
  // 24 characters run past the 19 columns of the slot, which are 3 to 21. The rest, from column
  // 22, must survive the report.
  ShowMessage(program, "XXXXXXXXXXXXXXXXXXXXXXXX");
  ReportProblem(program, "Save: a very long reason indeed");
  EXPECT_EQ(Text(23, 3, 19), "Save: a very long r");
  EXPECT_EQ(Text(23, 22, 3), "XXX") << "only the 19 columns of the slot";
  EXPECT_EQ(console.BeepCount(), 1);
  ASSERT_EQ(console.tones.size(), 1u);
  EXPECT_EQ(console.tones[0], (console::ToneRecord{950, 1.0}));
}

TEST_F(RecordViewTest, GoToRecordRefusesTheRecordAfterTheLimit) {
  Cards(3);
  program.table.maxRecords = 3;
  // Record 4 is one past the end, which would append a record if the limit of 3 were not reached.
  // GoToRecord steps back to record 3 instead, leaves the count alone and draws that card.
  program.table.currentRecord = 4;
  GoToRecord(program);
  EXPECT_EQ(program.table.currentRecord, 3);
  EXPECT_EQ(program.table.recordCount, 3);
  EXPECT_EQ(Text(23, 3, 19), "Max Records Reached");
  EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(Text(8, 28, 6), "Card 3");
}

TEST_F(RecordViewTest, GoToRecordPastTheEndAppendsABlankRecord) {
  Cards(3);
  // The same step past the end as in the limit test, but with room left: the count grows to 4 and
  // the new record is loaded for editing without a beep.
  program.table.currentRecord = 4;
  GoToRecord(program);
  EXPECT_EQ(program.table.recordCount, 4);
  EXPECT_EQ(program.table.records[4], BlankRecord());
  EXPECT_EQ(program.table.editRecord, BlankRecord());
  EXPECT_EQ(Text(10, 28, 35), "           [Blank Record]          ");
  EXPECT_EQ(console.BeepCount(), 0);
  // Two fields of five columns, right aligned: the current record, then the record count.
  EXPECT_EQ(Text(8, 67, 10), "    4    4");
}

TEST_F(RecordViewTest, GoToRecordLoadsBothEditorCopies) {
  Cards(3);
  program.table.currentRecord = 2;
  GoToRecord(program);
  EXPECT_EQ(program.table.editRecord, program.table.records[2]);
  EXPECT_EQ(program.table.undoRecord, program.table.records[2]);
}

TEST_F(RecordViewTest, EmptyTableDrawsOnlyTheCurrentCardAndCounters) {
  Cards(0);
  // A colour of its own over the whole screen tells untouched cells from cells drawn as blanks:
  // (1, 28) must still be 0x31.
  console.screen().Clear(0x31);
  ShowRecord(program);
  EXPECT_EQ(Text(8, 67, 10), "    1    0");
  EXPECT_EQ(Text(1, 28, 35), std::string(35, ' ')) << "no end box";
  EXPECT_EQ(console.AttrAt(1, 28), 0x31);
  EXPECT_EQ(console.CharAt(9, 26), ' ') << "no arrows";
  EXPECT_EQ(Text(16, 28, 35), std::string(35, ' '));
  EXPECT_FALSE(program.view.arrowToggle);
  EXPECT_FALSE(program.view.captionToggle);
}

TEST_F(RecordViewTest, RecordNumbersUpToFourDigitsFitTheirFields) {
  Cards(3);
  // Record 9999 needs an index far beyond the three cards, and 10001 slots also cover the one
  // after it.
  program.table.records.resize(10001, BlankRecord());
  program.table.currentRecord = 9999;
  program.table.recordCount = 9999;
  program.table.editRecord = BlankRecord();
  ShowRecord(program);
  // Four digits leave one blank in front in a field of five, and the three blanks at the end show
  // that nothing spills over.
  EXPECT_EQ(Text(8, 67, 13), " 9999 9999   ");
}

TEST_F(RecordViewTest, CursorEndsHiddenAtTheTopLeft) {
  Cards(2);
  console.screen().ShowCursor(true);
  ShowRecord(program);
  EXPECT_EQ(console.screen().cursorRow(), 1);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
  EXPECT_FALSE(console.screen().cursorVisible());
}

TEST_F(RecordViewTest, RecordBufferIndicatorShowsTheFirst17Characters) {
  program.editor.recordClipboard = {"Abernathy, Clara and family", "1428 Willow Creek Road", "x", "", "Phone"};
  ShowRecordBuffer(program);
  // The arrow in column 8 is dark (0x71) while the characters on both sides of it are light
  // (0x7F).
  EXPECT_EQ(Text(16, 3, 19), "[COPY↓RECORD Alt-O]");
  EXPECT_EQ(console.AttrAt(16, 3), 0x7F);
  EXPECT_EQ(console.AttrAt(16, 8), 0x71);
  EXPECT_EQ(console.AttrAt(16, 9), 0x7F);
  // The name is cut after 17 characters, the last of them a blank, and the dots fill columns 20
  // and 21.
  EXPECT_EQ(Text(17, 3, 19), "Abernathy, Clara ..");
  EXPECT_EQ(Text(18, 3, 19), "1428 Willow Creek..");
  // The dots follow the text directly and are added to short lines too, so they do not mean that
  // something was cut.
  EXPECT_EQ(Text(19, 3, 3), "x..");
  EXPECT_EQ(Text(21, 3, 7), "Phone..");
  EXPECT_EQ(console.AttrAt(17, 3), 0x71);
  EXPECT_EQ(console.screen().colour(), 0x7F);
}

TEST_F(RecordViewTest, MarkedLineIndicatorUsesTheEditColour) {
  program.editor.markedLine = "555-0142 ask for the manager";
  ShowMarkedLine(program);
  // The marked line takes the same 19 columns of row 23 that ShowMessage writes to, with the same
  // cut at 17 characters plus dots.
  EXPECT_EQ(Text(23, 3, 19), "555-0142 ask for ..");
  EXPECT_EQ(console.AttrAt(23, 3), 0x1E);
  EXPECT_EQ(Text(22, 3, 19), "[COPY↓FIELD  Alt-C]");
  EXPECT_EQ(console.AttrAt(22, 8), 0x71);
  EXPECT_EQ(console.AttrAt(22, 21), 0x7F);
}

TEST_F(RecordViewTest, HideMemoWindowRestoresTheTitleScreenBeneath) {
  Cards(1);
  bool shown = false;
  ShowTitleScreen(program, shown);
  // The cell has to be saved after the title screen is drawn and before the memo window covers it.
  // It is compared later as a whole, character and attribute.
  const console::Cell titleEdge = console.screen().At(10, 18);
  DrawMemoWindow(program);
  EXPECT_EQ(Text(8, 2, 1), "┌");
  HideMemoWindow(program);
  EXPECT_EQ(console.screen().At(10, 18), titleEdge);
  EXPECT_EQ(Text(10, 18, 6), "│     ");
  EXPECT_EQ(console.AttrAt(10, 19), 0x7F);
  EXPECT_EQ(Text(13, 2, 16), std::string(16, ' '));
  EXPECT_EQ(console.AttrAt(13, 2), 0x3B);
  EXPECT_EQ(Text(7, 17, 1), "█") << "the crescent is back";
  EXPECT_EQ(console.AttrAt(7, 17), 0x31);
  EXPECT_EQ(Text(14, 74, 5), "MENU ");
  EXPECT_EQ(console.AttrAt(14, 74), 0x71);
}

TEST_F(RecordViewTest, MemoLinesShowWhenTheMemoWindowIsVisible) {
  Cards(1);
  program.table.records[1] = MakeCard({"Ada", "", "", "", "", "first memo", "", "", "last memo"});
  program.editor.memoVisible = true;
  DrawMemoWindow(program);
  GoToRecord(program);
  EXPECT_EQ(Text(9, 3, 20), "first memo          ");
  EXPECT_EQ(Text(12, 3, 9), "last memo");
  EXPECT_EQ(program.editor.cursorColumn, 1);
}

TEST_F(RecordViewTest, RedrawWithTheMemoWindowClosesTheKeyHelpWindow) {
  Cards(1);
  int window = 2;
  kit::MakeWindow(program.kit, 30, 3, 60, 10, 1, 0x1F, "", window);
  // MakeWindow takes the number by reference and may change it, so the test makes sure the window
  // really is number 2 before it expects that one to close.
  ASSERT_EQ(window, 2);
  program.editor.helpWindowOpen = true;
  program.editor.memoVisible = true;
  ShowRecord(program);
  EXPECT_FALSE(program.editor.helpWindowOpen);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 2));
}

TEST_F(RecordViewTest, TitleScreenIsDrawnOnlyWhileItsFlagIsClear) {
  bool shown = false;
  ShowTitleScreen(program, shown);
  EXPECT_TRUE(shown);
  EXPECT_EQ(console.AttrAt(25, 80), 0x31);
  EXPECT_EQ(Text(3, 18, 1), "┌");
  EXPECT_EQ(Text(23, 77, 1), "╝");
  // The Z marks a cell that the first call painted. A second drawing would wipe it out, so its
  // survival shows that the set flag stopped the call.
  console.screen().PutChar(25, 80, 'Z', 0x07);
  ShowTitleScreen(program, shown);
  EXPECT_EQ(console.CharAt(25, 80), 'Z');
}

}  // namespace
}  // namespace tessel::editor
