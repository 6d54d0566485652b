/*
 * Carries changes between cards and vCards: lays a contact out as a card, and works a card's
 * change into an existing vCard while leaving the other properties as they were. VcardLines splits
 * the bytes into logical lines, each with its unfolded text and its raw form; an empty raw form
 * marks a line that was changed and must be folded again. PatchVcard hands these lines to a
 * Patcher, whose Apply edits them by comparing two exports and whose Finish then renews the
 * X-TESSEL- lines and returns the bytes. In the other direction, FullCard uses the contact's raw
 * copy if FreshCopy finds that it still agrees with the standard properties, else StandardCard.
 */
#include "tesport/sync_vcard.h"

#include <algorithm>
#include <ctime>

#include "tesport/card_layout.h"
#include "tesport/card_look.h"
#include "tesport/text_trim.h"
#include "tesport/unicode_text.h"
#include "tesport/vcard_reader.h"
#include "tesport/vcard_writer.h"

namespace tessel::tesport {
namespace {

std::string Trim(std::string_view s) { return std::string(TrimBlanks(s)); }

// A colon inside a quoted parameter does not end the head: in TEL;X="a:b":1 the result is 11, not
// 8. Without a colon outside quotes the result is npos, which makes HeadOf return the whole line
// and ValueOf an empty string.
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
    std::string upper = AsciiUpper(part);
    // The first part is the property name and stays whatever it says. The bare words are the vCard
    // 2.1 way of naming an encoding. NOTE;ENCODING=QUOTED-PRINTABLE;LANGUAGE=de becomes
    // NOTE;LANGUAGE=de.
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
    // The character after a backslash is stepped over, so a\;b;c gives the two parts a\;b and c.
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

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &t);
  return text;
}

// The standard properties the export writes for a card (the X-TESSEL-
// copy and the lines every vCard has left out), unfolded.
std::vector<std::string> ExportedProperties(const SyncCard& card) {
  CardRecord record = RecordOf(card);
  std::optional<NoteText> note = NoteOf(card);
  // Both exports that Apply compares get the same note number, so the number itself cannot show up
  // as a difference.
  if (note) record.noteNumber = kFirstNoteNumber;
  std::vector<std::string> out;
  for (const VcardLines::Line& line : VcardLines::Parse(CardToVcard(record, note ? &*note : nullptr, "")).lines) {
    std::string name = PropertyName(line.text);
    if (name == "BEGIN" || name == "END" || name == "VERSION" || name == "PRODID" || name == "UID" ||
        name.starts_with("X-TESSEL-"))
      continue;
    out.push_back(line.text);
  }
  return out;
}

// A value as a card would show it, for telling which property of the
// vCard an exported one stands for: unescaped, without "tel:" or
// "mailto:", in code page 437.
std::string ValueKey(std::string_view line) {
  // The line TEL;TYPE=cell:tel:+1 555 gives "+1 555", the same key as TEL:+1 555. The second trim
  // takes off blanks that stood behind the prefix. The tally is only there because ToCardText asks
  // for one.
  std::string value = Trim(UnescapeText(ValueOf(line)));
  for (std::string_view prefix : {"TEL:", "MAILTO:"})
    if (AsciiUpper(value.substr(0, prefix.size())) == prefix) value.erase(0, prefix.size());
  ImportTally tally;
  return Trim(ToCardText(value, tally));
}

// A property that a vCard has once (the export writes it at most once).
bool SingleProperty(std::string_view name) {
  return name == "FN" || name == "N" || name == "ORG" || name == "BDAY" || name == "NOTE";
}

// The export's properties of the card as it was and as it is now are
// compared; what differs is what the changed fields map to, and only that
// is changed in the vCard: a single property replaced (its parameters
// kept), a phone, e-mail or web address found by its value and replaced in
// its place, the address changed in the components that differ.
class Patcher {
 public:
  explicit Patcher(std::string_view bytes) : doc_(VcardLines::Parse(bytes)) {}

