// The line value calculator: the arithmetic written on a record, memo or
// note line, evaluated strictly from left to right (no precedence between
// operators), innermost parentheses first, to a fixed-point value of four
// decimal places.
//
// Text form of values: a value is held as a whole count of ten-thousandths
// within ±922337203685477, so its decimal text never needs an exponent.
// Both the text written back for a parenthesised group and the value text
// are plain decimal: at most 15 digits before the point and 4 after it.
// A magnitude below 0.00005 rounds to 0 and is written "0".
#pragma once
#include <cstdint>
#include <string>

namespace tessel::editor {

// Error codes of Calculate.
inline constexpr int kCalcOk = 0;
inline constexpr int kCalcUnbalanced = 1;      // "(" and ")" do not balance
inline constexpr int kCalcBadCharacter = 2;    // outside "0123456789-+/\*(.)^"
inline constexpr int kCalcDivisionByZero = 3;  // "/" or "\" by 0
inline constexpr int kCalcFailure = 4;         // overflow, out of range, no real value, …

// The largest magnitude a result may have.
inline constexpr double kCalcLimit = 922337203685477.0;

// A result: a whole count of ten-thousandths.
struct CalcValue {
  std::int64_t tenThousandths = 0;
  double ToDouble() const { return double(tenThousandths) / 10000.0; }
};

// The line as an expression: every "x" and "X" becomes "*", every blank
// is removed.
std::string PrepareExpression(const std::string& line);

// Evaluates `expression` (changed in place: cut at the first "'" or "=",
// groups replaced by their values). Does nothing when `errorCode` is not 0
// on entry; `value` is meaningful only when `errorCode` is still 0 after.
void Calculate(std::string& expression, int& errorCode, CalcValue& value);

// The value's decimal text: a blank for values >= 0 or "-", then the
// digits; a point only when there is a fraction, no zero before the point
// of a value between -1 and 1, no trailing zeros (" 20", " .5", "-2.25").
// Zero is " 0".
std::string DecimalText(CalcValue value);

// The value text of Alt+=: "=" and the decimal text, cut to 19 characters.
std::string ValueText(CalcValue value);
// The value text after a failed evaluation.
inline constexpr const char* kErrorValueText = " ?";

// Alt+= on a line: the line prepared and evaluated, then its value text,
// or " ?" on any error.
std::string LineValueText(const std::string& line);

// The text Alt+A inserts for a value text: without the "=" and without the
// blank of a non-negative value, so a negative value keeps its sign
// ("-2.25"). Nothing for " ?" or an empty value text.
std::string AccumulateText(const std::string& valueText);

}  // namespace tessel::editor
