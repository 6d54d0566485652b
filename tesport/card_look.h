// What a card's lines are, for the standard properties of an export. A
// line becomes a typed property only where its look or the import that
// wrote the card says so:
//  - the look: a phone number (extensions, vanity letters, "/" and "."
//    included) is a phone, a name@host.domain an e-mail, "http…" or
//    "www." a web address, a yy-mm-dd memo 4 the birthday, a line 3 of
//    the form "Place, ST 12345" (a postal code or a short upper-case
//    region) the address with line 2 as its street;
//  - the import: a line that import cut is whole again from the note's
//    labelled value ("E-mail: …", "Organisation: …"), and takes that
//    label's type; a card laid out as import lays contacts out (phones on
//    line 4 and memo 2, e-mails on line 5 and memo 3, at least one of
//    them there and nothing else in their place) has its address on lines
//    2-3 and its organisation on memo 1; the note's "Phone: …", "Mobile:
//    …", "Fax: …", "E-mail: …", "URL: …" and "Birthday: yyyy-mm-dd"
//    entries at its top are phones, e-mails, web addresses and the whole
//    birthday.
// Line 1 is the name. Every other line goes to the note's text, in card
// order, and the note's entries that became properties leave it.
#pragma once
#include <optional>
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
  std::vector<std::string> phoneTypes;  // as `phones`: home, work, cell, fax, pager, voice
  std::vector<std::string> emails;
  std::vector<std::string> urls;
  std::string organisation;
  std::string birthday;  // yyyymmdd, or --mmdd
  std::vector<std::string> otherLines;
  std::string note;      // the note's text, lines joined by "\n", blank ends dropped

  // Empties every field, keeping the room the texts had.
  void Clear();
};

// The kinds a phone without one gets on export, in card order, each once:
// abook keeps one phone of each (and drops a TEL without TYPE).
inline constexpr const char* kDefaultPhoneTypes[] = {"home", "cell", "work"};

// `note` is null for a card without a note. Texts come out as UTF-8.
CardFields ReadCardFields(const CardRecord& card, const NoteText* note);
// The same into `fields`, with two-digit years read against `currentYear`
// (see DateFromCard).
void ReadCardFields(const CardRecord& card, const NoteText* note, int currentYear, CardFields& fields);

bool LooksLikePhone(std::string_view text);
bool LooksLikeEmail(std::string_view text);
bool LooksLikeUrl(std::string_view text);
// A yy-mm-dd or --mm-dd date as a vCard date (yyyymmdd, --mmdd). Two-digit
// years are read as the latest year not after `currentYear` (a birthday
// lies in the past). Empty when the text is no such date.
std::string DateFromCard(std::string_view text, int currentYear);
// Line 3 as import writes it: "Locality", "Locality, Region Code",
// "Locality, Region", "Locality, Code", each optionally followed by
// ", Country"; a postal code may hold a blank ("411 38", "SW1A 1AA",
// "H2X 1Y4"). Nullopt for a line of another form.
std::optional<Address> ReadLocalityLine(std::string_view line);
// ReadLocalityLine, and a line of another form as the locality whole.
Address SplitLocality(std::string_view line);
// The line without its trailing blanks, looked at eight bytes at a time
// from the end: card lines and note lines are mostly blanks.
std::string_view WithoutTrailingBlanks(std::string_view line);
// The year now, for reading two-digit years.
int ThisYear();

// The note text in the form the export carries: each line without its
// trailing blanks, lines joined by "\n", blank lines at the end dropped;
// code page 437 bytes are kept (the caller converts).
std::string NoteBytes(const NoteText& note);
// NoteBytes with each line converted by `convert` (CardTextToUtf8 or
// BytesToRaw); the line ends stay "\n".
std::string JoinNoteLines(const NoteText& note, std::string (*convert)(std::string_view));
// The same with each line as its code page 437 glyphs (NUL as
// `nulGlyph`), appended to `out`.
void AppendNoteGlyphs(std::string& out, const NoteText& note, char32_t nulGlyph);

}  // namespace tessel::tesport
