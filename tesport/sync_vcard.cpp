#include "tesport/sync_vcard.h"

#include <algorithm>
#include <ctime>

#include "tesport/card_layout.h"
#include "tesport/card_look.h"
#include "tesport/unicode_text.h"
#include "tesport/vcard_reader.h"
#include "tesport/vcard_writer.h"

namespace tessel::tesport {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

std::size_t ValueStart(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

std::string HeadOf(std::string_view line) { return std::string(line.substr(0, ValueStart(line))); }
std::string ValueOf(std::string_view line) {
  std::size_t colon = ValueStart(line);
  return colon == std::string_view::npos ? std::string() : std::string(line.substr(colon + 1));
}

// A head without the transfer encoding and charset: sync writes values
// as plain UTF-8.
std::string CleanHead(std::string_view head) {
  std::string out;
  std::size_t start = 0;
  bool first = true;
  for (std::size_t i = 0; i <= head.size(); ++i) {
    if (i < head.size() && head[i] != ';') continue;
    std::string part(head.substr(start, i - start));
    std::string upper = Upper(part);
    bool drop = !first && (upper.starts_with("ENCODING=") || upper.starts_with("CHARSET=") ||
                           upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "8BIT");
    if (!drop) out += (first ? "" : ";") + part;
    first = false;
    start = i + 1;
  }
  return out;
}

// Splits a structured value at unescaped ";", the parts still escaped.
std::vector<std::string> Components(std::string_view value) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == '\\') {
      ++i;
      continue;
    }
    if (i == value.size() || value[i] == ';') {
      parts.emplace_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string JoinComponents(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ";" : "") + parts[i];
  return out;
}

enum class Kind { Blank, Name, Street, Locality, Phone, Email, Url, Org, Birthday, Other };

// What the export makes of `text` on line `n`, asked of the export
// mapping itself.
Kind KindOf(int n, std::string_view text) {
  if (Trim(text).empty()) return Kind::Blank;
  if (n == 1) return Kind::Name;
  CardRecord probe = BlankRecord();
  for (int i = 1; i <= kLineCount; ++i) probe.SetLine(i, "");
  probe.SetLine(n, text);
  CardFields f = ReadCardFields(probe, nullptr);
  if (!f.birthday.empty()) return Kind::Birthday;
  if (!f.phones.empty()) return Kind::Phone;
  if (!f.emails.empty()) return Kind::Email;
  if (!f.urls.empty()) return Kind::Url;
  if (!f.address.street.empty()) return Kind::Street;
  if (!f.address.Empty()) return Kind::Locality;
  if (!f.organisation.empty()) return Kind::Org;
  return Kind::Other;
}

std::string CardUtf8(std::string_view line) { return CardTextToUtf8(Trim(line)); }

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &t);
  return text;
}

class Patcher {
 public:
  Patcher(std::string_view bytes) : doc_(VcardLines::Parse(bytes)) {
    version4_ = Trim(doc_.Value("VERSION")) == "4.0";
  }

  void Line(int n, std::string_view was, std::string_view now) {
    Kind before = KindOf(n, was), after = KindOf(n, now);
    const std::string value = CardUtf8(now);
    int at = -1;
    std::string head, oldBirthday;
    // The country is the line's when it names one, else the vCard's own.
    const bool hadCountry = before == Kind::Locality && !SplitLocality(CardUtf8(was)).country.empty();
    switch (before) {
      case Kind::Phone: at = Take("TEL", was, n, {"TEL:"}, head); break;
      case Kind::Email: at = Take("EMAIL", was, n, {"MAILTO:"}, head); break;
      case Kind::Url: at = Take("URL", was, n, {}, head); break;
      case Kind::Org: at = TakeFirst("ORG", head); break;
      case Kind::Birthday:
        if (int bday = Find("BDAY"); bday >= 0) oldBirthday = Trim(UnescapeText(ValueOf(doc_.lines[std::size_t(bday)].text)));
        at = TakeFirst("BDAY", head);
        break;
      case Kind::Street: SetAddress(n, "", false); break;
      case Kind::Locality: SetAddress(n, "", hadCountry); break;
      case Kind::Other: noteDue_ = true; break;
      default: break;
    }
    if (before != after) head.clear();  // a different property: its parameters do not carry over
    switch (after) {
      case Kind::Name: SetName(value); break;
      case Kind::Phone: Put("TEL", head.empty() ? (version4_ ? "TEL;VALUE=text" : "TEL") : head, EscapeText(value), at); break;
      case Kind::Email: Put("EMAIL", head.empty() ? "EMAIL" : head, EscapeText(value), at); break;
      case Kind::Url: Put("URL", head.empty() ? "URL" : head, EscapeText(value), at); break;
      case Kind::Org: Put("ORG", head.empty() ? "ORG" : head, EscapeText(value), at); break;
      case Kind::Birthday: Put("BDAY", head.empty() ? "BDAY" : head, Birthday(now, oldBirthday), at); break;
      case Kind::Street: SetAddress(n, value, false); break;
      case Kind::Locality: SetAddress(n, value, hadCountry); break;
      case Kind::Other: noteDue_ = true; break;
      case Kind::Blank:
        if (n == 1) SetName("");
        break;
    }
  }

