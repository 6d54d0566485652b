// The user edits the four memo lines in the memo window beside the card,
// and shows or hides the window.
#include <gtest/gtest.h>

#include <array>

#include "editor_fixture.h"

namespace tessel::testing {
namespace {

class Memo : public RecordEditorTest {
 protected:
  void SetUp() override {
    Cards({MakeCard({"Ada", "L2", "L3", "L4", "L5", "m1", "m2", "m3", "m4"}),
           MakeCard({"Bob", "", "", "", "", "bob memo"})});
  }
  std::array<std::string, 4> StoredMemo(int record) {
    return {Stored(record, 6), Stored(record, 7), Stored(record, 8), Stored(record, 9)};
  }
  // The corners in rows 8 and 13 enclose the four memo lines in rows 9-12.
  bool MemoWindowShown() { return ShownUtf8(8, 2, 1) == "┌" && ShownUtf8(13, 2, 1) == "╘"; }
};

TEST_F(Memo, LeftAtColumnOneEntersMemoEditing) {
  // No Esc follows, so the checks see the window in the middle of editing.
  Edit({Left, 'x'});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(MemoWindowShown());
  EXPECT_FALSE(program.editor.memoVisible) << "drawn for editing only";
  EXPECT_EQ(ShownUtf8(14, 74, 4), "EDIT");
  EXPECT_EQ(ShownUtf8(9, 3, 20), "x1                  ");
  EXPECT_EQ(console.AttrAt(9, 3), 0x1E);
  EXPECT_EQ(ShownUtf8(10, 3, 2), "m2");
}

TEST_F(Memo, LeftAtMemoColumnOneLeavesAndHidesTheWindow) {
  // After x the cursor is on column 2: the first Left returns it to column 1 and the second one
  // leaves the memo.
  Edit({Left, 'x', Left, Left, 'y', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 6), "x1");
  EXPECT_EQ(Stored(1, 1), "yda") << "back on the record line at column 1";
  EXPECT_FALSE(MemoWindowShown());
  EXPECT_EQ(ShownUtf8(14, 74, 4), "EDIT") << "after Esc";
}

TEST_F(Memo, LeavingMemoEditingShowsTheEditorKeysAgain) {
  Edit({AltM, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ShownUtf8(14, 74, 5), "MENU ");
  EXPECT_EQ(ShownUtf8(15, 69, 9), "[F5]∙NOTE");
  EXPECT_EQ(ShownUtf8(9, 3, 1), " ") << "the memo window is gone";
}

// The record line where F11 is pressed and the memo line, counted from 1, where editing should
// begin.
struct StartCase {
  int recordLine;
  int memoLine;
};

class MemoStart : public Memo, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MemoStart, BeginsBesideTheRecordLine) {
  Edit({});
  for (int n = 1; n < GetParam().recordLine; ++n) Keys({Down});
  // The star overwrites the first character of the memo line reached; the two Escs then leave the
  // memo and the editor.
  Keys({F11, '*', Esc, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  std::array<std::string, 4> expected{"m1", "m2", "m3", "m4"};
  expected[std::size_t(GetParam().memoLine - 1)][0] = '*';
  EXPECT_EQ(StoredMemo(1), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MemoStart,
                         ::testing::Values(StartCase{1, 1}, StartCase{2, 1}, StartCase{3, 2}, StartCase{4, 3},
                                           StartCase{5, 4}));

TEST_F(Memo, RightPastColumnTwentyEndsMemoEditingAsEsc) {
  Edit({AltM, End});
  for (int i = 0; i < 17; ++i) Keys({Right});  // from column 3 to 20
  // This further Right is the one that leaves the memo, so r overwrites the A of "Ada" instead of
  // memo text.
  Keys({Right, 'r', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "rda") << "the key after it went to the record line";
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(Memo, EnterAndDownCycleThroughTheFourLinesUpStopsAtTheFirst) {
  // Enter goes to column 1 and Down keeps the column: a gives "a1", b gives "b2", c lands on
  // column 2 as "mc", and d gives "d4".
  Edit({AltM, 'a', Enter, 'b', Down, 'c', Enter, 'd', Enter, 'e', Up, Up, Up, Up, 'f', Esc, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // Down kept column 2 on memo 3; after memo 4 editing went back to the
  // start line, where Up stays and 'f' follows 'e'.
  EXPECT_EQ(StoredMemo(1), (std::array<std::string, 4>{"ef", "b2", "mc", "d4"}));
}

TEST_F(Memo, AltInsAndAltDelMoveTheMemoLines) {
  Edit({AltM, Down, AltIns, Esc, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // The insert pushes m4 out, and L5 just before the memo block stays as it was.
  EXPECT_EQ(StoredMemo(1), (std::array<std::string, 4>{"m1", "", "m2", "m3"}));
  EXPECT_EQ(Stored(1, 5), "L5");
}

TEST_F(Memo, AltDelOnTheLastMemoLineBlanksIt) {
  Edit({AltM, Down, Down, Down, AltDel, Esc, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(StoredMemo(1), (std::array<std::string, 4>{"m1", "m2", "m3", ""}));
}

TEST_F(Memo, AltUAndAltORestartOnTheFirstMemoLine) {
  Edit({AltM, Down, 'z', AltU, 'u', Esc, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(StoredMemo(1), (std::array<std::string, 4>{"u1", "m2", "m3", "m4"}));
}

TEST_F(Memo, AltBInTheMemoFillsTheRecordBuffer) {
  Edit({AltM, AltB, Esc, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // Memo lines are buffered at their full width of 20 characters, trailing blanks included.
  EXPECT_EQ(program.editor.recordClipboard[0], "m1" + std::string(18, ' '));
  EXPECT_EQ(program.editor.recordClipboard[3], "m4" + std::string(18, ' '));
  EXPECT_EQ(program.editor.recordClipboard[4], std::string(20, ' '));
  EXPECT_EQ(ShownUtf8(16, 3, 19), "[COPY↓RECORD Alt-O]");
}

TEST_F(Memo, PgDnLeavesMemoEditingAndKeepsTheWindow) {
  Edit({AltM, 'q', PgDn});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 2);
  // Alt+V was never pressed: leaving by PgDn is what turns the window on, unlike leaving by Esc.
  EXPECT_TRUE(program.editor.memoVisible);
  EXPECT_EQ(ShownUtf8(9, 3, 8), "bob memo") << "the window shows the new record's memo";
  EXPECT_EQ(Stored(1, 6), "q1");
  EXPECT_EQ(ShownUtf8(14, 74, 5), "MENU ");
}

TEST_F(Memo, AltVShowsAndHidesTheMemoWindow) {
  Edit({AltV});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(program.editor.memoVisible);
  EXPECT_TRUE(MemoWindowShown());
  EXPECT_EQ(ShownUtf8(12, 3, 2), "m4");
  // A memo line that is only shown has this attribute; the one being edited has 0x1E.
  EXPECT_EQ(console.AttrAt(12, 3), 0x71);
  EXPECT_EQ(console.screen().cursorRow(), 8) << "editing goes on on the same line";
}

TEST_F(Memo, AltVTwiceHidesTheWindowAgain) {
  Edit({AltV, AltV});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(program.editor.memoVisible);
  EXPECT_FALSE(MemoWindowShown());
  EXPECT_EQ(ShownUtf8(9, 3, 2), "  ");
}

TEST_F(Memo, TheShownMemoWindowFollowsThePaging) {
  Edit({AltV, PgDn});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ShownUtf8(9, 3, 8), "bob memo");
}

TEST_F(Memo, EditingAShownMemoKeepsItShownAfterwards) {
  // The window was already on before Alt+M, so Esc takes away the editing colour but not the
  // window.
  Edit({AltV, AltM, 'k', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(MemoWindowShown());
  EXPECT_EQ(ShownUtf8(9, 3, 2), "k1");
  EXPECT_EQ(console.AttrAt(9, 3), 0x71);
}

TEST_F(Memo, KeysTheMemoEditorDoesNotListDoNothingThere) {
  // Had Ctrl+End, Alt+V or F1 acted, the record, the help flag or the place of the x would differ.
  Edit({AltM, CtrlEnd, AltV, F1, 'x', Esc, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 1);
  EXPECT_FALSE(program.editor.helpWindowOpen);
  EXPECT_EQ(Stored(1, 6), "x1");
}

}  // namespace
}  // namespace tessel::testing
