// The manager's one optional argument: a colour number for the pop-ups,
// or else the name of a card file.
#pragma once
#include <string>
#include <string_view>

namespace tessel::shell {

struct CommandLineChoice {
  int popupAttribute = 0x1F;
  bool commandLineIsFile = false;
  // The name as the loader receives it: upper case, surrounding blanks
  // removed (empty unless commandLineIsFile).
  std::string fileText;
};

// The number at the start of the text, as a BASIC VAL reads it (leading
// blanks, a sign, digits, a point, an exponent); 0 when it starts with
// none.
double LeadingValue(std::string_view text);

// A value v with 0 < v <= 32000 is a colour, rounded to the nearest
// integer with halves to even; any other text names a card file.
CommandLineChoice ReadCommandLine(std::string_view text);

}  // namespace tessel::shell