  void NoteDue() { noteDue_ = true; }

  std::string Finish(const Contact& contact, const SyncCard& now, std::string_view uid) {
    if (noteDue_) SetNote(contact, now);
    // The X-TESSEL- copy anew, from the card as it is now.
    for (std::size_t i = doc_.lines.size(); i-- > 0;)
      if (PropertyName(doc_.lines[i].text).starts_with("X-TESSEL-")) doc_.lines.erase(doc_.lines.begin() + long(i));
    CardRecord record = RecordOf(now);
    std::optional<NoteText> note = NoteOf(now);
    if (note) record.noteNumber = kFirstNoteNumber;
    VcardLines copy = VcardLines::Parse(CardToVcard(record, note ? &*note : nullptr, uid));
    for (const VcardLines::Line& line : copy.lines)
      if (PropertyName(line.text).starts_with("X-TESSEL-")) Insert(End(), line.text);
    if (int rev = Find("REV"); rev >= 0) Replace(rev, "REV:" + UtcStamp());
    return doc_.Bytes();
  }

 private:
  int Find(std::string_view name, int from = 0) const {
    for (std::size_t i = std::size_t(from); i < doc_.lines.size(); ++i)
      if (PropertyName(doc_.lines[i].text) == name) return int(i);
    return -1;
  }
  int FindLast(std::string_view name) const {
    int last = -1;
    for (std::size_t i = 0; i < doc_.lines.size(); ++i)
      if (PropertyName(doc_.lines[i].text) == name) last = int(i);
    return last;
  }
  int End() const { return int(doc_.lines.size()) - 1; }
  void Insert(int at, std::string text) { doc_.lines.insert(doc_.lines.begin() + at, {std::move(text), ""}); }
  void Replace(int at, std::string text) { doc_.lines[std::size_t(at)] = {std::move(text), ""}; }
  void Erase(int at) { doc_.lines.erase(doc_.lines.begin() + at); }

  // Removes the property whose value gives `was` on line n; its place
  // and head are returned for a replacement.
  int Take(std::string_view name, std::string_view was, int n, std::vector<std::string> prefixes, std::string& head) {
    const std::string wanted = Trim(was);
    for (int i = Find(name); i >= 0; i = Find(name, i + 1)) {
      const std::string& text = doc_.lines[std::size_t(i)].text;
      if (name == "TEL" && Upper(HeadOf(text)).find("FAX") != std::string::npos) continue;
      std::string value = Trim(UnescapeText(ValueOf(text)));
      for (const std::string& prefix : prefixes)
        if (Upper(value.substr(0, prefix.size())) == prefix) value.erase(0, prefix.size());
      ImportTally tally;
      std::string card = Trim(ToCardText(value, tally));
      if (Trim(std::string_view(card).substr(0, LineWidth(n))) != wanted) continue;
      head = CleanHead(HeadOf(text));
      Erase(i);
      return i;
    }
    return -1;
  }
  int TakeFirst(std::string_view name, std::string& head) {
    int i = Find(name);
    if (i < 0) return -1;
    head = CleanHead(HeadOf(doc_.lines[std::size_t(i)].text));
    Erase(i);
    return i;
  }
  void Put(std::string_view name, const std::string& head, const std::string& value, int at) {
    if (at < 0) {
      int last = FindLast(name);
      at = last >= 0 ? last + 1 : End();
    }
    Insert(at, head + ":" + value);
  }

