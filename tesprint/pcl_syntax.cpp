/*
 * Splits a byte stream into text, two-character escapes, parameterized commands and raw data, one
 * byte per call to Take. The returned step tells the caller which accessor holds the result, and
 * the caller must use it before taking the next byte. Data lengths are not worked out here: after
 * a command that carries data, the caller announces the count through ExpectData.
 */
#include "tesprint/pcl_syntax.h"

#include "tesprint/page.h"

namespace tessel::tesprint {

namespace {

constexpr uint8_t kEsc = 27;
bool IsParameterized(uint8_t b) { return b >= '!' && b <= '/'; }
// Each group character lies 32 above a final one, which is how a lower-case terminator is turned
// into its upper-case form.
bool IsGroup(uint8_t b) { return b >= '`' && b <= '~'; }
bool IsFinal(uint8_t b) { return b >= '@' && b <= '^'; }
// Values are at most five digits in PCL; longer ones are held at this.
constexpr double kLargestValue = 99999;

}  // namespace

std::string PclCommand::Name() const {
  std::string name = "ESC ";
  name += parameterized;
  if (group) name += group;
  name += valueText;
  name += terminator;
  return name;
}

// The family and group characters in pending_ are kept, so a chained command inherits them.
void PclParser::StartValue() {
  pending_.value = 0;
  pending_.relative = false;
  pending_.valueText.clear();
  decimal_ = false;
  scale_ = 1;
  magnitude_ = 0;
  negative_ = false;
}

PclStep PclParser::Break(std::string name, State next) {
  broken_ = std::move(name);
  state_ = next;
  return PclStep::kBroken;
}

// Call this right after kCommand, before the next byte. The state saved is kValue when the command
// left its sequence open, so chaining resumes after the data; a count of zero or less changes
// nothing.
void PclParser::ExpectData(long n) {
  if (n <= 0) return;
  afterData_ = state_;
  dataLeft_ = n;
  state_ = State::kData;
}

PclStep PclParser::Take(uint8_t b) {
  switch (state_) {
    case State::kText:
      if (b != kEsc) return PclStep::kText;
      state_ = State::kEscape;
      return PclStep::kConsumed;

    case State::kEscape:
      if (IsParameterized(b)) {
        pending_ = PclCommand{};
        pending_.parameterized = static_cast<char>(b);
        continued_ = false;
        StartValue();
        state_ = State::kGroup;
        return PclStep::kConsumed;
      }
      if (b >= '0' && b <= '~') {
        byte_ = b;
        state_ = State::kText;
        return PclStep::kTwoCharacter;
      }
      // ESC ESC: the first is lost, the second may begin a sequence.
      if (b == kEsc) return Break("ESC ESC", State::kEscape);
      return Break("ESC " + ByteName(b), State::kText);

    case State::kGroup:
      state_ = State::kValue;
      if (IsGroup(b)) {
        pending_.group = static_cast<char>(b);
        return PclStep::kConsumed;
      }
      // The group is optional: in ESC (10U the 1 is already part of the value. The state has moved
      // to kValue, so this call does not come back here.
      return Take(b);

    case State::kValue: {
      if (b == ' ') return PclStep::kConsumed;
      if ((b == '+' || b == '-') && pending_.valueText.empty()) {
        pending_.relative = true;
        negative_ = (b == '-');
        // Storing the sign makes valueText non-empty, so a second sign breaks the sequence.
        pending_.valueText += static_cast<char>(b);
        return PclStep::kConsumed;
      }
      if (b >= '0' && b <= '9') {
        // Only the stored text is cut at 16 characters; further digits still count towards the
        // number.
        if (pending_.valueText.size() < 16) pending_.valueText += static_cast<char>(b);
        if (decimal_) {
          scale_ /= 10;
          magnitude_ += (b - '0') * scale_;
        } else if (magnitude_ < kLargestValue) {
          magnitude_ = magnitude_ * 10 + (b - '0');
          // 123456 reaches 12345, then 123456, and is held at 99999.
          if (magnitude_ > kLargestValue) magnitude_ = kLargestValue;
        }
        return PclStep::kConsumed;
      }
      if (b == '.' && !decimal_) {
        decimal_ = true;
        pending_.valueText += '.';
        return PclStep::kConsumed;
      }
      if (IsFinal(b) || IsGroup(b)) {
        // ESC &l1o2A gives two commands: o ends the first as &l1O and leaves the sequence open,
        // then 2A completes &l2A. The copy must be made before StartValue clears pending_. With no
        // digits the value is 0.
        command_ = pending_;
        command_.value = negative_ ? -magnitude_ : magnitude_;
        const bool more = IsGroup(b);
        command_.terminator = static_cast<char>(more ? b - 32 : b);
        continued_ = more;
        state_ = more ? State::kValue : State::kText;
        StartValue();
        return PclStep::kCommand;
      }
      // "ESC &a1l&a255M": a sequence left open by a lower-case character
      // that meets another family's start is taken as a new sequence, as if
      // its ESC had been sent.
      if (continued_ && pending_.valueText.empty() && IsParameterized(b)) {
        pending_ = PclCommand{};
        pending_.parameterized = static_cast<char>(b);
        continued_ = false;
        StartValue();
        state_ = State::kGroup;
        return PclStep::kConsumed;
      }
      std::string name = "ESC ";
      name += pending_.parameterized;
      if (pending_.group) name += pending_.group;
      name += pending_.valueText;
      name += ' ';
      name += ByteName(b);
      // The offending byte is used up and appears only in the name, except that an ESC also opens
      // a new sequence.
      return Break(std::move(name), b == kEsc ? State::kEscape : State::kText);
    }

    case State::kData:
      byte_ = b;
      // Data bytes are not examined, so an ESC among them starts nothing. The saved state returns
      // with the last one.
      if (--dataLeft_ == 0) state_ = afterData_;
      return PclStep::kDataByte;
  }
  return PclStep::kText;
}

}  // namespace tessel::tesprint
