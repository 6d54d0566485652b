/*
 * Checks the line calculator from the typed text to the text shown for its value. Table rows go
 * through PrepareExpression and then Calculate, and the resulting error code and the value in
 * ten-thousandths are compared with the row. Operators are applied from left to right without
 * precedence, so 2+3*4 is 20, and parentheses are what changes the order. The later tests call the
 * steps one at a time, with Calculate taking the expression, the error code and the value by
 * reference and changing them in place.
 */
#include "tessel/editor/calculator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tessel::editor {
namespace {

// "-2.25" as ten-thousandths (-22500), read exactly.
std::int64_t Units(const std::string& decimal) {
  // The sign is taken off first and put back at the end, since the whole part alone would lose it:
  // "-0.5" has the whole part 0 and becomes -(0 * 10000 + 5000) = -5000.
  bool negative = !decimal.empty() && decimal[0] == '-';
  std::string digits = negative ? decimal.substr(1) : decimal;
  std::size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  // Without a point, npos + 1 would wrap to 0 and take all the digits as the fraction, hence the
  // separate case.
  std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  // Pads or cuts to four digits, so "25" becomes "2500" and an absent fraction "0000". Digits past
  // the fourth are dropped, not rounded.
  fraction.resize(4, '0');
  // std::stoll throws on an empty string, which is what ".5" leaves as its whole part. The largest
  // value used here, 922337203685477.5, gives 9223372036854775000 and still fits in 64 bits.
  std::int64_t units = std::stoll(whole.empty() ? "0" : whole) * 10000 + std::stoll(fraction);
  return negative ? -units : units;
}

struct LineCase {
  const char* line;
  int errorCode;
  const char* value;  // expected when errorCode is 0
};

// GoogleTest finds this by argument-dependent lookup and prints the line itself in a failure
// instead of the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class LineValueTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineValueTest, EvaluatesTheLine) {
  const LineCase& c = GetParam();
  std::string expression = PrepareExpression(c.line);
  int errorCode = kCalcOk;
  CalcValue value;
  Calculate(expression, errorCode, value);
  // Stops here on a wrong code. Rows that expect an error hold an empty value, which is not read.
  ASSERT_EQ(errorCode, c.errorCode);
  if (c.errorCode == kCalcOk) {
    EXPECT_EQ(value.tenThousandths, Units(c.value));
  }
}

// The examples and edge cases the calculator is known by.
INSTANTIATE_TEST_SUITE_P(KnownLines, LineValueTest, ::testing::Values(
    LineCase{"3*-4", 0, "-12"},
    LineCase{"2+3*4", 0, "20"},
    LineCase{"10-2-3", 0, "5"},
    LineCase{"-5+3", 0, "-2"},
    LineCase{"2^3", 0, "8"},
    LineCase{"7\\2", 0, "3"},
    LineCase{"(1+2)*(3+4)", 0, "21"},
    LineCase{"5+", 0, "5"},
    LineCase{"", 0, "0"},
    LineCase{"1+2*3", 0, "9"},
    LineCase{"1+(2*3)", 0, "7"},
    LineCase{"2*-3", 0, "-6"},
    LineCase{"2--3", 0, "5"},
    LineCase{"4/0", 3, ""},
    LineCase{"4\\0", 3, ""},
    LineCase{"4\\0.4", 4, ""},
    LineCase{"(2+3", 1, ""},
    LineCase{"2+a", 2, ""},
    LineCase{"2 x 3", 0, "6"},
    LineCase{"1/3", 0, "0.3333"},
    LineCase{"(1/3)*3", 0, "0.9999"},
    LineCase{"Total: 12", 2, ""},
    LineCase{"12+8 = 20", 0, "20"},
    LineCase{"922337203685470+8", 4, ""}));

INSTANTIATE_TEST_SUITE_P(NestedGroups, LineValueTest, ::testing::Values(
    LineCase{"((1+2)*(3+1))/2", 0, "6"},
    LineCase{"2*(3-(1/3))", 0, "5.3334"},  // the inner group is rounded first
    LineCase{"(((7)))", 0, "7"},
    LineCase{"2-(0-3)", 0, "5"},           // a negative group reads back as a signed number
    LineCase{"(0-.5)*2", 0, "-1"},
    LineCase{"2*()", 0, "0"},
    LineCase{"(4/0)+1", 3, ""},            // an error inside a group stops the whole line
    LineCase{"(2+a", 2, ""},               // a bad character is found before the balance
    LineCase{")(", 4, ""},                 // balanced count, but no group
    LineCase{"1)+(2", 4, ""}));

// A negative base is written as a group. It may be raised to a whole power, as (0-2)^2 is 4, but a
// fractional power of it gives code 4.
INSTANTIATE_TEST_SUITE_P(Powers, LineValueTest, ::testing::Values(
    LineCase{"(0-8)^(1/3)", 4, ""},  // no real value
    LineCase{"(0-2)^.5", 4, ""},
    LineCase{"0^(0-1)", 4, ""},
    LineCase{"(0-2)^2", 0, "4"},
    LineCase{"2^.5", 0, "1.4142"},
    LineCase{"9999999999^99999", 4, ""}));

