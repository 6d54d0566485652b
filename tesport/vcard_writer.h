// Writes vCard 4.0: UTF-8, CRLF line ends, lines folded at 75 octets
// (never inside a UTF-8 sequence), text values escaped.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/card.h"
#include "common/note_slot.h"
#include "tesport/card_look.h"

namespace tessel::tesport {

// Escapes a text value: \ , ; and line ends.
std::string EscapeText(std::string_view text);
// One content line, folded, with its CRLF.
std::string FoldLine(std::string_view line);

// The vCard of one card: the standard properties as ReadCardFields finds
// them (every TEL with a TYPE: abook drops a TEL without one), then the nine raw lines (X-TESSEL-LINE1 … 9), the note
// (X-TESSEL-NOTE, when the card has one) and a no-note byte other than 9
// (X-TESSEL-NOTENUMBER), which give the card back byte for byte.
std::string CardToVcard(const CardRecord& card, const NoteText* note, std::string_view uid);
// The same, appended to a vCard file being made.
void AppendVcard(std::string& out, const CardRecord& card, const NoteText* note, std::string_view uid);

// Appends vCards card after card, its working room reused from one card
// to the next, and the year for two-digit birthdays read once.
class VcardWriter {
 public:
  VcardWriter();
  void Append(std::string& out, const CardRecord& card, const NoteText* note, std::string_view uid);

 private:
  // One content line: NAME:VALUE straight into `out`, folded there when
  // it is longer than a line.
  void Begin(std::string& out, std::string_view name, std::string_view nameTail = {});
  void End(std::string& out);
  void Add(std::string& out, std::string_view name, std::string_view value);
  void AddText(std::string& out, std::string_view name, std::string_view value, std::string_view nameTail = {});
  void AddStructured(std::string& out, std::string_view name, std::initializer_list<std::string_view> components);

  int year_;
  std::size_t start_ = 0;  // where the content line being made starts in `out`
  std::string line_;       // a long content line, while it is folded
  std::string text_;       // a value being put together
  CardFields fields_;
};

}  // namespace tessel::tesport