  // Takes the difference of the two exports as lists with repeats: each line of after can be
  // matched once, so two equal TEL lines before and one after leave one removed. What is left over
  // is grouped by property name, and each name is handled once, with its removed and added lines
  // together, so that a changed value can take the place of the old one.
  void Apply(const SyncCard& was, const SyncCard& now) {
    std::vector<std::string> before = ExportedProperties(was), after = ExportedProperties(now);
    std::vector<std::string> removed, added;
    std::vector<bool> kept(after.size(), false);
    for (const std::string& line : before) {
      auto it = std::find_if(after.begin(), after.end(), [&](const std::string& a) {
        // The index comes from the element's address, so the lambda must take its argument by
        // reference.
        return !kept[std::size_t(&a - after.data())] && a == line;
      });
      if (it == after.end()) removed.push_back(line);
      else kept[std::size_t(it - after.begin())] = true;
    }
    for (std::size_t i = 0; i < after.size(); ++i)
      if (!kept[i]) added.push_back(after[i]);
    std::vector<std::string> names;
    for (const auto* list : {&removed, &added})
      for (const std::string& line : *list)
        if (std::find(names.begin(), names.end(), PropertyName(line)) == names.end()) names.push_back(PropertyName(line));
    for (const std::string& name : names) {
      std::vector<std::string> r, a;
      for (const std::string& line : removed)
        if (PropertyName(line) == name) r.push_back(line);
      for (const std::string& line : added)
        if (PropertyName(line) == name) a.push_back(line);
      if (name == "ADR") Address(r, a);
      else if (SingleProperty(name)) Single(name, a, now);
      else Multiple(name, r, a);
    }
  }

  // Call after Apply. The old X-TESSEL- lines are erased from the back, so that an erase does not
  // shift a line still to be visited. This runs even when Apply changed nothing.
  std::string Finish(const SyncCard& now, std::string_view uid) {
    // The X-TESSEL- copy anew, from the card as it is now.
    for (std::size_t i = doc_.lines.size(); i-- > 0;)
      if (PropertyName(doc_.lines[i].text).starts_with("X-TESSEL-")) Erase(int(i));
    CardRecord record = RecordOf(now);
    std::optional<NoteText> note = NoteOf(now);
    if (note) record.noteNumber = kFirstNoteNumber;
    // Each line goes in just before the last one, which is expected to be END:VCARD, so the lines
    // keep the export's order.
    for (const VcardLines::Line& line : VcardLines::Parse(CardToVcard(record, note ? &*note : nullptr, uid)).lines)
      if (PropertyName(line.text).starts_with("X-TESSEL-")) Insert(End(), line.text);
    // An existing REV is brought up to date; a vCard without one gets none.
    if (int rev = Find("REV"); rev >= 0) Replace(rev, "REV:" + UtcStamp());
    return doc_.Bytes();
  }

 private:
  // Returns -1 when there is no such line. Passing the last hit plus one as from continues the
  // search.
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
  // The index of the last line, so that inserting there puts a line before it. The document must
  // hold at least one line.
  int End() const { return int(doc_.lines.size()) - 1; }
  // Where a new property of this name goes: after the last of its name.
  int PlaceFor(std::string_view name) const {
    int last = FindLast(name);
    return last >= 0 ? last + 1 : End();
  }
  // The empty raw form makes Bytes fold the new text; Replace does the same.
  void Insert(int at, std::string text) { doc_.lines.insert(doc_.lines.begin() + at, {std::move(text), ""}); }
  void Replace(int at, std::string text) { doc_.lines[std::size_t(at)] = {std::move(text), ""}; }
  void Erase(int at) { doc_.lines.erase(doc_.lines.begin() + at); }
  // The head is cleaned because the value put behind it is new, plain text and no longer in the
  // old line's encoding.
  std::string HeadAt(int at) const { return CleanHead(HeadOf(doc_.lines[std::size_t(at)].text)); }

  // Handles a property that the export writes at most once, so only added[0] is looked at. If
  // nothing was added, the card no longer has the field and the property goes.
  void Single(const std::string& name, const std::vector<std::string>& added, const SyncCard& now) {
    int at = Find(name);
    if (added.empty()) {
      if (at >= 0) Erase(at);
      return;
    }
    std::string value = ValueOf(added[0]);
    if (name == "BDAY" && at >= 0) value = Birthday(now.Line(9), Trim(UnescapeText(ValueOf(doc_.lines[std::size_t(at)].text))), value);
    // An existing line keeps its place and parameters. A new FN goes right after VERSION, or to
    // index 1, behind the first line, if there is no VERSION. Other new properties take the
    // exported head, which is added[0] without its value.
    if (at >= 0) Replace(at, HeadAt(at) + ":" + value);
    else Insert(name == "FN" ? std::max(1, Find("VERSION") + 1) : PlaceFor(name), added[0].substr(0, added[0].size() - ValueOf(added[0]).size()) + value);
    // The name's parts follow the name, where the export writes none.
    if (name == "FN" && Find("N") >= 0) {
      // The last word is taken as the family name: "Anna Maria Berg" gives Berg;Anna Maria;;; and
      // a single word becomes the family name alone. The last three of the five components are
      // emptied.
      std::string full = Trim(UnescapeText(value));
      std::size_t space = full.rfind(' ');
      std::string family = space == std::string::npos ? full : full.substr(space + 1);
      std::string given = space == std::string::npos ? "" : full.substr(0, space);
      int n = Find("N");
      Replace(n, HeadAt(n) + ":" + EscapeText(family) + ";" + EscapeText(given) + ";;;");
    }
  }

