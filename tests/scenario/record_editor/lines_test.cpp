// The user rearranges a card's lines: inserting and deleting lines, copying
// one line or the whole card through the two buffers, and undoing the
// edits of the card.
#include <gtest/gtest.h>

#include <array>

#include "editor_fixture.h"

namespace tessel::testing {
namespace {

// Checks line moves, the two copy buffers and undo on a card whose nine lines all hold different
// text, so a line that moved or vanished shows by its content. Tests that read the table end their
// script with Esc, which leaves the editor with the card stored; tests that read the card on
// screen or the edit record mostly stop while editing is still going on. Typed letters overwrite,
// so where a letter lands also tells the cursor's line and column.
class Lines : public RecordEditorTest {
 protected:
  void SetUp() override {
    Cards({MakeCard({"L1", "L2", "L3", "L4", "L5", "memo one", "memo two", "memo three", "memo four"}),
           MakeCard({"Second"})});
  }
  std::array<std::string, 5> StoredLines() {
    return {Stored(1, 1), Stored(1, 2), Stored(1, 3), Stored(1, 4), Stored(1, 5)};
  }
  // Esc from the main menu, Down to `line`, then the keys and Esc.
  void OnLine(int line, std::initializer_list<int> keys) {
    Edit({});
    for (int n = 1; n < line; ++n) Keys({Down});
    Keys(keys);
    Keys({Esc});
  }
};

// One key pressed on one line, and the five card lines expected in the table afterwards, trailing
// blanks trimmed.
struct LineCase {
  const char* name;
  int line;
  int key;
  std::array<std::string, 5> lines;
};

class LineInsertDelete : public Lines, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineInsertDelete, MovesTheLinesOfTheCard) {
  const LineCase& c = GetParam();
  OnLine(c.line, {c.key});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(StoredLines(), c.lines);
  EXPECT_EQ(Stored(1, 6), "memo one") << "memo lines are not touched";
}

const LineCase kLineCases[] = {
    {"InsertOnLineOne", 1, AltIns, {"", "L1", "L2", "L3", "L4"}},
    {"InsertOnLineThree", 3, AltIns, {"L1", "L2", "", "L3", "L4"}},
    {"InsertOnLineFiveBlanksIt", 5, AltIns, {"L1", "L2", "L3", "L4", ""}},
    {"DeleteOnLineOne", 1, AltDel, {"L2", "L3", "L4", "L5", ""}},
    {"DeleteOnLineFour", 4, AltDel, {"L1", "L2", "L3", "L5", ""}},
    {"DeleteOnLineFiveBlanksIt", 5, AltDel, {"L1", "L2", "L3", "L4", ""}},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, LineInsertDelete, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lines, InsertAndDeleteRedrawTheCardAndStayOnTheLine) {
  Edit({Down, AltIns, 'n', AltDel});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Shown(2), "L2") << "Alt+Del removed the typed line again";
  EXPECT_EQ(Shown(5), "");
  EXPECT_EQ(ShownUtf8(8, 77, 3), "  1") << "Alt+Del puts the cursor on column 1";
  EXPECT_EQ(console.screen().cursorRow(), 9);
}

TEST_F(Lines, AltLMarksALineAndAltCPastesIt) {
  OnLine(1, {AltL, Down, Down, AltC});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 3), "L1");
  EXPECT_EQ(Stored(1, 1), "L1");
  EXPECT_TRUE(program.editor.lineMarked);
  EXPECT_EQ(ShownUtf8(22, 3, 19), "[COPY↓FIELD  Alt-C]");
  // The preview shows 17 columns of the marked line followed by two dots.
  EXPECT_EQ(ShownUtf8(23, 3, 19), "L1               ..");
  EXPECT_EQ(console.AttrAt(23, 3), 0x1E);
}

TEST_F(Lines, AltCStaysOnTheLine) {
  OnLine(1, {AltL, Down, AltC, 'x'});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 2), "x1") << "typing went on in the pasted line at the cursor's column";
}

TEST_F(Lines, AltCBeforeAnyMarkKeepsTheLineAndBeeps) {
  OnLine(2, {AltC});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 2), "L2");
  EXPECT_EQ(console.BeepCount(), 1);
}

TEST_F(Lines, AltBBuffersTheCardAndAltOPastesItOnAnother) {
  // X overwrites the L of L2 before the card is buffered, and the buffer has to outlast the paging
  // to reach the second card.
  OnLine(2, {'X', AltB, PgDn, AltO});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(2, 1), "L1");
  EXPECT_EQ(Stored(2, 2), "X2") << "the line being edited is buffered as it stands";
  EXPECT_EQ(Stored(2, 5), "L5");
  EXPECT_TRUE(program.editor.recordBuffered);
  EXPECT_EQ(ShownUtf8(16, 3, 19), "[COPY↓RECORD Alt-O]");
  EXPECT_EQ(ShownUtf8(18, 3, 19), "X2               ..");
}

TEST_F(Lines, AltORestartsOnLineOneColumnOne) {
  OnLine(3, {AltB, AltO, 'o'});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "o1");
}

TEST_F(Lines, AltUTakesTheCardBackToHowItWasShown) {
  // The edits span two lines and an insert that pushed L5 off; one Alt+U must bring back all five
  // lines.
  OnLine(1, {'a', Down, 'b', AltIns, Down, AltU});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(StoredLines(), (std::array<std::string, 5>{"L1", "L2", "L3", "L4", "L5"}));
}

TEST_F(Lines, AltUShowsTheCardAndRestartsOnLineOne) {
  Edit({Down, Down, 'z', AltU, 'u'});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Shown(3), "L3");
  EXPECT_EQ(Shown(1), "u1");
}

TEST_F(Lines, MemoBufferPastedOnACardKeepsTheOldTailsOnScreen) {
  // Replaces the file from SetUp, which works because nothing is loaded before Run.
  Cards({MakeCard({std::string(35, 'a'), std::string(35, 'b'), std::string(35, 'c'), std::string(35, 'd'),
                   std::string(35, 'e'), "memo one", "memo two", "memo three", "memo four"})});
  Edit({AltM, AltB, Esc, AltO});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Editing(1), "memo one");
  EXPECT_EQ(Editing(4), "memo four");
  EXPECT_EQ(Editing(5), "");
  EXPECT_EQ(program.editor.recordClipboard[4], std::string(20, ' '));
  // Rows 9-12 got the 20-character texts only; their old characters stay
  // in columns 48-62 until the next redraw. Row 8 is the line being edited
  // and shows all of it.
  EXPECT_EQ(ShownUtf8(9, 28, 35), "memo two            " + std::string(15, 'b'));
  EXPECT_EQ(ShownUtf8(11, 28, 35), "memo four           " + std::string(15, 'd'));
  EXPECT_EQ(ShownUtf8(12, 28, 35), std::string(20, ' ') + std::string(15, 'e'));
  EXPECT_EQ(Shown(1), "memo one");
}

TEST_F(Lines, MemoBufferOnACardIsRedrawnWholeOnReturnToTheMenu) {
  Cards({MakeCard({std::string(35, 'a'), std::string(35, 'b'), "", "", "", "memo one"})});
  Edit({AltM, AltB, Esc, AltO, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Shown(2), "");
  EXPECT_EQ(Stored(1, 2), "");
}

}  // namespace
}  // namespace tessel::testing
