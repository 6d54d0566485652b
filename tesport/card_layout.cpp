#include "tesport/card_layout.h"
#include "tesport/text_trim.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "tesport/card_look.h"

namespace tessel::tesport {
namespace {

std::string Trimmed(std::string_view s) { return std::string(TrimSpacesAndLineEnds(s)); }

// A value for one card line: line ends inside it become ", ".
std::string OneLine(std::string_view text) {
  const std::string_view trimmed = TrimSpacesAndLineEnds(text);
  // Most values are one line with single blanks: those stay as they are.
  if (trimmed.find('\n') == std::string_view::npos && trimmed.find("  ") == std::string_view::npos)
    return std::string(trimmed);
  std::string out;
  out.reserve(trimmed.size());
  for (char c : trimmed) {
    if (c == '\n') {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      out += ", ";
    } else if (c != ' ' || (!out.empty() && out.back() != ' ')) {
      out += c;
    }
  }
  return out;
}

// The same for a text of its own, which stays where it is when it is one
// line with single blanks: no copy is made.
std::string OneLine(std::string&& text) {
  const std::string_view trimmed = TrimSpacesAndLineEnds(text);
  if (trimmed.find('\n') != std::string_view::npos || trimmed.find("  ") != std::string_view::npos)
    return OneLine(trimmed);
  const std::size_t start = std::size_t(trimmed.data() - text.data()), length = trimmed.size();
  text.erase(start + length);
  text.erase(0, start);
  return std::move(text);
}

// A value that is its own card text: printable ASCII, one line, single
// blanks (most are). Its trimmed text, or nullopt for any other value.
std::optional<std::string_view> PlainText(std::string_view utf8) {
  const std::string_view text = TrimSpacesAndLineEnds(utf8);
  // Eight bytes at a time: none from 0x80 on, none below 0x20, none 0x7F,
  // and no blank after a blank (within the eight or across to the next).
  constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u, kLow = 0x7F7F7F7F7F7F7F7Fu;
  std::size_t i = 0;
  bool blankBefore = false;
  for (uint64_t x; i + 8 <= text.size(); i += 8) {
    std::memcpy(&x, text.data() + i, 8);
    if ((x | ((x - 0x20 * kOnes) & ~x) | (x + kOnes)) & kHigh) return std::nullopt;
    const uint64_t y = x ^ (0x20 * kOnes);
    const uint64_t blanks = ~(((y & kLow) + kLow) | y | kLow);  // the high bit of each blank byte
    if ((blanks & (blanks >> 8)) || (blankBefore && (blanks & 0x80))) return std::nullopt;
    blankBefore = (blanks >> 63) != 0;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < 32 || c >= 127 || (c == ' ' && blankBefore)) return std::nullopt;  // bytes from 0x80 on are negative
    blankBefore = c == ' ';
  }
  return text;
}

// "line 4", "memo 2", as the report names a card line.
std::string LineName(int line) {
  constexpr int kFields = 5;
  return line <= kFields ? "line " + std::to_string(line) : "memo " + std::to_string(line - kFields);
}

// Builds the card line by line, collecting what goes into the note and
// every text it had to change.
class Layout {
 public:
  // `contact` names the contact in the changes listed; it outlives the
  // layout.
  Layout(ImportTally& tally, const std::string& contact) : tally_(tally), contact_(contact) {
    MakeBlank(card_.record);
    card_.record.SetLine(3, "");
  }