  // Works in two rounds: the removed lines are taken out and their places and heads noted, then
  // the added ones fill those places in order, with the old parameters. Added lines beyond the
  // noted places go in with their exported head after the last of that name. A removed line whose
  // value is not found leaves no place.
  void Multiple(const std::string& name, const std::vector<std::string>& removed, const std::vector<std::string>& added) {
    std::vector<std::pair<int, std::string>> places;  // where a removed one stood, and its head
    for (const std::string& line : removed) {
      const std::string key = ValueKey(line);
      for (int i = Find(name); i >= 0; i = Find(name, i + 1)) {
        if (ValueKey(doc_.lines[std::size_t(i)].text) != key) continue;
        places.emplace_back(i, HeadAt(i));
        Erase(i);
        for (auto& place : places)
          if (place.first > i) --place.first;
        break;
      }
    }
    for (std::size_t j = 0; j < added.size(); ++j) {
      if (j < places.size()) {
        Insert(places[j].first, places[j].second + ":" + ValueOf(added[j]));
        // The insert pushes later lines down, so places at or behind it move along. Two
        // neighbouring lines removed at 4 and 5 are both noted as 4; after the first insert the
        // second place is 5 again.
        for (std::size_t k = j + 1; k < places.size(); ++k)
          if (places[k].first >= places[j].first) ++places[k].first;
      } else {
        Insert(PlaceFor(name), added[j]);
      }
    }
  }

  // The first address (the preferred one, if one is), changed in the
  // components in which the export's addresses differ. The card's street
  // line holds the street, extended address and post-office box together.
  void Address(const std::vector<std::string>& removed, const std::vector<std::string>& added) {
    // Falls back to the first ADR when no head contains PREF; -1 means that the vCard has no
    // address yet.
    int at = -1;
    for (int i = Find("ADR"); i >= 0; i = Find("ADR", i + 1)) {
      if (at < 0) at = i;
      if (AsciiUpper(HeadOf(doc_.lines[std::size_t(i)].text)).find("PREF") != std::string::npos) {
        at = i;
        break;
      }
    }
    // Padded to the seven components of an ADR, so that a short or absent address compares as
    // empty parts.
    auto parts = [](const std::vector<std::string>& lines) {
      std::vector<std::string> p = lines.empty() ? std::vector<std::string>() : Components(ValueOf(lines[0]));
      p.resize(std::max<std::size_t>(p.size(), 7));
      return p;
    };
    std::vector<std::string> was = parts(removed), now = parts(added);
    std::vector<std::string> target = at >= 0 ? Components(ValueOf(doc_.lines[std::size_t(at)].text)) : std::vector<std::string>();
    target.resize(std::max<std::size_t>(target.size(), 7));
    // If only the postal code differs between the exports, only target[5] is written, and the
    // vCard's other parts stay even where the export shows them differently.
    for (std::size_t k = 0; k < now.size() && k < target.size(); ++k) {
      if (was[k] == now[k]) continue;
      target[k] = now[k];
      // The new street text already includes the box and extended address, which would otherwise
      // appear twice.
      if (k == 2) target[0] = target[1] = "";
    }
    // Judged on the merged address, so a vCard part that the card never showed keeps the property
    // alive.
    bool empty = std::all_of(target.begin(), target.end(), [](const std::string& part) { return part.empty(); });
    if (at >= 0 && empty) Erase(at);
    else if (at >= 0) Replace(at, HeadAt(at) + ":" + JoinComponents(target));
    else if (!empty) Insert(PlaceFor("ADR"), "ADR:" + JoinComponents(target));
  }

