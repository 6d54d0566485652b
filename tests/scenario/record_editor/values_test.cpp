// The user works out sums on a card: Alt+= shows the value of the line,
// Alt+A pastes it at the cursor; Alt+D puts in the date.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace tessel::testing {
namespace {

class Values : public RecordEditorTest {
 protected:
  // Record 1 is blank, so a line holds just what a test types on it; record 2 is there for the
  // tests that move on to the next record.
  void SetUp() override { Cards({MakeCard({"", "", "", "", ""}), MakeCard({"Next"})}); }
};

struct ValueCase {
  const char* name;
  const char* line;
  const char* shown;     // the message slot after Alt+=
  const char* pasted;    // line 2 after Alt+A at column 1 of "total"
};

class LineValue : public Values, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(LineValue, ShowsTheValueAndPastesIt) {
  const ValueCase& c = GetParam();
  Edit({});
  Text(c.line);
  Keys({AltEquals});
  Text("total");
  Keys({Home, AltA, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.editor.valueText, c.shown);
  EXPECT_EQ(Stored(1, 2), c.pasted);
  EXPECT_EQ(Stored(1, 1), c.line) << "the line itself is not changed";
}

// A value of zero or more has a blank after the equals sign, and a minus takes the place of that
// blank. A fraction below one has no leading zero. An error gives " ?" and leaves nothing to
// paste. In the last case the text from the equals sign on does not count, so 12+8 still gives 20.
const ValueCase kValueCases[] = {
    {"Positive", "2 x 3 + 4", "= 10", "10total"},
    {"Fraction", "1/4", "= .25", ".25total"},
    {"NegativeKeepsItsSign", "2-4.5", "=-2.5", "-2.5total"},
    {"ErrorPastesNothing", "2+a", " ?", "total"},
    {"OldResultIsIgnored", "12+8 = 20", "= 20", "20total"},
};

INSTANTIATE_TEST_SUITE_P(Table, LineValue, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Values, TheValueStandsInTheMessageSlotInTheEditColour) {
  Edit({});
  // The backslash divides to a whole number: 7\2 gives 3, not 3.5.
  Text("7\\2");
  Keys({AltEquals});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ShownUtf8(23, 3, 19), "= 3                ");
  // The slot is 19 columns wide, 3 to 21, and the blanks after the value have the edit colour too.
  for (int c = 3; c <= 21; ++c) EXPECT_EQ(console.AttrAt(23, c), 0x1E) << c;
}

TEST_F(Values, AltEqualsGoesOnToTheNextLineAtColumnOne) {
  Edit({'1', '+', '1', AltEquals, 'n', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 2), "n");
}

TEST_F(Values, AltEqualsOnLineFiveGoesToTheNextRecord) {
  Edit({Down, Down, Down, Down, '5', AltEquals});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 2);
  EXPECT_EQ(program.editor.valueText, "= 5");
}

TEST_F(Values, AltAPastesAtTheCursorAndKeepsTheWidth) {
  Edit({'8', AltEquals});
  Text(std::string(35, 'y'));
  Keys({Home, Right, Right, AltA, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 2), "yy8" + std::string(32, 'y'));
}

TEST_F(Values, AltABeforeAnyValueDoesNothing) {
  Edit({'a', 'b', Home, AltA, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "ab");
  EXPECT_EQ(program.editor.valueText, "");
}

TEST_F(Values, AltAStaysOnTheLine) {
  Edit({'4', AltEquals, AltA, End, 'z', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 2), "4z");
  EXPECT_EQ(Stored(1, 3), "");
}

TEST_F(Values, TheValueIsKeptAcrossRecords) {
  Edit({'9', AltEquals, PgDn, AltA, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(2, 2), "9");
}

struct DateCase {
  const char* name;
  int rights;  // cursor moves from column 1 before Alt+D
  const char* line;
};

class DateInsert : public Values, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateInsert, PutsTheDateAtTheCursor) {
  // Year, month and day come first in the date; the year is cut to two digits and the others
  // filled to two, as in 31-03-07.
  console.today = {2031, 3, 7, 5};
  // The card with a text replaces the blank ones from SetUp, so the blanks put around the date can
  // be seen.
  Cards({MakeCard({"abcdef"})});
  Edit({});
  for (int i = 0; i < GetParam().rights; ++i) Keys({Right});
  Keys({AltD, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), GetParam().line);
}

// The date is inserted, not typed over the text. A blank parts it from text before it and from
// text after it; at column 1 no blank goes in front.
const DateCase kDateCases[] = {
    {"AtColumnOne", 0, "31-03-07 abcdef"},
    {"InTheMiddle", 3, "abc 31-03-07 def"},
    {"AfterTheText", 6, "abcdef 31-03-07"},
};

INSTANTIATE_TEST_SUITE_P(Table, DateInsert, ::testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Values, TheDateIsCutToTheField) {
  console.today = {2026, 12, 22, 2};
  // The date and its blank take 9 columns, which leaves 35 - 9 = 26 of the 30 letters.
  Cards({MakeCard({std::string(30, 'w')})});
  Edit({AltD, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "26-12-22 " + std::string(26, 'w'));
}

TEST_F(Values, AltDGoesOnToTheNextLine) {
  Edit({AltD, 'n', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 2), "n");
}

}  // namespace
}  // namespace tessel::testing