  // Puts a UTF-8 value on `line`; a value that does not fit is cut, counted
  // and written whole into the note under `label`.
  void Put(int line, std::string_view utf8, std::string_view label) {
    if (std::optional<std::string_view> plain = PlainText(utf8); plain && plain->size() <= LineWidth(line)) {
      card_.record.SetLine(line, *plain);
      return;
    }
    int replaced = tally_.charsReplaced;
    std::string text = OneLine(ToCardText(utf8, tally_));
    card_.record.SetLine(line, text);
    bool cut = text.size() > LineWidth(line);
    if (cut) {
      ++tally_.textsCut;
      Note(label, text);
    }
    if (cut || tally_.charsReplaced > replaced)
      Changed(LineName(line), OneLine(utf8), CardTextToUtf8(TrimSpacesAndLineEnds(card_.record.Line(line))));
  }
  // A labelled value for the note (already code page 437).
  void Note(std::string_view label, std::string_view text) {
    noteLines_.append(label).append(": ").append(text) += '\n';
  }
  void NoteUtf8(std::string_view label, std::string_view utf8) {
    if (std::optional<std::string_view> plain = PlainText(utf8)) {
      if (!plain->empty()) Note(label, *plain);
      return;
    }
    int replaced = tally_.charsReplaced;
    std::string text = OneLine(ToCardText(utf8, tally_));
    if (!text.empty()) Note(label, text);
    if (tally_.charsReplaced > replaced) Changed("note", OneLine(utf8), CardTextToUtf8(text));
  }
  void Text(std::string_view utf8) {
    int replaced = tally_.charsReplaced;
    std::string text = Trimmed(ToCardText(utf8, tally_));
    if (tally_.charsReplaced > replaced) Changed("note", Trimmed(utf8), CardTextToUtf8(text));
    if (text.empty()) return;
    if (!noteLines_.empty()) noteLines_ += "\n";
    noteLines_ += text;
  }

  ImportedCard Finish() {
    std::string text = Trimmed(noteLines_);
    if (!text.empty()) {
      std::vector<std::string> lines = WrapText(text, kNoteLineWidth);
      if (lines.size() > std::size_t(kNoteLineCount)) {
        ++tally_.textsCut;
        std::string dropped;
        for (std::size_t i = kNoteLineCount; i < lines.size(); ++i) dropped += (i > kNoteLineCount ? "\n" : "") + lines[i];
        Changed("note", CardTextToUtf8(dropped), "");
        lines.resize(kNoteLineCount);
      }
      NoteText note;
      for (std::size_t i = 0; i < lines.size(); ++i) note[i] = std::move(lines[i]);
      card_.note = std::move(note);
    }
    return std::move(card_);
  }

 private:
  void Changed(std::string line, std::string original, std::string onCard) {
    tally_.changes.push_back({contact_, std::move(line), std::move(original), std::move(onCard)});
  }

