// Text between the address-book formats (Unicode, mostly UTF-8) and the
// cards (code page 437): decoding the charsets that vCard 2.1 files
// declare, taking bytes that are not UTF-8 as Windows-1252, turning
// Unicode into code page 437 with close letters where the code page has
// none, and the byte-exact glyph form that carries a card's raw lines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tessel::tesport {

// One text that an import changed: whose, where, what the source said and
// what the card holds now (both UTF-8), for the summary and --report.
struct TextChange {
  std::string contact;   // "Name (FILE:LINE)"
  std::string line;      // "line 1" … "line 5", "memo 1" … "memo 4", "note"
  std::string original;
  std::string onCard;
};

// What an import changed in the texts it placed, for the summary line.
struct ImportTally {
  int textsCut = 0;        // values and notes longer than their room
  int charsReplaced = 0;   // characters transliterated or replaced by "?"
  int contactsSkipped = 0; // contacts with no text for a card
  // Letters of other scripts read into Latin through ICU ("Any-Latin");
  // off, they become a close letter or "?" as the table below has them.
  bool transliterate = true;
  // The year the import reads two-digit years against, looked up when
  // first needed (0 until then).
  int thisYear = 0;
  std::vector<TextChange> changes;
};

// Text of unknown origin as valid UTF-8: well-formed UTF-8 sequences stay,
// every other byte is read as Windows-1252 (what old exports that declare
// nothing mostly are).
std::string NormalizeUtf8(std::string_view bytes);
// True when NormalizeUtf8 would give the bytes back unchanged.
bool IsNormalUtf8(std::string_view bytes);

// The bytes at the end of a text cut short that begin a UTF-8 letter the
// cut left unfinished (0 when it ends with a whole one): what a reader
// takes off a value it holds only up to a bound.
std::size_t UnfinishedLetter(std::string_view text);

// Bytes in a named charset as UTF-8: UTF-8, US-ASCII, ISO-8859-1 (Latin-1),
// ISO-8859-15 and Windows-1252, names without regard to case; an unknown
// charset is read as NormalizeUtf8 does.
std::string CharsetToUtf8(std::string_view bytes, std::string_view charset);

// UTF-8 as code page 437 for a card or a note. The text is first composed
// (NFC), so a letter and its accent become the letter the code page has.
// A word holding letters the code page lacks is read into Latin as a
// whole ("Any-Latin": Иванов → Ivanov, 김민수 → gimminsu), and of what
// that gives, the letters the code page has stay (é, ü, ñ, Å) while the
// others become their plain Latin form ("Latin-ASCII": ā → a). What no
// transform reads becomes a close form (“ → ", € → EUR) or "?". Every
// character the code page lacked is counted.
// Tabs become blanks; line ends (CR LF, CR, LF) become one "\n"; other
// control characters count as replaced ("?"), as do characters whose only
// code page 437 form is a control byte (the PC glyph •, ♪ …).
std::string ToCardText(std::string_view utf8, ImportTally& tally);

// Card bytes as UTF-8 text for the standard properties: every byte as its
// glyph, NUL as a blank.
std::string CardTextToUtf8(std::string_view bytes);

// The raw form of card bytes: every byte as its code page 437 glyph
// (control bytes included: ☺, ◙ …), NUL as U+2400 (␀), so that RawToBytes
// gives the same bytes back.
std::string BytesToRaw(std::string_view bytes);
// The bytes of a raw text; a character that is no glyph of the code page is
// taken as ToCardText takes it (and counted).
std::string RawToBytes(std::string_view utf8, ImportTally& tally);

// Decodes one code point at `pos` of valid UTF-8 and moves `pos` past it.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos);

}  // namespace tessel::tesport
