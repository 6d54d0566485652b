// The user types on a card: the cursor moves between the lines and records
// like a typewriter in a card box, and what was typed is in the table when
// the editor is left.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace tessel::testing {
namespace {

class Typing : public RecordEditorTest {
 protected:
  void SetUp() override { NumberedCards(3); }
};

TEST_F(Typing, EnterGoesToColumnOneDownAndUpKeepTheColumn) {
  Edit({});
  Text("abc");
  Keys({Down});
  Text("X");
  Keys({Enter});
  Text("Y");
  Keys({Up});
  Text("Z");
  Keys({Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "abcd 1");
  EXPECT_EQ(Stored(1, 2), "SZrXet 1") << "Down kept column 4, Up kept column 2";
  EXPECT_EQ(Stored(1, 3), "Y") << "Enter started line 3 at column 1";
}

TEST_F(Typing, TheEditorShowsItsKeysInTheStatusPanelAndTheColumn) {
  // Tab goes from column 1 to column 5. Text column 1 is screen column 28, so the cursor stands on
  // 28 + 4 = 32.
  Edit({Tab});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ShownUtf8(14, 74, 4), "MENU");
  EXPECT_EQ(ShownUtf8(15, 69, 9), "[F5]∙NOTE");
  EXPECT_EQ(ShownUtf8(8, 77, 3), "  5");
  // The edit colour covers the full 35 columns of the line, not just its text; the line below
  // keeps the normal 0x71.
  for (int c = 28; c <= 62; ++c) EXPECT_EQ(console.AttrAt(8, c), 0x1E) << "the edited line, column " << c;
  EXPECT_EQ(console.AttrAt(9, 28), 0x71);
  EXPECT_TRUE(console.screen().cursorVisible());
  EXPECT_EQ(console.screen().cursorRow(), 8);
  EXPECT_EQ(console.screen().cursorColumn(), 32);
}

TEST_F(Typing, LeavingRestoresTheStatusPanelAndStoresTheRecord) {
  Edit({'Q', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "Qard 1");
  EXPECT_EQ(ShownUtf8(14, 74, 4), "EDIT");
  EXPECT_EQ(ShownUtf8(15, 69, 9), "[F1]∙HELP");
  EXPECT_EQ(console.AttrAt(15, 74), 0x7F);
}

TEST_F(Typing, EditsStayInTheEditorUntilItLeavesTheRecord) {
  // With no Esc the script ends while the editor is still running, so the screen and the table can
  // be compared before the record is stored.
  Edit({'Q'});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "Card 1") << "the table is changed only when the record is left";
  EXPECT_EQ(Shown(1), "Qard 1");
}

TEST_F(Typing, DownFromLineFiveGoesToTheNextRecord) {
  Edit({Down, Down, Down, Down, Down});
  Text("n");
  Keys({Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 2);
  EXPECT_EQ(Stored(2, 1), "nard 2");
  EXPECT_EQ(console.tones.front(), (console::ToneRecord{90, 0.25})) << "the paging click";
}

TEST_F(Typing, OtherKeysAfterLineFiveStayOnTheRecord) {
  // Alt+D goes on to the next line like Enter, but from line 5 to line 1
  // of the same record.
  console.today = {2026, 12, 22, 2};
  Edit({Down, Down, Down, Down, AltD});
  Text("n");
  Keys({Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 1);
  EXPECT_EQ(Stored(1, 5), "26-12-22");
  EXPECT_EQ(Stored(1, 1), "nard 1");
}

TEST_F(Typing, UpFromLineOneGoesToLineFiveOfThePreviousRecord) {
  Edit({PgDn, Up});
  Text("p");
  Keys({Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 1);
  EXPECT_EQ(Stored(1, 5), "p");
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(Typing, UpOnLineOneOfTheFirstRecordBeeps) {
  Edit({Up});
  // The u replaces the C of "Card 1", so the refused Up moved neither line nor column.
  Text("u");
  Keys({Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(Stored(1, 1), "uard 1");
}

TEST_F(Typing, RightAtTheLastColumnStaysThereWithABeep) {
  // End puts the cursor behind "Card 1", on column 7. 28 presses of Right reach column 35 and the
  // 29th beeps. Then x and y are both typed on column 35, so y replaces x and each beeps once
  // more.
  Edit({End});
  for (int i = 0; i < 29; ++i) Keys({Right});
  Text("xy");
  Keys({Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "Card 1" + std::string(28, ' ') + "y");
  EXPECT_EQ(console.BeepCount(), 3) << "Right past the end, then each character typed in the last column";
}

TEST_F(Typing, BackspaceAtColumnOneBeepsAndStays) {
  Edit({Backspace});
  Text("b");
  Keys({Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(Stored(1, 1), "bard 1");
}

TEST_F(Typing, InsertModeStaysOnAcrossEditorUses) {
  // The first Esc stores "XCard 1" and returns to the menu, the second enters the editor again.
  // The Y then goes in before the X without another Ins, because the mode is held outside a single
  // editor run.
  Edit({Ins, 'X', Esc, Esc, 'Y', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(program.editor.insertMode);
  EXPECT_EQ(Stored(1, 1), "YXCard 1");
}

TEST_F(Typing, F12TypesTheCharacterItPickedUp) {
  // The first F12 picks up the C on column 1 and moves on; the next two put it over the a and the
  // r.
  Edit({F12, F12, F12});
  Keys({Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "CCCd 1");
  EXPECT_EQ(program.editor.charStore, 'C');
}

TEST_F(Typing, BoxDrawingKeysTypeFrames) {
  Edit({F2, F3, F9, Enter, -105, -106, -107});
  Keys({Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ShownUtf8(8, 28, 7), "╔═╗d 1 ");
  EXPECT_EQ(ShownUtf8(9, 28, 6), "┌─┐eet");
}

}  // namespace
}  // namespace tessel::testing
