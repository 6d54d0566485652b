/*
 * Sorts the command tail into a pop-up colour or a card file name. ReadCommandLine first takes the
 * leading number of the text; if that is out of the colour range, the trimmed, upper-cased text
 * becomes the name.
 */
#include "tessel/shell/command_line.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessel::shell {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Rounds to the nearest integer, halves to the even neighbour.
long RoundHalfEven(double v) {
  const double floorValue = std::floor(v);
  const double fraction = v - floorValue;
  long result = long(floorValue);
  // 30.5 stays 30 because 30 is even, while 31.5 goes up to 32.
  if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
  return result;
}

}  // namespace

double LeadingValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  double sign = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
  double value = 0;
  bool anyDigit = false;
  for (; i < text.size() && IsDigit(text[i]); ++i, anyDigit = true) value = value * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10, anyDigit = true) value += (text[i] - '0') * scale;
  }
  // A lone sign or point is not a number.
  if (!anyDigit) return 0;
  if (i < text.size() && std::strchr("eEdD", text[i]) != nullptr) {
    std::size_t j = i + 1;
    int exponentSign = 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponentSign = text[j++] == '-' ? -1 : 1;
    int exponent = 0;
    bool exponentDigits = false;
    // The cap at 400 keeps the int from overflowing on long exponents. "1E999" becomes infinity,
    // fails the colour range and is read as a file name.
    for (; j < text.size() && IsDigit(text[j]); ++j, exponentDigits = true)
      exponent = std::min(exponent * 10 + (text[j] - '0'), 400);
    if (exponentDigits) value *= std::pow(10.0, exponentSign * exponent);
  }
  return sign * value;
}

CommandLineChoice ReadCommandLine(std::string_view text) {
  CommandLineChoice choice;
  const double v = LeadingValue(text);
  // Only the start of the text counts, so "2CARDS" selects colour 2 and is not a file name.
  if (v > 0 && v <= 32000) {
    choice.popupAttribute = int(RoundHalfEven(v));
    return choice;
  }
  const std::string_view name = Trimmed(text);
  // Blank text leaves the default colour and no file.
  choice.commandLineIsFile = !name.empty();
  for (char c : name) choice.fileText += char(std::toupper((unsigned char)c));
  return choice;
}

}  // namespace tessel::shell
