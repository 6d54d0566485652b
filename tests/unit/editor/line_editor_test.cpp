// The shared line editor on its own: a field, a start column and mode, the
// keys, and what comes back (text, column, exit code, the key that ended).
#include "tessel/editor/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "unit/editor/line_editor_fixture.h"

namespace tessel::testing {
namespace {

using namespace console::key;

// Twenty-six letters and nine digits make 35 characters, just the width of the field, so in insert
// mode each new character must push one out at the right end.
const std::string k35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789";

// One row of the table, filled by position. The last three members have defaults, so a row may
// stop after keyOut. A row ending in 0, 10, true sets beeps to 0, exitIn to 10 and memo to true;
// to give memo, a row has to spell out the two before it.
struct KeyCase {
  const char* name;
  std::string text;
  int column;
  bool insert;
  std::vector<int> keys;
  std::string textOut;
  // Columns count from 1. A result may lie outside the field: 0 after Enter or after Backspace in
  // column 1, and 36 after going right from column 35.
  int columnOut;
  int exitOut;
  // kStop here means that none of the row's own keys ended the edit. With any other value, the
  // edit ended on that key.
  int keyOut;
  int beeps = 0;
  // The exit code handed in matters when Right moves from column 20 to 21. With memo set and 10
  // handed in, the edit ends as Esc; with memo and 0 it ends as Right; with 10 but no memo it goes
  // on, and the 10 comes back unchanged.
  int exitIn = 0;
  bool memo = false;
};

class LineEditorKeys : public LineEditorTest, public ::testing::WithParamInterface<KeyCase> {};

// The tone count is compared in each row, so a row that leaves beeps at its default also states
// that the edit is silent.
TEST_P(LineEditorKeys, GiveFieldColumnExitCodeAndKey) {
  const KeyCase& c = GetParam();
  const Outcome out = Edit(c.text, c.column, c.insert, c.keys, c.exitIn, c.memo);
  EXPECT_EQ(out.text, c.textOut);
  EXPECT_EQ(out.column, c.columnOut);
  EXPECT_EQ(out.exitCode, c.exitOut);
  EXPECT_EQ(out.key, c.keyOut);
  EXPECT_EQ(console.BeepCount(), c.beeps);
}

// The rows read k35 while this array is being built, so k35 has to stay above it: objects in one
// source file are initialised from top to bottom. As an example, TabInsertLosesTheLastFive puts
// five blanks before the full 35 characters, keeps the first 30 of them and leaves the cursor in
// column 1.
const KeyCase kKeyCases[] = {
    // Typing
    {"TypeOverwrites", "abc", 2, false, {'X'}, "aXc", 3, 0, kStop},
    {"TypeInserts", "abc", 2, true, {'X'}, "aXbc", 3, 0, kStop},
    {"TypeAtLastColumnEndsBeyondTheField", "abc", 35, false, {'x'}, "abc" + std::string(31, ' ') + "x", 36, 0, 'x'},
    {"InsertPushesTheLastCharacterOut", k35, 1, true, {'x'}, "x" + k35.substr(0, 34), 2, 0, kStop},
    {"InsertAtLastColumnReplacesIt", k35, 35, true, {'x'}, k35.substr(0, 34) + "x", 36, 0, 'x'},
    // Backspace and Del
    {"BackspaceAtColumnOneEndsWithColumnZero", "abc", 1, false, {Backspace}, "abc", 0, 0, Backspace},
    {"BackspaceOverwriteBlanks", "abcd", 3, false, {Backspace}, "a cd", 2, 0, kStop},
    {"BackspaceInsertDeletes", "abcd", 3, true, {Backspace}, "acd", 2, 0, kStop},
    {"DelShiftsTheRestLeft", "abcd", 2, false, {Del}, "acd", 2, 0, kStop},
    // Tab in overwrite mode: 1 -> 5 -> 10 ... 35, then column 4 and the end
    {"TabFromColumnOne", "", 1, false, {Tab}, "", 5, 0, kStop},
    {"TabFromFive", "", 5, false, {Tab}, "", 10, 0, kStop},
    {"TabToThirtyFive", "", 1, false, {Tab, Tab, Tab, Tab, Tab, Tab, Tab}, "", 35, 0, kStop},
    {"TabStopsAtTheLastColumn", "", 33, false, {Tab}, "", 35, 0, kStop},
    {"TabAtLastColumnGoesToFourAndEnds", "", 35, false, {Tab}, "", 4, 0, Tab},
    {"TabInsertAddsFiveBlanks", "abcdef", 3, true, {Tab}, "ab     cdef", 3, 0, kStop},
    {"TabInsertLosesTheLastFive", k35, 1, true, {Tab}, "     " + k35.substr(0, 30), 1, 0, kStop},
    {"TabInsertAtLastColumnEnds", "abc", 35, true, {Tab}, "abc", 4, 0, Tab},
    // Shift+Tab
    {"ShiftTabMovesFiveLeft", "", 12, false, {ShiftTab}, "", 7, 0, kStop},
    {"ShiftTabFromSixGoesToOne", "", 6, false, {ShiftTab}, "", 1, 0, kStop},
    {"ShiftTabBelowSixGoesToOne", "", 4, false, {ShiftTab}, "", 1, 0, kStop},
    // Home and End
    {"HomeGoesToColumnOne", "abc", 9, false, {Home}, "abc", 1, 0, kStop},
    {"EndOnABlankField", "", 9, false, {End}, "", 1, 0, kStop},
    {"EndAfterTheLastCharacter", "ab d", 1, false, {End}, "ab d", 5, 0, kStop},
    {"EndOnAFullField", k35, 1, false, {End}, k35, 35, 0, kStop},
    // Blanking
    {"CtrlYBlanksTheField", "abcdef", 4, false, {CtrlY}, "", 1, 0, kStop},
    {"AltKBlanksToTheEnd", "abcdef", 3, false, {AltK}, "ab", 3, 0, kStop},
    // Box-drawing keys
    {"F2DoubleCorner", "", 1, false, {F2, F3, F9}, "╔═╗"_cp, 4, 0, kStop},
    {"F6ToF10", "", 1, false, {F6, F7, F8, F10}, "║╚╝▒"_cp, 5, 0, kStop},
    {"AltF2ToAltF10", "", 1, false, {-105, -106, -107, -108, -109, -110, -111, -112, AltF10},
     "┌─┐│└┘╖╘█"_cp, 10, 0, kStop},
    // The character store
    {"F12CopiesTheCharacterUnderTheCursor", "abc", 2, false, {F12, F12}, "abb", 4, 0, kStop},
    {"F12InInsertModeRepeatsIt", "abc", 2, true, {F12}, "abbc", 3, 0, kStop},
    {"AltF12LetsF12PickUpAgain", "abc", 1, false, {F12, AltF12, F12}, "abc", 3, 0, kStop},
    // Moving
    {"LeftMovesOneColumn", "", 5, false, {Left}, "", 4, 0, kStop},
    {"LeftAtColumnOneEndsAsAltM", "abc", 1, false, {Left}, "abc", 1, 0, AltM},
    {"RightMovesOneColumn", "", 5, false, {Right}, "", 6, 0, kStop},
    {"RightAtLastColumnEndsBeyondIt", "", 35, false, {Right}, "", 36, 0, Right},
    {"RightPastTwentyOfAMemoEndsAsEsc", "", 20, false, {Right}, "", 21, 10, Esc, 0, 10, true},
    {"RightPastTwentyWithoutTheMemoCode", "", 20, false, {Right}, "", 21, 0, Right, 0, 0, true},
    {"RightPastTwentyOfARecordLineGoesOn", "", 20, false, {Right}, "", 21, 10, kStop, 0, 10},
    // Keys that end with an exit code
    {"UpEnds", "", 7, false, {Up}, "", 7, 4, Up},
    {"DownEnds", "", 7, false, {Down}, "", 7, 3, Down},
    {"EnterEndsWithColumnZero", "abc", 7, false, {Enter}, "abc", 0, 0, Enter},
    {"EscEnds", "", 7, false, {Esc}, "", 7, 10, Esc},
    {"F5Ends", "", 7, false, {F5}, "", 7, 0, F5},
    {"AltNEnds", "", 7, false, {AltN}, "", 7, 0, AltN},
    {"OtherKeysEnd", "", 7, false, {AltB}, "", 7, 0, AltB},
    // A column outside the field on entry is brought back with the tone
    {"ColumnBeyondTheFieldOnEntry", "abc", 40, false, {}, "abc", 35, 0, kStop, 1},
    {"ColumnBelowTheFieldOnEntry", "abc", -3, false, {}, "abc", 1, 0, kStop, 1},
};

// The row's name becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, so a new row needs a unique name without blanks.
INSTANTIATE_TEST_SUITE_P(Table, LineEditorKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The screen cursor stands 6 cells right of the field's left edge, which is column 7 when counting
// from 1. The silence matters too: a column such as -3 is corrected with a tone, while 0 is a
// request to use the cursor.
TEST_F(LineEditorTest, ColumnZeroIsTakenFromTheScreenCursor) {
  const Outcome out = Edit("abc", 0, false, {}, 0, false, kRecordLeft + 6);
  EXPECT_EQ(out.column, 7);
  EXPECT_EQ(console.BeepCount(), 0);
}

// Leaving the field by Backspace is silent. The tone belongs to the second call, which receives
// column 0 and brings it back to 1.
TEST_F(LineEditorTest, BackspaceAtColumnOneBeepsWhenEditingGoesOn) {
  Outcome out = Edit("abc", 1, false, {Backspace});
  ASSERT_EQ(out.column, 0);
  EXPECT_EQ(console.BeepCount(), 0);
  // The record editor calls again with the column it got back.
  std::string carry;
  // Backspace ended the first call, so keys scripted after it may still be queued. They are
  // dropped so that the second call reads only the key pushed here.
  console.script.clear();
  console.Push(console::Key::Code(kStop));
  out.Edit(program, carry, kRecordLeft, kRecordRight);
  EXPECT_EQ(out.column, 1);
  EXPECT_EQ(console.BeepCount(), 1);
}

// The first call ends in column 36, one past the field. The second brings that back to 35 with the
// single tone, so the b lands on the a: 34 blanks, then b.
TEST_F(LineEditorTest, TypingInTheLastColumnKeepsReplacingItWithABeep) {
  Outcome out = Edit("", 35, false, {'a'});
  std::string carry;
  console.script.clear();
  console.Type("b");
  console.Push(console::Key::Code(kStop));
  out.Edit(program, carry, kRecordLeft, kRecordRight);
  EXPECT_EQ(out.text, std::string(34, ' ') + "b");
  EXPECT_EQ(console.BeepCount(), 1);
}

// The colour is set before the edit because the field takes the one current at the call. X
// replaces the third character and moves the cursor on, hence the 4 in the panel.
TEST_F(LineEditorTest, FieldIsDrawnInTheCallersColourAndTheColumnInThePanel) {
  console.screen().SetColour(0x1E);
  Edit("Hello", 3, false, {'X'});
  EXPECT_EQ(console.Text(kRecordRow, kRecordLeft, 5), "HeXlo");
  // The loop runs through the last column, so the blank cells after the five letters must carry
  // the colour as well.
  for (int c = kRecordLeft; c <= kRecordRight; ++c) EXPECT_EQ(console.AttrAt(kRecordRow, c), 0x1E) << c;
  EXPECT_EQ(console.Text(8, 77, 3), "  4");
  EXPECT_EQ(console.AttrAt(8, 77), 0x71);
  EXPECT_EQ(console.AttrAt(kRecordRow, kRecordRight + 1), 0x07) << "nothing beyond the field";
}

TEST_F(LineEditorTest, CodeZeroCharactersComeBackAsBlanks) {
  // The length 3 has to be given. Built from the literal alone, the string would end at the zero
  // code and hold just the a.
  const Outcome out = Edit(std::string("a\0b", 3), 1, false, {});
  EXPECT_EQ(out.text, "a b");
}

// The expected insert shape starts at half the bottom line, rounded down (7 gives 3, 12 gives 6),
// and the overwrite shape one line above the bottom.
TEST_F(LineEditorTest, CursorShapesComeFromTheBottomLine) {
  EXPECT_EQ(editor::InsertCursor(7), (console::CursorShape{3, 7}));
  EXPECT_EQ(editor::OverwriteCursor(7), (console::CursorShape{6, 7}));
  EXPECT_EQ(editor::InsertCursor(12), (console::CursorShape{6, 12}));
  EXPECT_EQ(editor::OverwriteCursor(12), (console::CursorShape{11, 12}));
}

// Mode and shape part ways at the end: insertMode is still set after the edit, while the cursor on
// the screen is back to the overwrite shape.
TEST_F(LineEditorTest, InsTogglesTheModeAndTheShapeAndExitRestoresOverwrite) {
  for (int bottom : {7, 12}) {
    SCOPED_TRACE(bottom);
    // Both rounds share one console, so the waits of the first must go or the count of three would
    // fail in the second.
    console.waits.clear();
    program.view.cursorBottomLine = bottom;
    const Outcome out = Edit("abc", 2, false, {Ins, 'X'});
    EXPECT_TRUE(program.editor.insertMode);
    EXPECT_EQ(out.text, "aXbc");
    // One wait comes before Ins, one before X and one before the key that ends the edit. The
    // indexes below depend on this count, so it is an ASSERT.
    ASSERT_EQ(console.waits.size(), 3u);
    EXPECT_EQ(console.waits[0].shape, editor::OverwriteCursor(bottom));
    EXPECT_EQ(console.waits[1].shape, editor::InsertCursor(bottom));
    EXPECT_EQ(console.screen().cursorShape(), editor::OverwriteCursor(bottom));
  }
}

TEST_F(LineEditorTest, TheCursorWaitsShownInTheField) {
  Edit("", 1, false, {Tab, Right});
  ASSERT_EQ(console.waits.size(), 3u);
  // Tab goes from column 1 to 5 and Right on to 6, which are offsets 0, 4 and 5 from the left
  // edge.
  const int expected[] = {kRecordLeft, kRecordLeft + 4, kRecordLeft + 5};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(console.waits[i].visible);
    EXPECT_EQ(console.waits[i].row, kRecordRow);
    EXPECT_EQ(console.waits[i].column, expected[i]);
  }
}

TEST_F(LineEditorTest, F4SoundsTheFallingTonesAndCapturesTheRecord) {
  // Records count from 1, so the only card sits at index 1 and currentRecord names it.
  program.table.records[1] = BlankRecord();
  program.table.records[1].SetLine(1, "Captured");
  program.table.recordCount = 1;
  program.table.currentRecord = 1;
  const Outcome out = Edit("", 5, false, {F4});
  EXPECT_EQ(out.key, F4);
  std::vector<console::ToneRecord> falling;
  // From 5000 down to 1000 in steps of 500 gives nine tones, the same nine taken from the
  // console's list below. A change to this range has to change that 9 as well.
  for (int hz = 5000; hz >= 1000; hz -= 500) falling.push_back({hz, 0.1});
  // Further tones may follow the falling ones, but fewer would make the range below run past the
  // end of the list, so the test stops here in that case.
  ASSERT_GE(console.tones.size(), falling.size());
  EXPECT_EQ(std::vector<console::ToneRecord>(console.tones.begin(), console.tones.begin() + 9), falling);
  EXPECT_EQ(console.Text(23, 3, 19), " F4/Record Capture ");
  const std::vector<CardRecord> captured = ParseCardFile(ReadFileBytes("Capture.tsl"));
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(captured[0].Line(1).substr(0, 8), "Captured");
}

}  // namespace
}  // namespace tessel::testing
