#include "tesport/vcard_writer.h"

#include <vector>

#include "tesport/card_look.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {
namespace {

constexpr std::size_t kFoldOctets = 75;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void Add(std::string& out, std::string_view name, std::string_view value) {
  std::string line(name);
  line += ':';
  line += value;
  out += FoldLine(line);
}

std::string Structured(const std::vector<std::string>& components) {
  std::string out;
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) out += ';';
    out += EscapeText(components[i]);
  }
  return out;
}

}  // namespace

std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ',': out += "\\,"; break;
      case ';': out += "\\;"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

std::string FoldLine(std::string_view line) {
  std::string out;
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
  return out;
}

std::string CardToVcard(const CardRecord& card, const NoteText* note, std::string_view uid) {
  CardFields f = ReadCardFields(card, note);
  std::string out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  Add(out, "PRODID", "-//Tessel//tesport//EN");
  if (!uid.empty()) Add(out, "UID", EscapeText(uid));
  Add(out, "FN", EscapeText(f.name));
  const Address& a = f.address;
  if (!a.Empty()) Add(out, "ADR", Structured({"", "", a.street, a.locality, a.region, a.postalCode, a.country}));
  for (const std::string& phone : f.phones) Add(out, "TEL;VALUE=text", EscapeText(phone));
  for (const std::string& mail : f.emails) Add(out, "EMAIL", EscapeText(mail));
  if (!f.organisation.empty()) Add(out, "ORG", EscapeText(f.organisation));
  if (!f.birthday.empty()) Add(out, "BDAY", f.birthday);
  for (const std::string& url : f.urls) Add(out, "URL", EscapeText(url));
  std::string noteText;
  for (const std::string& line : f.otherLines) noteText += line + "\n";
  if (!f.note.empty()) noteText += (noteText.empty() ? "" : "\n") + f.note;
  while (!noteText.empty() && noteText.back() == '\n') noteText.pop_back();
  if (!noteText.empty()) Add(out, "NOTE", EscapeText(noteText));
  for (int n = 1; n <= kLineCount; ++n) {
    std::string_view line = card.Line(n);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    Add(out, "X-TESSEL-LINE" + std::to_string(n), EscapeText(BytesToRaw(line)));
  }
  if (card.HasNote() && note) Add(out, "X-TESSEL-NOTE", EscapeText(JoinNoteLines(*note, BytesToRaw)));
  if (card.noteNumber < kNoNoteNumber) Add(out, "X-TESSEL-NOTENUMBER", std::to_string(card.noteNumber));
  out += "END:VCARD\r\n";
  return out;
}

}  // namespace tessel::tesport
