// What a card's lines are, read by their look, for the standard
// properties of an export: a line that reads as a phone number is a phone,
// one with an "@" an e-mail, one that starts "http" or "www." a web
// address, a yy-mm-dd date on memo 4 the birthday. Line 1 is the name,
// line 2 (unless it reads as one of those) the street, line 3 the
// locality line, memo 1 the organisation; other text lines are kept as
// further lines for the note.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/card.h"
#include "common/note_slot.h"
#include "tesport/contact.h"

namespace tessel::tesport {

struct CardFields {
  std::string name;
  Address address;
  std::vector<std::string> phones;
  std::vector<std::string> emails;
  std::vector<std::string> urls;
  std::string organisation;
  std::string birthday;  // yyyymmdd, or --mmdd
  std::vector<std::string> otherLines;
  std::string note;      // the note's text, lines joined by "\n", blank ends dropped
};

// `note` is null for a card without a note. Texts come out as UTF-8.
CardFields ReadCardFields(const CardRecord& card, const NoteText* note);

bool LooksLikePhone(std::string_view text);
bool LooksLikeEmail(std::string_view text);
bool LooksLikeUrl(std::string_view text);
// A yy-mm-dd or --mm-dd date as a vCard date (yyyymmdd, --mmdd). Two-digit
// years are read as the latest year not after `currentYear` (a birthday
// lies in the past). Empty when the text is no such date.
std::string DateFromCard(std::string_view text, int currentYear);
// "Maple Falls, WA 98266" into locality, region and postal code.
Address SplitLocality(std::string_view line);

// The note text in the form the export carries: each line without its
// trailing blanks, lines joined by "\n", blank lines at the end dropped;
// code page 437 bytes are kept (the caller converts).
std::string NoteBytes(const NoteText& note);
// NoteBytes with each line converted by `convert` (CardTextToUtf8 or
// BytesToRaw); the line ends stay "\n".
std::string JoinNoteLines(const NoteText& note, std::string (*convert)(std::string_view));

}  // namespace tessel::tesport
