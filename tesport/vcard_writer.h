// Writes vCard 4.0: UTF-8, CRLF line ends, lines folded at 75 octets
// (never inside a UTF-8 sequence), text values escaped.
#pragma once
#include <string>
#include <string_view>

#include "common/card.h"
#include "common/note_slot.h"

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

}  // namespace tessel::tesport
