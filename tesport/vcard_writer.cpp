#include "tesport/vcard_writer.h"

#include <array>
#include <initializer_list>
#include <vector>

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

void AppendEscaped(std::string& out, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!NeedsEscape(text[i])) continue;
    out.append(text.substr(from, i - from));
    out += '\\';
    out += text[i] == '\n' ? 'n' : text[i];
    from = i + 1;
  }
  out.append(text.substr(from));
}

// Appends one content line folded, with its CRLF: the line is written
// straight into the vCard, cut at 75 octets (never inside a UTF-8
// sequence), each further piece after CRLF and a blank.
void AppendFolded(std::string& out, std::string_view line) {
  std::size_t room = kFoldOctets;
  while (line.size() > room) {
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

// Builds each content line in one reused buffer, then folds it into the
// vCard.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  // NAME:VALUE with the value as it is.
  void Add(std::string_view name, std::string_view value) {
    Start(name);
    line_.append(value);
    AppendFolded(out_, line_);
  }
  // NAME:VALUE with the value escaped.
  void AddText(std::string_view name, std::string_view value) {
    Start(name);
    AppendEscaped(line_, value);
    AppendFolded(out_, line_);
  }
  // NAME:A;B;C with each component escaped.
  void AddStructured(std::string_view name, std::initializer_list<std::string_view> components) {
    Start(name);
    bool first = true;
    for (std::string_view c : components) {
      if (!first) line_ += ';';
      first = false;
      AppendEscaped(line_, c);
    }
    AppendFolded(out_, line_);
  }

 private:
  void Start(std::string_view name) {
    line_.assign(name);
    line_ += ':';
  }
  std::string& out_;
  std::string line_;
};

}  // namespace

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
  CardFields f = ReadCardFields(card, note);
  Writer w(out);
  out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  w.Add("PRODID", "-//Tessel//tesport//EN");
  if (!uid.empty()) w.AddText("UID", uid);
  w.AddText("FN", f.name);
  const Address& a = f.address;
  if (!a.Empty()) w.AddStructured("ADR", {"", "", a.street, a.locality, a.region, a.postalCode, a.country});
  for (std::size_t i = 0; i < f.phones.size(); ++i) w.AddText("TEL;VALUE=text;TYPE=" + f.phoneTypes[i], f.phones[i]);
  for (const std::string& mail : f.emails) w.AddText("EMAIL", mail);
  if (!f.organisation.empty()) w.AddText("ORG", f.organisation);
  if (!f.birthday.empty()) w.Add("BDAY", f.birthday);
  for (const std::string& url : f.urls) w.AddText("URL", url);
  std::string noteText;
  for (const std::string& line : f.otherLines) {
    noteText += line;
    noteText += '\n';
  }
  if (!f.note.empty()) {
    if (!noteText.empty()) noteText += '\n';
    noteText += f.note;
  }
  while (!noteText.empty() && noteText.back() == '\n') noteText.pop_back();
  if (!noteText.empty()) w.AddText("NOTE", noteText);
  char name[] = "X-TESSEL-LINE0";
  for (int n = 1; n <= kLineCount; ++n) {
    std::string_view line = card.Line(n);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    name[13] = char('0' + n);
    w.AddText(name, BytesToRaw(line));
  }
  if (card.HasNote() && note) w.AddText("X-TESSEL-NOTE", JoinNoteLines(*note, BytesToRaw));
  if (card.noteNumber < kNoNoteNumber) w.Add("X-TESSEL-NOTENUMBER", std::to_string(card.noteNumber));
  out += "END:VCARD\r\n";
}

}  // namespace tessel::tesport
