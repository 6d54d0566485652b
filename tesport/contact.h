// A contact as the address-book formats give it, before it becomes a card:
// texts in UTF-8, in the order the source lists them. A contact that
// tesport itself exported also carries the card's raw lines and note.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tessel::tesport {

struct Address {
  std::string street;    // street lines (and post-office box, extended address) joined by ", "
  std::string locality;
  std::string region;
  std::string postalCode;
  std::string country;
  bool Empty() const { return street.empty() && locality.empty() && region.empty() && postalCode.empty() && country.empty(); }
};

// The card exactly as tessel held it: the nine lines in the raw glyph form
// (see unicode_text.h), the note text (lines joined by "\n") when the card
// had a note, and the no-note byte when it was not the usual 9.
struct RawCard {
  std::array<std::string, 9> lines;
  std::optional<std::string> note;
  std::optional<int> noNoteNumber;
};

struct Contact {
  std::string source;  // file name, for messages
  int line = 0;        // where the contact starts in it
  std::string name;    // the formatted name
  std::vector<Address> addresses;
  std::vector<std::string> phones;
  // The kind of each phone, where the source says: "home", "work", "cell"
  // (index as in `phones`; missing or "" for none).
  std::vector<std::string> phoneTypes;
  std::vector<std::string> emails;
  std::vector<std::string> urls;
  std::string organisation;
  std::string birthday;  // as the source writes it
  std::string note;
  // Further labelled data for the note ("Nickname", "Fax", custom fields).
  std::vector<std::pair<std::string, std::string>> extras;
  std::optional<RawCard> raw;
};

// Where a reader hands each contact as soon as it is read.
using ContactSink = std::function<void(Contact&&)>;

// Bad input: where and what. `line` 0 means the file as a whole.
struct InputError : std::runtime_error {
  InputError(std::string file, int line, const std::string& what)
      : std::runtime_error(what), file(std::move(file)), line(line) {}
  std::string file;
  int line;
  // "FILE:LINE: what" (or "FILE: what").
  std::string Message() const {
    std::string message = file;
    if (line > 0) message += ':' + std::to_string(line);
    message += ": ";
    message += what();
    return message;
  }
};

// A failed file step as bad input: the step's words ("open: Permission
// denied") without the file name they begin with, which the message puts
// first already.
inline InputError FileInputError(const std::string& file, const std::string& detail) {
  const std::string named = file + ": ";
  return InputError(file, 0, detail.starts_with(named) ? detail.substr(named.size()) : detail);
}

}  // namespace tessel::tesport