// The limit is the whole number 922337203685477 on both sides. A tenth more is refused, although
// its ten-thousandths would still fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(Range, LineValueTest, ::testing::Values(
    LineCase{"922337203685477", 0, "922337203685477"},
    LineCase{"-922337203685477", 0, "-922337203685477"},
    LineCase{"922337203685476+1", 0, "922337203685477"},
    LineCase{"922337203685478", 4, ""},
    LineCase{"-922337203685478", 4, ""},
    LineCase{"922337203685477.1", 4, ""},
    LineCase{"(922337203685478)-1", 4, ""},  // a group must be in range too
    LineCase{"100000000000000000000", 4, ""}));

INSTANTIATE_TEST_SUITE_P(Reading, LineValueTest, ::testing::Values(
    LineCase{"7.5\\2", 0, "4"},  // 7.5 rounds to the even 8
    LineCase{"6.5\\2", 0, "3"},  // 6.5 rounds to the even 6
    LineCase{"-7\\2", 0, "-3"},  // the quotient is cut toward zero
    LineCase{"7\\2.5", 0, "3"},
    LineCase{"9\\0.5", 4, ""},
    LineCase{"2+3 'rent", 0, "5"},
    LineCase{"2+3'=x", 0, "5"},
    LineCase{"5.", 0, "5"},
    LineCase{".5+.25", 0, "0.75"},
    LineCase{"1.2.3", 0, "1.2"},
    LineCase{"+5", 0, "5"},
    LineCase{"3X4", 0, "12"},
    LineCase{"2x-3", 0, "-6"},
    LineCase{"0.00004", 0, "0"},
    LineCase{"0.00006", 0, "0.0001"}));

TEST(CalculateTest, DoesNothingAfterAnEarlierError) {
  std::string expression = "1+2";
  int errorCode = kCalcUnbalanced;
  // 77 is a marker: a result of 3 or a reset to 0 would both show that the call had not returned
  // early.
  CalcValue value{77};
  Calculate(expression, errorCode, value);
  EXPECT_EQ(errorCode, kCalcUnbalanced);
  EXPECT_EQ(value.tenThousandths, 77);
  EXPECT_EQ(expression, "1+2");
}

// The caller's string is changed too: it is cut at = or ', and a group gives way to its value,
// written without a leading zero, so (1/3)+1 becomes .3333+1.
TEST(CalculateTest, CutsTheExpressionAndReplacesGroupsInPlace) {
  struct Case {
    const char* before;
    const char* after;
  };
  for (const Case& c : {Case{"12+8=20", "12+8"}, Case{"(1+2)*3", "3*3"}, Case{"(0-1)/4'x", "-1/4"},
                        Case{"(1/3)+1", ".3333+1"}}) {
    std::string expression = c.before;
    int errorCode = kCalcOk;
    CalcValue value;
    Calculate(expression, errorCode, value);
    EXPECT_EQ(errorCode, kCalcOk) << c.before;
    EXPECT_EQ(expression, c.after) << c.before;
  }
}

// Other letters stay in, which is how "Total: 12" reaches Calculate and fails there with code 2.
TEST(PrepareExpressionTest, TurnsXIntoTimesAndDropsBlanks) {
  EXPECT_EQ(PrepareExpression(" 2 x 3 X 4  "), "2*3*4");
  EXPECT_EQ(PrepareExpression("Total: 12"), "Total:12");
  EXPECT_EQ(PrepareExpression(""), "");
}

TEST(ValueTextTest, WritesTheValueAsTheEditorShowsIt) {
  struct Case {
    const char* value;
    const char* text;
  };
  for (const Case& c : {Case{"20", "= 20"}, Case{"0.5", "= .5"}, Case{"-2.25", "=-2.25"},
                        Case{"0.3333", "= .3333"}, Case{"-0.5", "=-.5"}, Case{"0", "= 0"},
                        Case{"100", "= 100"}, Case{"1.05", "= 1.05"},
                        Case{"922337203685477.5", "= 922337203685477.5"},
                        Case{"-922337203685477.25", "=-922337203685477.2"}}) {
    EXPECT_EQ(ValueText(CalcValue{Units(c.value)}), c.text) << c.value;
  }
}

TEST(ValueTextTest, LineValueTextEvaluatesOrMarksTheError) {
  EXPECT_EQ(LineValueText("12 x 3"), "= 36");
  EXPECT_EQ(LineValueText("1/3"), "= .3333");
  EXPECT_EQ(LineValueText("1-3.25"), "=-2.25");
  EXPECT_EQ(LineValueText("2+a"), " ?");
  EXPECT_EQ(LineValueText("4/0"), " ?");
}

// The equals sign and the blank are left off but a minus stays. The error mark gives an empty
// text, so it cannot end up in a line.
TEST(AccumulateTextTest, InsertsTheValueWithItsSign) {
  struct Case {
    const char* valueText;
    const char* inserted;
  };
  for (const Case& c : {Case{"= 20", "20"}, Case{"= .5", ".5"}, Case{"=-2.25", "-2.25"}, Case{" ?", ""},
                        Case{"", ""}}) {
    EXPECT_EQ(AccumulateText(c.valueText), c.inserted) << '"' << c.valueText << '"';
  }
}

}  // namespace
}  // namespace tessel::editor
