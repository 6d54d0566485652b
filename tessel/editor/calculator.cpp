/*
 * Evaluates a typed line of arithmetic and formats the result as text. LineValueText chains the
 * steps: the line is prepared, Calculate reduces it to a value, and the value is written out.
 * Calculate and ReplaceGroups call each other, so a parenthesised group goes through the same
 * checks and rounding as a whole line. One error code is passed by reference through the
 * evaluation, and the first failure ends it.
 */
#include "tessel/editor/calculator.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace tessel::editor {

namespace {

constexpr std::string_view kAccepted = "0123456789-+/\\*(.)^";
// The position in this string plus 1 is the code that Apply switches on, so the order of the
// characters must match its cases.
constexpr std::string_view kOperators = "+-*/\\^";
constexpr std::size_t kValueTextWidth = 19;
// 2^63: the first magnitude a 64-bit whole number cannot hold.
constexpr double kWholeLimit = 9223372036854775808.0;

// 1 to 6 for "+-*/\^", 0 for anything else.
int OperatorCode(char c) {
  std::size_t at = kOperators.find(c);
  return at == std::string_view::npos ? 0 : int(at) + 1;
}

bool IsOperator(char c) { return OperatorCode(c) != 0; }

// The number that begins at `at`: an optional sign, then digits with at
// most one decimal point, as far as they go. No digits read gives 0.
// False when the digits do not fit a double.
bool ReadNumber(const std::string& text, std::size_t at, double& number) {
  number = 0;
  bool negative = false;
  // The sign is taken here because std::from_chars does not accept a leading plus.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::size_t end = at;
  bool point = false, digits = false;
  for (; end < text.size(); ++end) {
    char c = text[end];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Text such as "-" or "." counts as 0 and succeeds, so a missing operand is not an error in
  // itself.
  if (!digits) return true;
  auto [rest, error] = std::from_chars(text.data() + at, text.data() + end, number, std::chars_format::fixed);
  if (error != std::errc() || rest != text.data() + end) return false;
  if (negative) number = -number;
  return true;
}

// Ties go to the even neighbour: 2.5 is halved to 1.25, rounded to 1 and doubled to 2, where
// std::round alone would give 3.
double RoundHalfEven(double x) {
  double rounded = std::round(x);
  if (std::fabs(x - std::trunc(x)) == 0.5) rounded = 2.0 * std::round(x / 2.0);
  return rounded;
}

// Guards the casts to 64 bits. Leaving out -2^63 as well means the quotient of two accepted
// numbers cannot overflow.
bool FitsWhole(double x) { return x > -kWholeLimit && x < kWholeLimit; }

// One step of the flat evaluation; false on failure with `errorCode` set.
bool Apply(int op, double left, double right, double& acc, int& errorCode) {
  switch (op) {
    case 1: acc = left + right; break;
    case 2: acc = left - right; break;
    case 3: acc = left * right; break;
    case 4:
      if (right == 0) {
        errorCode = kCalcDivisionByZero;
        return false;
      }
      acc = left / right;
      break;
    case 5: {
      if (right == 0) {
        errorCode = kCalcDivisionByZero;
        return false;
      }
      double l = RoundHalfEven(left), r = RoundHalfEven(right);
      // A divisor that only rounds to 0 is an arithmetic failure, not a
      // division by zero the user wrote.
      if (r == 0 || !FitsWhole(l) || !FitsWhole(r)) {
        errorCode = kCalcFailure;
        return false;
      }
      // Both operands are rounded first and the quotient is cut towards zero: 7.5\2 becomes 8 / 2
      // = 4, and -7\2 gives -3.
      acc = double(std::int64_t(l) / std::int64_t(r));
      break;
    }
    case 6: acc = std::pow(left, right); break;
  }
  // Catches overflow and also powers without a real value, such as a negative number raised to .5.
  if (!std::isfinite(acc)) {
    errorCode = kCalcFailure;
    return false;
  }
  return true;
}

// Step 4: the character check and the parenthesis balance.
bool CheckCharacters(const std::string& expression, int& errorCode) {
  int depth = 0;
  for (char c : expression) {
    if (kAccepted.find(c) == std::string_view::npos) {
      errorCode = kCalcBadCharacter;
      return false;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
  }
  if (depth != 0) {
    errorCode = kCalcUnbalanced;
    return false;
  }
  return true;
}

// Step 5: every group, innermost (last "(") first, replaced by its value.
bool ReplaceGroups(std::string& expression, int& errorCode) {
  // No "(" follows the last one, so the next ")" closes an innermost group. Each pass removes one
  // pair: "2*(3+(1-4))" becomes "2*(3+-3)", then "2*0".
  for (std::size_t open; (open = expression.rfind('(')) != std::string::npos;) {
    std::size_t close = expression.find(')', open);
    if (close == std::string::npos) {  // ")(" balances but does not match
      errorCode = kCalcFailure;
      return false;
    }
    std::string group = expression.substr(open + 1, close - open - 1);
    CalcValue groupValue;
    // The group holds no parentheses, so this goes one level deep. Its value is rounded to four
    // decimals before it is used again: (1/3)*3 gives .9999. An empty group counts as 0.
    Calculate(group, errorCode, groupValue);
    if (errorCode != kCalcOk) return false;
    std::string text = DecimalText(groupValue);
    // ReadNumber would stop at the blank and read the value as 0.
    if (text[0] == ' ') text.erase(0, 1);
    expression.replace(open, close - open + 1, text);
  }
  return true;
}

// Steps 6 and 7: strictly left to right, a sign after an operator belonging
// to the number that follows.
bool EvaluateFlat(const std::string& e, double& acc, int& errorCode) {
  bool started = false;
  acc = 0;
  for (std::size_t i = 0; i < e.size(); ++i) {
    // Such a sign was, or will be, read by ReadNumber as part of its number. In "5--3" the first
    // minus is the operator and the second belongs to the 3, giving 8.
    if ((i == 0 || IsOperator(e[i - 1])) && (e[i] == '+' || e[i] == '-')) {
      if (++i >= e.size()) break;
    }
    int op = OperatorCode(e[i]);
    // Digits and points are passed over here, as ReadNumber reads them from the operator's
    // position.
    if (op == 0) continue;
    double left = acc, right = 0;
    // The left operand comes from the text at the first operator and from the running result after
    // that: "2+3*4" gives 5, then 20.
    if ((!started && !ReadNumber(e, 0, left)) || !ReadNumber(e, i + 1, right)) {
      errorCode = kCalcFailure;
      return false;
    }
    started = true;
    if (!Apply(op, left, right, acc, errorCode)) return false;
  }
  // Without an operator the whole expression is one number, perhaps signed.
  if (!started && !ReadNumber(e, 0, acc)) {
    errorCode = kCalcFailure;
    return false;
  }
  return true;
}

// Whole part and fraction are scaled apart: 2.71828 gives 20000 + 7183 = 27183. A fraction that
// rounds up to 10000 carries into the whole part. The caller's limit check keeps the product
// within 64 bits.
CalcValue ToFixed(double acc) {
  double whole = std::trunc(acc);
  double fraction = acc - whole;
  return {std::int64_t(whole) * 10000 + std::int64_t(RoundHalfEven(fraction * 10000.0))};
}

}  // namespace

std::string PrepareExpression(const std::string& line) {
  std::string expression;
  expression.reserve(line.size());
  for (char c : line) {
    if (c == ' ') continue;
    expression += (c == 'x' || c == 'X') ? '*' : c;
  }
  return expression;
}

void Calculate(std::string& expression, int& errorCode, CalcValue& value) {
  if (errorCode != kCalcOk) return;
  // Cutting comes before the character check, which would reject both marks: "2+3=5" is evaluated
  // as "2+3".
  std::size_t cut = expression.find_first_of("'=");
  if (cut != std::string::npos) expression.resize(cut);
  if (!CheckCharacters(expression, errorCode)) return;
  if (!ReplaceGroups(expression, errorCode)) return;
  double acc = 0;
  if (!EvaluateFlat(expression, acc, errorCode)) return;
  if (acc > kCalcLimit || acc < -kCalcLimit) {
    errorCode = kCalcFailure;
    return;
  }
  value = ToFixed(acc);
}

std::string DecimalText(CalcValue value) {
  std::int64_t units = value.tenThousandths;
  std::string text(1, units < 0 ? '-' : ' ');
  // Negating as unsigned also works for the lowest 64-bit value, which has no positive
  // counterpart.
  std::uint64_t magnitude = units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
  std::uint64_t whole = magnitude / 10000, fraction = magnitude % 10000;
  if (whole != 0) text += std::to_string(whole);
  if (fraction != 0) {
    // Adding 10000 and dropping the leading 1 keeps the zeros after the point: 25 becomes 10025,
    // then "0025".
    std::string digits = std::to_string(fraction + 10000).substr(1);
    digits.erase(digits.find_last_not_of('0') + 1);
    text += '.' + digits;
  }
  // With whole part and fraction both 0, nothing has been written after the blank yet.
  if (magnitude == 0) text += '0';
  return text;
}

std::string ValueText(CalcValue value) {
  std::string text(1, '=');
  text += DecimalText(value);
  // The longest value has 22 characters: "=", the sign, 15 digits, the point and 4 decimals. The
  // cut then drops the last three decimals.
  if (text.size() > kValueTextWidth) text.resize(kValueTextWidth);
  return text;
}

std::string LineValueText(const std::string& line) {
  std::string expression = PrepareExpression(line);
  int errorCode = kCalcOk;
  CalcValue value;
  Calculate(expression, errorCode, value);
  return errorCode == kCalcOk ? ValueText(value) : kErrorValueText;
}

std::string AccumulateText(const std::string& valueText) {
  // The error text begins with a blank, so it gives an empty result here. The length test makes
  // reading the second character valid.
  if (valueText.size() < 2 || valueText[0] != '=') return {};
  return valueText.substr(valueText[1] == ' ' ? 2 : 1);
}

}  // namespace tessel::editor
