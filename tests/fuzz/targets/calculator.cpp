// The line calculator on any 35- or 75-character line: never a crash, an
// error code of 0-4, a value within the limit. Well-formed lines (whole
// numbers joined by +, - and *) must give what a plain left-to-right
// evaluation gives.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tessel/editor/calculator.h"

using namespace tessel::editor;
using tessel::fuzz::Check;

namespace {

void AnyLine(const std::string& line) {
  std::string expression = PrepareExpression(line);
  Check(expression.find(' ') == std::string::npos, "blank left in the expression");
  int error = 0;
  CalcValue value;
  Calculate(expression, error, value);
  Check(error >= 0 && error <= 4, "error code out of range");
  if (error == 0) Check(value.tenThousandths <= 9223372036854770000 && value.tenThousandths >= -9223372036854770000, "value range");
  (void)LineValueText(line);
}

// A line made of the input: numbers 0-999 and the operators + - *, and
// the reference value computed left to right.
void WellFormed(const uint8_t* data, size_t size) {
  std::string line;
  long double reference = 0;
  for (size_t i = 0; i + 1 < size && i < 16; i += 2) {
    const int number = (data[i] | (data[i + 1] << 8)) % 1000;
    const char op = i == 0 ? '+' : "+-*"[data[i] % 3];
    if (i > 0) line += op;
    line += std::to_string(number);
    switch (op) {
      case '+': reference += number; break;
      case '-': reference -= number; break;
      default: reference *= number; break;
    }
  }
  if (line.empty() || reference > 1e14L || reference < -1e14L) return;
  std::string expression = PrepareExpression(line);
  int error = 0;
  CalcValue value;
  Calculate(expression, error, value);
  Check(error == 0, "a well-formed line failed");
  Check((long double)value.tenThousandths == reference * 10000, "left-to-right value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  AnyLine(bytes.substr(0, 35) + std::string(35 - std::min<size_t>(35, size), ' '));
  AnyLine(bytes.substr(0, 75) + std::string(75 - std::min<size_t>(75, size), ' '));
  WellFormed(data, size);
  return 0;
}