  void SetName(const std::string& name) {
    int fn = Find("FN");
    if (fn >= 0) Replace(fn, CleanHead(HeadOf(doc_.lines[std::size_t(fn)].text)) + ":" + EscapeText(name));
    else Insert(std::max(1, Find("VERSION") + 1), "FN:" + EscapeText(name));
    int n = Find("N");
    if (n < 0) return;
    std::size_t space = name.rfind(' ');
    std::string family = space == std::string::npos ? name : name.substr(space + 1);
    std::string given = space == std::string::npos ? "" : name.substr(0, space);
    Replace(n, CleanHead(HeadOf(doc_.lines[std::size_t(n)].text)) + ":" + EscapeText(family) + ";" +
                   EscapeText(given) + ";;;");
  }

  // Line 2 is the first address's street, line 3 its locality, region,
  // postal code and (when the line names one) country.
  void SetAddress(int n, const std::string& value, bool withCountry) {
    int at = -1;
    for (int i = Find("ADR"); i >= 0; i = Find("ADR", i + 1)) {
      if (at < 0) at = i;
      if (Upper(HeadOf(doc_.lines[std::size_t(i)].text)).find("PREF") != std::string::npos) {
        at = i;
        break;
      }
    }
    std::vector<std::string> parts = at >= 0 ? Components(ValueOf(doc_.lines[std::size_t(at)].text))
                                             : std::vector<std::string>();
    parts.resize(std::max<std::size_t>(parts.size(), 7));
    if (n == 2) {
      parts[0] = parts[1] = "";
      parts[2] = EscapeText(value);
    } else {
      Address a = SplitLocality(value);
      parts[3] = EscapeText(a.locality);
      parts[4] = EscapeText(a.region);
      parts[5] = EscapeText(a.postalCode);
      if (withCountry || !a.country.empty()) parts[6] = EscapeText(a.country);
    }
    bool empty = true;
    for (const std::string& part : parts) empty = empty && part.empty();
    std::string head = at >= 0 ? CleanHead(HeadOf(doc_.lines[std::size_t(at)].text)) : "ADR";
    if (at >= 0 && empty) Erase(at);
    else if (at >= 0) Replace(at, head + ":" + JoinComponents(parts));
    else if (!empty) Put("ADR", head, JoinComponents(parts), -1);
  }

