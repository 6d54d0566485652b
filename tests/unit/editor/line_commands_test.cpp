// The line commands on their own: the date text, the date and value put in
// at the cursor, and the line insert and delete over record and memo lines.
#include "tessel/editor/line_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/console/headless.h"
#include "tessel/program.h"

namespace tessel::testing {
namespace {

// The year keeps its last two digits and each part is padded to two, so 2000 gives "00". The
// fourth number of the date does not appear in the text.
TEST(DateText, IsTwoDigitYearMonthAndDay) {
  EXPECT_EQ(editor::DateText({2026, 12, 22, 2}), "26-12-22");
  EXPECT_EQ(editor::DateText({2000, 1, 5, 3}), "00-01-05");
  EXPECT_EQ(editor::DateText({1999, 10, 31, 0}), "99-10-31");
}

class AtCursor : public ::testing::Test {
 protected:
  console::HeadlessConsole console;
  Program program{console};
};

// Columns count from 1, so the value goes in before "c". Two letters, five characters of value and
// the eight left make 15, and the last three fall off at width 12.
TEST_F(AtCursor, ValueGoesInAtTheCursorAndTheWidthIsKept) {
  program.editor.valueText = "=-12.5";
  program.editor.cursorColumn = 3;
  std::string text = "abcdefghij";
  editor::InsertValue(program, text, 12);
  EXPECT_EQ(text, "ab-12.5cdefg");
}

// The text also keeps its length of 3: it is not padded to the width of 20 when nothing goes in.
TEST_F(AtCursor, NoValueOrAnErrorInsertsNothing) {
  for (const char* value : {"", " ?"}) {
    program.editor.valueText = value;
    program.editor.cursorColumn = 2;
    std::string text = "abc";
    editor::InsertValue(program, text, 20);
    EXPECT_EQ(text, "abc") << "[" << value << "]";
  }
}

// Four letters stand before column 5, the date with its two blanks takes ten places, and six of
// the old characters still fit, beginning with the blank that was at the cursor.
TEST_F(AtCursor, DateInAMemoLineIsCutToTwenty) {
  console.today = {2026, 12, 22, 2};
  program.editor.cursorColumn = 5;
  std::string text = "memo line text here!";
  editor::InsertDate(program, text, 20);
  EXPECT_EQ(text, "memo 26-12-22  line ") << "a blank on either side of the date";
}

TEST_F(AtCursor, ShowLineValueWritesTheSlotAndResetsTheColumn) {
  program.editor.cursorColumn = 9;
  editor::ShowLineValue(program, "1/3");
  EXPECT_EQ(program.editor.valueText, "= .3333");
  // The slot is 19 cells wide and filled up with blanks, so a shorter value leaves nothing of a
  // longer one behind.
  EXPECT_EQ(console.Text(23, 3, 19), "= .3333            ");
  EXPECT_EQ(console.AttrAt(23, 3), 0x1E);
  EXPECT_EQ(console.AttrAt(23, 21), 0x1E);
  EXPECT_EQ(program.editor.cursorColumn, 1);
  EXPECT_EQ(console.screen().colour(), 0x71);
}

using Lines = std::array<std::string, 4>;

Lines MemoLines(const CardRecord& record) {
  Lines lines;
  for (int m = 0; m < 4; ++m) {
    std::string_view line = record.Line(6 + m);
    lines[std::size_t(m)] = std::string(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  return lines;
}

// The line counts within the record, so 6 is the first memo line and 9 the last.
struct MoveCase {
  bool insert;
  int line;
  Lines memo;
};

class MemoLineMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MemoLineMoves, ShiftTheLinesBetweenTheLineAndTheLast) {
  CardRecord record = BlankRecord();
  for (int m = 0; m < 4; ++m) record.SetLine(6 + m, "m" + std::to_string(m + 1));
  record.SetLine(5, "field five");
  if (GetParam().insert) {
    editor::InsertBlankLine(record, GetParam().line, 9);
  } else {
    editor::DeleteLine(record, GetParam().line, 9);
  }
  EXPECT_EQ(MemoLines(record), GetParam().memo);
  EXPECT_EQ(record.Line(5).substr(0, 10), "field five");
  EXPECT_EQ(record.noteNumber, kNoNoteNumber);
}

INSTANTIATE_TEST_SUITE_P(Table, MemoLineMoves,
                         ::testing::Values(MoveCase{true, 6, {"", "m1", "m2", "m3"}},
                                           MoveCase{true, 8, {"m1", "m2", "", "m3"}},
                                           MoveCase{true, 9, {"m1", "m2", "m3", ""}},
                                           MoveCase{false, 6, {"m2", "m3", "m4", ""}},
                                           MoveCase{false, 7, {"m1", "m3", "m4", ""}},
                                           MoveCase{false, 9, {"m1", "m2", "m3", ""}}));

}  // namespace
}  // namespace tessel::testing