  ImportTally& tally_;
  const std::string& contact_;
  ImportedCard card_;
  std::string noteLines_;
};

// The note's label for a phone beyond the card's two: its kind, when the
// source gave one, so that the export gives the kind back.
std::string PhoneLabel(const Contact& c, std::size_t i) {
  std::string kind = i < c.phoneTypes.size() ? c.phoneTypes[i] : "";
  return kind == "home" ? "Home phone" : kind == "work" ? "Work phone" : kind == "cell" ? "Mobile" : "Phone";
}

// The digits of a birthday's date (before any time), its "-"s left out:
// how many characters that leaves, whether all are digits, and the first
// eight of them.
struct DateDigits {
  explicit DateDigits(std::string_view birthday) {
    for (char c : birthday.substr(0, birthday.find('T'))) {
      if (c == '-') continue;
      if (count < sizeof first) first[count] = c;
      ++count;
      allDigits = allDigits && c >= '0' && c <= '9';
    }
    allDigits = allDigits && count > 0;
  }
  // The digits from `from` (of 8) as "yy-mm-dd" or "yyyy-mm-dd": the year
  // of `year` digits, then month and day.
  std::string Dashed(std::size_t from, std::size_t year) const {
    std::string out(first + from, year);
    out.append(1, '-').append(first + 4, 2).append(1, '-').append(first + 6, 2);
    return out;
  }
  std::size_t count = 0;
  bool allDigits = true;
  char first[8] = {};
};

// A birthday with its year (yyyymmdd, yyyy-mm-dd, with or without a
// time) as yyyy-mm-dd; empty for any other text.
std::string WholeDate(std::string_view birthday) {
  const DateDigits d(birthday);
  if (d.count != 8 || !d.allDigits || birthday.starts_with("--")) return {};
  return d.Dashed(0, 4);
}

std::string AddressText(const Address& a) {
  std::string out;
  for (const std::string& part : {a.street, LocalityLine(a), a.country}) {
    if (part.empty()) continue;
    if (!out.empty()) out += ", ";
    out += part;
  }
  return out;
}

// A card of an export, edited elsewhere: lines that no longer fit, or
// hold characters no glyph stands for, are listed as the layout's are.
ImportedCard LayOutRaw(const RawCard& raw, ImportTally& tally, const std::string& where) {
  ImportedCard card;
  std::vector<int> changed;
  for (int n = 1; n <= kLineCount; ++n) {
    int replaced = tally.charsReplaced;
    std::string bytes = RawToBytes(raw.lines[std::size_t(n - 1)], tally);
    bool cut = bytes.size() > LineWidth(n);
    if (cut) ++tally.textsCut;
    card.record.SetLine(n, bytes);
    if (cut || tally.charsReplaced > replaced) changed.push_back(n);
  }
  card.label = CardTextToUtf8(TrimSpacesAndLineEnds(card.record.Line(1))) + " (" + where + ")";
  for (int n : changed)
    tally.changes.push_back({card.label, LineName(n), raw.lines[std::size_t(n - 1)],
                             CardTextToUtf8(TrimSpacesAndLineEnds(card.record.Line(n)))});
  card.record.noteNumber = uint8_t(raw.noNoteNumber.value_or(kNoNoteNumber));
  if (raw.note) {
    NoteText note;
    std::size_t line = 0;
    bool cut = false;
    std::string_view text = *raw.note;
    for (std::size_t end = 0; end != std::string_view::npos; text.remove_prefix(end + 1)) {
      end = text.find('\n');
      std::string bytes = RawToBytes(text.substr(0, end), tally);
      if (line == note.size()) {
        cut = cut || !TrimSpacesAndLineEnds(bytes).empty();
      } else {
        cut = cut || bytes.size() > kNoteLineWidth;
        note[line++] = bytes.substr(0, kNoteLineWidth);
      }
      if (end == std::string_view::npos) break;
    }
    if (cut) ++tally.textsCut;
    card.note = std::move(note);
  }
  return card;
}

}  // namespace

std::string LocalityLine(const Address& a) {
  std::string line;
  line.reserve(a.locality.size() + a.region.size() + a.postalCode.size() + 3);
  line.append(a.locality);
  if (!a.locality.empty() && (!a.region.empty() || !a.postalCode.empty())) line.append(", ");
  line.append(a.region);
  if (!a.region.empty() && !a.postalCode.empty()) line += ' ';
  line.append(a.postalCode);
  return line;
}

std::string BirthdayText(std::string_view birthday) {
  const DateDigits d(birthday);
  const bool noYear = birthday.substr(0, birthday.find('T')).starts_with("--");
  if (!d.allDigits) return std::string(birthday);
  if (noYear && d.count == 4) return std::string("--").append(d.first, 2).append(1, '-').append(d.first + 2, 2);
  if (!noYear && d.count == 8) return d.Dashed(2, 2);
  return std::string(birthday);
}

