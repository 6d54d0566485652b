// The syntax of PCL escape sequences, apart from what they mean:
//   ESC x              a two-character sequence (x from '0' to '~')
//   ESC p g v1 c1 … vn Cn
//                      a parameterized sequence: p from '!' to '/', an
//                      optional group character g ('`' to '~'), then values
//                      (sign, digits, decimal point; blanks are skipped),
//                      each followed by a parameter character, lower case
//                      when another command of the same family follows,
//                      upper case on the last.
// Commands ending in "W" are followed by as many bytes of data as their
// value says; the reader of the commands asks for them with ExpectData.
#pragma once
#include <cstdint>
#include <string>

namespace tessel::tesprint {

struct PclCommand {
  char parameterized = 0;  // '&', '(', '*', ')' …
  char group = 0;          // 'a', 'l', 's' …, or 0 (ESC (10U has none)
  char terminator = 0;     // the parameter character, upper case
  double value = 0;        // the value, its sign included
  bool relative = false;   // the value had a sign: a move from where the cursor is
  std::string valueText;   // the value as sent, without blanks, for naming

  // "ESC &a2100H": how the command is named among unknown codes.
  std::string Name() const;
};

enum class PclStep {
  kConsumed,      // part of a sequence; nothing to do yet
  kText,          // not part of any sequence: a character or control code
  kTwoCharacter,  // ESC x is complete; byte() is x
  kCommand,       // a command is complete: command()
  kDataByte,      // one byte of a command's data: byte()
  kBroken,        // a sequence that breaks the syntax ended: brokenName()
};

class PclParser {
 public:
  PclStep Take(uint8_t b);

  const PclCommand& command() const { return command_; }
  uint8_t byte() const { return byte_; }
  const std::string& brokenName() const { return broken_; }
  // The next n bytes after the command just taken are its data.
  void ExpectData(long n);
  // A sequence is begun but not ended (the job was cut off in it).
  bool inSequence() const { return state_ != State::kText && state_ != State::kData; }

 private:
  enum class State { kText, kEscape, kGroup, kValue, kData };
  void StartValue();
  PclStep Break(std::string name, State next);

  State state_ = State::kText;
  State afterData_ = State::kText;
  long dataLeft_ = 0;
  uint8_t byte_ = 0;
  bool continued_ = false;  // the last command ended in a lower-case character
  bool decimal_ = false;
  double scale_ = 1;
  double magnitude_ = 0;
  bool negative_ = false;
  PclCommand command_;
  PclCommand pending_;
  std::string broken_;
};

}  // namespace tessel::tesprint