  // A yy-mm-dd birthday with the century of the vCard's birthday (and its
  // style), so that a changed day never moves the year by 100; otherwise
  // what the export wrote.
  static std::string Birthday(std::string_view line, const std::string& old, const std::string& exported) {
    // An old value of 1961-04-09 and a card line of 61-04-10 give 1961-04-10; from 19610409 the
    // result is 19610410. An old value without a leading four-digit year, such as --0409, has no
    // century to lend, and the exported value is used.
    std::string text = Trim(line);
    bool yearOnCard = text.size() == 8 && !DateFromCard(text, 2000).empty();
    bool oldYear = old.size() >= 4 && std::all_of(old.begin(), old.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
    if (!yearOnCard || !oldYear) return exported;
    std::string year = old.substr(0, 2) + text.substr(0, 2), month = text.substr(3, 2), day = text.substr(6, 2);
    bool dashed = old.size() >= 5 && old[4] == '-';
    return dashed ? year + "-" + month + "-" + day : year + month + day;
  }

  VcardLines doc_;
};

}  // namespace

// Drops a group prefix and returns upper case, so item1.tel;TYPE=cell:1 gives TEL. Callers compare
// the result with upper-case names.
std::string PropertyName(std::string_view line) {
  std::size_t end = line.find_first_of(";:");
  std::string_view name = line.substr(0, end);
  if (auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
  return AsciiUpper(Trim(name));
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
    // The stored raw form ends in CRLF whichever line end was read: CRLF, a lone CR or a lone LF.
    std::string raw = std::string(text) + "\r\n";
    const bool continuation = !text.empty() && (text[0] == ' ' || text[0] == '\t');
    // After a quoted-printable soft break the next line belongs to the value whatever it starts
    // with, so this is tested before folding and blank lines. The "=" leaves the text but stays in
    // raw. The flag is set only after a line was stored, so back() exists.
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
      // A continuation with nothing to continue loses its leading blank in raw as well; otherwise
      // it would be written out as part of the line before it.
      if (continuation) text.remove_prefix(1);
      doc.lines.push_back({std::string(text), std::string(text) + "\r\n"});
    }
    afterBlank = false;
    // Tested on the joined line, because the encoding is named in its head. A trailing "=" under
    // another encoding, such as base64 padding, does not join lines.
    const std::string& logical = doc.lines.back().text;
    softBreak = !logical.empty() && logical.back() == '=' &&
                AsciiUpper(HeadOf(logical)).find("QUOTED-PRINTABLE") != std::string::npos;
  }
  return doc;
}

std::string VcardLines::Bytes() const {
  std::string out;
  for (const Line& line : lines) out += line.raw.empty() ? FoldLine(line.text) : line.raw;
  return out;
}

// Gives the first property of that name; a missing property and an empty one both give an empty
// string.
std::string VcardLines::Value(std::string_view name) const {
  for (const Line& line : lines)
    if (PropertyName(line.text) == name) return UnescapeText(ValueOf(line.text));
  return {};
}

// Folding, line ends, REV and PRODID make no difference here, while parameters, group prefixes and
// the order of the lines still do.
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

// Throws InputError unless there is exactly one vCard, so callers can rely on one file being one
// contact.
Contact ReadOneContact(std::string_view bytes, const std::string& fileName) {
  std::vector<Contact> contacts = ReadVcards(bytes, fileName);
  if (contacts.size() != 1)
    throw InputError(fileName, 0, contacts.empty() ? "holds no vCard" : "holds more than one vCard");
  return std::move(contacts[0]);
}

// The raw copy is dropped from a local contact first, so that the layout rests on the other
// fields.
SyncCard StandardCard(const Contact& contact) {
  Contact standard = contact;
  standard.raw.reset();
  ImportTally tally;
  ImportedCard card = LayOutContact(standard, tally);
  return SyncCardOf(card.record, card.note ? &*card.note : nullptr);
}

// Exports the raw copy, reads that vCard back and compares its standard card with the contact's
// own. If another program changed the phone number but left the copy alone, the two differ and the
// copy is refused.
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

// The card in was should be the one that bytes stand for: only differences between was and now are
// applied, so a wrong was leaves old values behind. The uid goes into the export that supplies the
// X-TESSEL- lines; the vCard's own UID line is not touched.
std::string PatchVcard(std::string_view bytes, const SyncCard& was, const SyncCard& now, std::string_view uid) {
  Patcher patcher(bytes);
  patcher.Apply(was, now);
  return patcher.Finish(now, uid);
}

}  // namespace tessel::tesport