std::vector<std::string> WrapText(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (true) {
    std::size_t end = text.find('\n');
    std::string_view paragraph = text.substr(0, end);
    while (!paragraph.empty() && paragraph.back() == ' ') paragraph.remove_suffix(1);
    if (paragraph.empty()) lines.emplace_back();
    while (!paragraph.empty()) {
      if (paragraph.size() <= width) {
        lines.emplace_back(paragraph);
        break;
      }
      std::size_t cut = paragraph.rfind(' ', width);
      std::size_t next = cut;
      if (cut == std::string_view::npos || cut == 0) {
        cut = next = width;  // one word longer than the line
      } else {
        while (cut > 0 && paragraph[cut - 1] == ' ') --cut;
        ++next;
      }
      lines.emplace_back(paragraph.substr(0, cut));
      paragraph.remove_prefix(next);
      while (!paragraph.empty() && paragraph.front() == ' ') paragraph.remove_prefix(1);
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

ImportedCard LayOutContact(const Contact& c, ImportTally& tally) {
  std::string where;
  where.reserve(c.source.size() + 12);
  where.append(c.source);
  if (c.line > 0) where.append(1, ':').append(std::to_string(c.line));
  if (c.raw) {
    return LayOutRaw(*c.raw, tally, where);
  }
  std::string_view name = c.name;
  if (name.empty() && !c.organisation.empty()) name = c.organisation;
  else if (name.empty() && !c.emails.empty()) name = c.emails[0];
  else if (name.empty() && !c.phones.empty()) name = c.phones[0];
  std::string label;
  label.reserve(name.size() + where.size() + 12);
  label.append(name.empty() ? std::string_view("(no name)") : name).append(" (").append(where) += ')';
  Layout layout(tally, label);
  layout.Put(1, name, "Name");
  if (!c.addresses.empty()) {
    const Address& a = c.addresses[0];
    layout.Put(2, a.street, "Street");
    std::string locality = LocalityLine(a);
    std::string withCountry = locality.empty() ? a.country : a.country.empty() ? locality : locality + ", " + a.country;
    auto fits = [&] {
      if (std::optional<std::string_view> plain = PlainText(withCountry)) return plain->size() <= kFieldWidth;
      ImportTally probe;  // counted when the value is placed
      probe.transliterate = tally.transliterate;
      return OneLine(ToCardText(withCountry, probe)).size() <= kFieldWidth;
    };
    if (fits()) {
      layout.Put(3, withCountry, "Locality");
    } else {
      layout.Put(3, locality, "Locality");
      layout.NoteUtf8("Country", a.country);
    }
  }
  if (c.phones.size() > 0) layout.Put(4, c.phones[0], "Phone");
  if (c.emails.size() > 0) layout.Put(5, c.emails[0], "E-mail");
  layout.Put(6, c.organisation, "Organisation");
  if (c.phones.size() > 1) layout.Put(7, c.phones[1], "Phone");
  if (c.emails.size() > 1) layout.Put(8, c.emails[1], "E-mail");
  if (!c.birthday.empty()) {
    std::string text = BirthdayText(c.birthday);
    layout.Put(9, text, "Birthday");
    // Memo 4 keeps two digits of the year; where the export would read
    // them as another century, the note keeps the whole date.
    std::string whole = WholeDate(c.birthday);
    std::string digits = whole.empty() ? "" : whole.substr(0, 4) + whole.substr(5, 2) + whole.substr(8, 2);
    if (!whole.empty()) {
      if (tally.thisYear == 0) tally.thisYear = ThisYear();
      if (DateFromCard(text, tally.thisYear) != digits) layout.NoteUtf8("Birthday", whole);
    }
  }
  for (std::size_t i = 2; i < c.phones.size(); ++i) layout.NoteUtf8(PhoneLabel(c, i), c.phones[i]);
  for (std::size_t i = 2; i < c.emails.size(); ++i) layout.NoteUtf8("E-mail", c.emails[i]);
  for (std::size_t i = 1; i < c.addresses.size(); ++i) layout.NoteUtf8("Address", AddressText(c.addresses[i]));
  for (const std::string& url : c.urls) layout.NoteUtf8("URL", url);
  for (const auto& [extraLabel, value] : c.extras) layout.NoteUtf8(extraLabel, value);
  layout.Text(c.note);
  ImportedCard card = layout.Finish();
  card.label = std::move(label);
  return card;
}

bool HasNoText(const ImportedCard& card) {
  if (card.note) return false;
  for (int n = 1; n <= kLineCount; ++n)
    if (!TrimSpacesAndLineEnds(card.record.Line(n)).empty()) return false;
  return true;
}

}  // namespace tessel::tesport
