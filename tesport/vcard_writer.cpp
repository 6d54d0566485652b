/*
 * Turns card records into vCard 4.0 text appended to a caller's string. Append has ReadCardFields
 * fill fields_, writes the standard properties from it, then the raw card lines and the raw note.
 * A content line goes straight into the output between Begin, which keeps its start in start_, and
 * End, which closes it or passes it through line_ to be folded; nothing else may be written to the
 * output in between, and one line must end before the next begins. EscapeText and FoldLine give
 * the same escaping and folding on strings of their own.
 */
#include "tesport/vcard_writer.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "common/cp437.h"
#include "tesport/card_look.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {
namespace {

constexpr std::size_t kFoldOctets = 75;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The bytes a text value escapes, as a table looked up once a byte.
constexpr auto kEscaped = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {'\\', ',', ';', '\n'}) table[c] = true;
  return table;
}();

bool NeedsEscape(char c) { return kEscaped[static_cast<unsigned char>(c)]; }

// Whether the text escapes nothing (most do not): a test of every byte
// without a branch, so that the compiler can do several at once.
bool AllPlain(std::string_view text) {
  bool any = false;
  for (char c : text) any |= NeedsEscape(c);
  return !any;
}

// Copies the stretches between escaped bytes whole, with `from` at the first byte not yet copied.
// For a,b it appends a, then a backslash and the comma, then b; a line feed becomes a backslash
// and the letter n, so no value can break its content line.
void AppendEscaped(std::string& out, std::string_view text) {
  if (AllPlain(text)) {
    out.append(text.data(), text.size());
    return;
  }
  const char* from = text.data();
  const char* const end = from + text.size();
  for (const char* at = from; at != end; ++at) {
    if (!NeedsEscape(*at)) continue;
    out.append(from, std::size_t(at - from));
    out += '\\';
    out += *at == '\n' ? 'n' : *at;
    from = at + 1;
  }
  out.append(from, std::size_t(end - from));
}

// Appends one content line folded, with its CRLF: cut at 75 octets (never
// inside a UTF-8 sequence), each further piece after CRLF and a blank.
void AppendFolded(std::string& out, std::string_view line) {
  std::size_t room = kFoldOctets;
  while (line.size() > room) {
    // line[cut] is the first octet of the next piece, so the cut moves back while that octet
    // continues a character. With a two-byte character at octets 74 and 75 of an 80-octet line,
    // cut goes from 75 to 74, and both its bytes open the next piece.
    std::size_t cut = room;
    while (cut > 0 && IsContinuationByte(line[cut])) --cut;
    if (cut == 0) cut = room;  // bytes that are no UTF-8: cut where the room ends
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kFoldOctets - 1;  // the leading blank counts
  }
  out.append(line);
  out += "\r\n";
}

// A card line or note as its raw glyphs, NUL as U+2400, as BytesToRaw
// gives them.
constexpr char32_t kRawNul = 0x2400;

}  // namespace

VcardWriter::VcardWriter() : year_(ThisYear()) {}

void VcardWriter::Begin(std::string& out, std::string_view name, std::string_view nameTail) {
  start_ = out.size();
  out.append(name);
  out.append(nameTail);
  out += ':';
}

void VcardWriter::End(std::string& out) {
  // The length leaves out the CRLF, so a line of exactly 75 octets still goes out unfolded.
  if (out.size() - start_ <= kFoldOctets) {
    out += "\r\n";
    return;
  }
  // The line is copied out before `out` is cut back, as AppendFolded writes over the very place it
  // stood. line_ keeps its memory for the next long line.
  line_.assign(out, start_);
  out.resize(start_);
  AppendFolded(out, line_);
}

// The value goes out unescaped, so it must hold no backslash, comma, semicolon or line feed that
// is meant as text; AddText is for those.
void VcardWriter::Add(std::string& out, std::string_view name, std::string_view value) {
  Begin(out, name);
  out.append(value);
  End(out);
}

void VcardWriter::AddText(std::string& out, std::string_view name, std::string_view value, std::string_view nameTail) {
  Begin(out, name, nameTail);
  AppendEscaped(out, value);
  End(out);
}

// The semicolons between components stay bare while those inside one are escaped, which keeps the
// two apart. Empty components still get their separator, so each keeps its position.
void VcardWriter::AddStructured(std::string& out, std::string_view name, std::initializer_list<std::string_view> components) {
  Begin(out, name);
  bool first = true;
  for (std::string_view c : components) {
    if (!first) out += ';';
    first = false;
    AppendEscaped(out, c);
  }
  End(out);
}

void VcardWriter::Append(std::string& out, const CardRecord& card, const NoteText* note, std::string_view uid) {
  ReadCardFields(card, note, year_, fields_);
  const CardFields& f = fields_;
  out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  Add(out, "PRODID", "-//Tessel//tesport//EN");
  if (!uid.empty()) AddText(out, "UID", uid);
  AddText(out, "FN", f.name);
  const Address& a = f.address;
  if (!a.Empty()) AddStructured(out, "ADR", {"", "", a.street, a.locality, a.region, a.postalCode, a.country});
  // phoneTypes runs parallel to phones and must be at least as long. The type is the name's tail:
  // a type of home gives TEL;VALUE=text;TYPE=home: and then the number.
  for (std::size_t i = 0; i < f.phones.size(); ++i) AddText(out, "TEL;VALUE=text;TYPE=", f.phones[i], f.phoneTypes[i]);
  for (const std::string& mail : f.emails) AddText(out, "EMAIL", mail);
  if (!f.organisation.empty()) AddText(out, "ORG", f.organisation);
  if (!f.birthday.empty()) Add(out, "BDAY", f.birthday);
  for (const std::string& url : f.urls) AddText(out, "URL", url);
  // NOTE gathers the lines that fitted no other property, then the note after a blank line. Lines
  // a and b with note c give a, b, an empty line and c; line ends at the very end are dropped.
  text_.clear();
  for (const std::string& line : f.otherLines) {
    text_ += line;
    text_ += '\n';
  }
  if (!f.note.empty()) {
    if (!text_.empty()) text_ += '\n';
    text_ += f.note;
  }
  while (!text_.empty() && text_.back() == '\n') text_.pop_back();
  if (!text_.empty()) AddText(out, "NOTE", text_);
  char name[] = "X-TESSEL-LINE0";
  for (int n = 1; n <= kLineCount; ++n) {
    const std::string_view line = WithoutTrailingBlanks(card.Line(n));
    // Index 13 is the final 0 of the name, replaced by the line's digit; there is room for one
    // digit only. Empty lines are written too, so every line number appears.
    name[13] = char('0' + n);
    text_.clear();
    cp437::AppendGlyphsUtf8(text_, line, kRawNul);
    AddText(out, name, text_);
  }
  if (card.HasNote() && note) {
    text_.clear();
    AppendNoteGlyphs(text_, *note, kRawNul);
    AddText(out, "X-TESSEL-NOTE", text_);
  }
  if (card.noteNumber < kNoNoteNumber) Add(out, "X-TESSEL-NOTENUMBER", std::to_string(card.noteNumber));
  out += "END:VCARD\r\n";
}

std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

std::string FoldLine(std::string_view line) {
  std::string out;
  AppendFolded(out, line);
  return out;
}

std::string CardToVcard(const CardRecord& card, const NoteText* note, std::string_view uid) {
  std::string out;
  AppendVcard(out, card, note, uid);
  return out;
}

void AppendVcard(std::string& out, const CardRecord& card, const NoteText* note, std::string_view uid) {
  VcardWriter().Append(out, card, note, uid);
}

}  // namespace tessel::tesport