  // A yy-mm-dd birthday with the century of the vCard's birthday (and
  // its style), so that a changed day never moves the year by 100.
  static std::string Birthday(std::string_view line, const std::string& old) {
    std::string text = Trim(line);
    if (text.starts_with("--")) return "--" + text.substr(2, 2) + text.substr(5, 2);
    std::string century;
    if (old.size() >= 4 && std::all_of(old.begin(), old.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
      century = old.substr(0, 2);
    if (century.empty()) {
      std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      std::string date = DateFromCard(text, local.tm_year + 1900);
      return date.empty() ? text : date;
    }
    std::string year = century + text.substr(0, 2), month = text.substr(3, 2), day = text.substr(6, 2);
    bool dashed = old.size() >= 5 && old[4] == '-';
    return dashed ? year + "-" + month + "-" + day : year + month + day;
  }

  // NOTE: the card's further lines, then its note without what the
  // import wrote into it from other properties (further phones, e-mails,
  // addresses …), which stay properties of their own.
  void SetNote(const Contact& contact, const SyncCard& now) {
    Contact withoutNote = contact;
    withoutNote.note.clear();
    const std::string generated = StandardCard(withoutNote).note;
    std::string own = now.note;
    if (!generated.empty() && own.starts_with(generated) &&
        (own.size() == generated.size() || own[generated.size()] == '\n')) {
      own.erase(0, generated.size());
      while (!own.empty() && own.front() == '\n') own.erase(0, 1);
    }
    std::string text;
    for (const std::string& line : ReadCardFields(RecordOf(now), nullptr).otherLines) text += line + "\n";
    std::string ownUtf8;
    for (std::size_t start = 0; start < own.size();) {
      std::size_t end = own.find('\n', start);
      if (end == std::string::npos) end = own.size();
      ownUtf8 += CardTextToUtf8(std::string_view(own).substr(start, end - start));
      if (end < own.size()) ownUtf8 += '\n';
      start = end + 1;
    }
    if (!ownUtf8.empty()) text += (text.empty() ? "" : "\n") + ownUtf8;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    int at = Find("NOTE");
    for (int i = FindLast("NOTE"); i >= 0; i = FindLast("NOTE")) Erase(i);
    if (text.empty()) return;
    Insert(at >= 0 ? at : End(), "NOTE:" + EscapeText(text));
  }

  VcardLines doc_;
  bool version4_ = false;
  bool noteDue_ = false;
};

}  // namespace

std::string PropertyName(std::string_view line) {
  std::size_t end = line.find_first_of(";:");
  std::string_view name = line.substr(0, end);
  if (auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
  return Upper(Trim(name));
}

VcardLines VcardLines::Parse(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  VcardLines doc;
  bool softBreak = false, afterBlank = false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    std::string_view text = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::size_t next = end == std::string_view::npos ? bytes.size()
                       : bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2
                                                                                                : end + 1;
    start = next;
    std::string raw = std::string(text) + "\r\n";
    const bool continuation = !text.empty() && (text[0] == ' ' || text[0] == '\t');
    if (softBreak) {
      doc.lines.back().text.pop_back();
      doc.lines.back().text += text;
      doc.lines.back().raw += raw;
    } else if (continuation && !doc.lines.empty() && !afterBlank) {
      doc.lines.back().text += text.substr(1);
      doc.lines.back().raw += raw;
    } else if (Trim(text).empty()) {
      // A blank line ends the line before it: what continues after it is
      // a line of its own (as the reader takes it).
      afterBlank = true;
      continue;
    } else {
      if (continuation) text.remove_prefix(1);
      doc.lines.push_back({std::string(text), std::string(text) + "\r\n"});
    }
    afterBlank = false;
    const std::string& logical = doc.lines.back().text;
    softBreak = !logical.empty() && logical.back() == '=' &&
                Upper(HeadOf(logical)).find("QUOTED-PRINTABLE") != std::string::npos;
  }
  return doc;
}

std::string VcardLines::Bytes() const {
  std::string out;
  for (const Line& line : lines) out += line.raw.empty() ? FoldLine(line.text) : line.raw;
  return out;
}

std::string VcardLines::Value(std::string_view name) const {
  for (const Line& line : lines)
    if (PropertyName(line.text) == name) return UnescapeText(ValueOf(line.text));
  return {};
}

std::string NormalForm(std::string_view bytes) {
  std::string out;
  for (const VcardLines::Line& line : VcardLines::Parse(bytes).lines) {
    std::string name = PropertyName(line.text);
    if (name == "REV" || name == "PRODID") continue;
    out += line.text;
    out += '\n';
  }
  return out;
}

Contact ReadOneContact(std::string_view bytes, const std::string& fileName) {
  std::vector<Contact> contacts = ReadVcards(bytes, fileName);
  if (contacts.size() != 1)
    throw InputError(fileName, 0, contacts.empty() ? "holds no vCard" : "holds more than one vCard");
  return std::move(contacts[0]);
}

SyncCard StandardCard(const Contact& contact) {
  Contact standard = contact;
  standard.raw.reset();
  ImportTally tally;
  ImportedCard card = LayOutContact(standard, tally);
  return SyncCardOf(card.record, card.note ? &*card.note : nullptr);
}

std::optional<SyncCard> FreshCopy(const Contact& contact) {
  if (!contact.raw) return std::nullopt;
  ImportTally tally;
  ImportedCard raw = LayOutContact(contact, tally);
  SyncCard copy = SyncCardOf(raw.record, raw.note ? &*raw.note : nullptr);
  CardRecord record = RecordOf(copy);
  std::optional<NoteText> note = NoteOf(copy);
  if (note) record.noteNumber = kFirstNoteNumber;
  Contact exported = ReadOneContact(CardToVcard(record, note ? &*note : nullptr, ""), contact.source);
  if (StandardCard(exported) != StandardCard(contact)) return std::nullopt;
  return copy;
}

SyncCard FullCard(const Contact& contact) {
  if (std::optional<SyncCard> copy = FreshCopy(contact)) return *copy;
  return StandardCard(contact);
}

std::string PatchVcard(std::string_view bytes, const SyncCard& was, const SyncCard& now, std::string_view uid) {
  Contact contact = ReadOneContact(bytes, "");
  Patcher patcher(bytes);
  for (int n = 1; n <= kLineCount; ++n)
    if (was.Line(n) != now.Line(n)) patcher.Line(n, was.Line(n), now.Line(n));
  if (was.note != now.note) patcher.NoteDue();
  return patcher.Finish(contact, now, uid);
}

}  // namespace tessel::tesport
