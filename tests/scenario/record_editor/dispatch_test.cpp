// Where typing goes on after each key that ends a line: the same line, the
// next one, another record, or the memo window. The user presses the key
// on line 2 of the first card (or on memo line 2) and types a star; the
// star shows where editing went on.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace tessel::testing {
namespace {

struct After {
  const char* name;
  int key;
  int record;        // the record the star is typed on
  int line;          // its line (6-9 for memo lines)
  const char* text;  // that line afterwards, without trailing blanks
};

void PrintTo(const After& c, std::ostream* os) { *os << c.name; }

class Dispatch : public RecordEditorTest {
 protected:
  void SetUp() override {
    console.today = {2026, 12, 22, 2};
    Cards({MakeCard({"L1", "L2", "L3", "L4", "L5", "m1", "m2", "m3", "m4"}), MakeCard({"Second"})});
  }
  // The star is still in the line being edited: read the line off the
  // card or the memo window.
  void Check(const After& c) {
    EXPECT_EQ(program.table.currentRecord, c.record);
    if (c.line <= 5) {
      EXPECT_EQ(program.editor.currentLine, c.line);
      EXPECT_EQ(Shown(c.line), c.text);
    } else {
      EXPECT_EQ(TrimRight(console.Text(c.line + 3, 3, 20)), c.text);
    }
    EXPECT_EQ(console.screen().cursorRow(), c.line <= 5 ? 7 + c.line : c.line + 3) << "the cursor is on that line";
  }
  // F5 and Alt+N open the note window; F5 in it returns to the card.
  void CloseNoteWindow(int key) {
    if (key == F5 || key == AltN) Keys({F5});
  }
};

class RecordLineDispatch : public Dispatch, public ::testing::WithParamInterface<After> {};

TEST_P(RecordLineDispatch, TypingGoesOnWhereTheKeyLeadsTo) {
  Edit({Down, GetParam().key});
  CloseNoteWindow(GetParam().key);
  Keys({'*'});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  Check(GetParam());
}

const After kRecordLineCases[] = {
    // Keys that end the line editor without an action go on editing it.
    {"Tab", Tab, 1, 2, "L2  *"},
    {"F4", F4, 1, 2, "*2"},
    // The same line
    {"AltA", AltA, 1, 2, "*2"},
    {"AltL", AltL, 1, 2, "*2"},
    {"AltC", AltC, 1, 2, "*2"},
    {"F1", F1, 1, 2, "*2"},
    {"F5", F5, 1, 2, "*2"},
    {"AltN", AltN, 1, 2, "*2"},
    {"AltF", AltF, 1, 2, "*2"},
    {"AltV", AltV, 1, 2, "*2"},
    {"AltIns", AltIns, 1, 2, "*"},
    {"AltDel", AltDel, 1, 2, "*3"},
    // The next line
    {"Enter", Enter, 1, 3, "*3"},
    {"Down", Down, 1, 3, "*3"},
    {"AltB", AltB, 1, 3, "*3"},
    {"AltD", AltD, 1, 3, "*3"},
    {"AltEquals", AltEquals, 1, 3, "*3"},
    // Up, paging and jumps
    {"Up", Up, 1, 1, "*1"},
    {"PgDn", PgDn, 2, 2, "*"},
    {"PgUpAtTheFirstRecord", PgUp, 1, 2, "*2"},
    {"CtrlHome", CtrlHome, 1, 1, "*1"},
    {"CtrlEnd", CtrlEnd, 2, 1, "*econd"},
    // Restarts on line 1
    {"AltO", AltO, 1, 1, "*"},
    {"AltU", AltU, 1, 1, "*1"},
    // Memo editing, from record line 2 on memo line 1
    {"AltM", AltM, 1, 6, "*1"},
    {"F11", F11, 1, 6, "*1"},
    {"LeftAtColumnOne", Left, 1, 6, "*1"},
};

INSTANTIATE_TEST_SUITE_P(Table, RecordLineDispatch, ::testing::ValuesIn(kRecordLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

class MemoLineDispatch : public Dispatch, public ::testing::WithParamInterface<After> {};

TEST_P(MemoLineDispatch, TypingGoesOnWhereTheKeyLeadsTo) {
  Edit({AltM, Down, GetParam().key});
  CloseNoteWindow(GetParam().key);
  Keys({'*'});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  Check(GetParam());
}

const After kMemoLineCases[] = {
    {"Tab", Tab, 1, 7, "m2  *"},
    // The same memo line
    {"AltL", AltL, 1, 7, "*2"},
    {"AltC", AltC, 1, 7, "*2"},
    {"AltIns", AltIns, 1, 7, "*"},
    {"AltDel", AltDel, 1, 7, "*3"},
    // Keys the memo editor does not act on
    {"F1", F1, 1, 7, "*2"},
    {"AltV", AltV, 1, 7, "*2"},
    {"CtrlEnd", CtrlEnd, 1, 7, "*2"},
    {"AltEquals", AltEquals, 1, 7, "*2"},
    {"AltF", AltF, 1, 7, "*2"},
    // The next memo line
    {"Enter", Enter, 1, 8, "*3"},
    {"Down", Down, 1, 8, "*3"},
    {"AltA", AltA, 1, 8, "*3"},
    {"AltB", AltB, 1, 8, "*3"},
    {"AltD", AltD, 1, 8, "*3"},
    {"Up", Up, 1, 6, "*1"},
    // Restarts on memo line 1
    {"AltO", AltO, 1, 6, "*"},
    {"AltU", AltU, 1, 6, "*1"},
    // Back to the record line memo editing started from
    {"Esc", Esc, 1, 1, "*1"},
    {"AltM", AltM, 1, 1, "*1"},
    {"F11", F11, 1, 1, "*1"},
    // Out of memo editing with the key carried out by the record editor
    {"PgDn", PgDn, 2, 1, "*econd"},
    {"PgUpAtTheFirstRecord", PgUp, 1, 1, "*1"},
    {"F5", F5, 1, 1, "*1"},
    {"AltN", AltN, 1, 1, "*1"},
};

INSTANTIATE_TEST_SUITE_P(Table, MemoLineDispatch, ::testing::ValuesIn(kMemoLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessel::testing
