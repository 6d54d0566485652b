#include "tesport/card_look.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "common/cp437.h"
#include "tesport/note_entries.h"
#include "tesport/text_trim.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {
namespace {

// Card bytes as UTF-8 (as CardTextToUtf8 gives them), into `out`, whose
// room is reused.
void Utf8Into(std::string& out, std::string_view bytes) {
  out.clear();
  cp437::AppendGlyphsUtf8(out, bytes);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only the ASCII letters have a lower case here: the bytes are code page 437.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[i]) != prefix[i]) return false;
  return true;
}

}  // namespace

std::string_view WithoutTrailingBlanks(std::string_view line) {
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  std::size_t end = line.size();
  for (uint64_t w; end >= 8; end -= 8) {
    std::memcpy(&w, line.data() + end - 8, 8);
    if (w != kBlanks) break;
  }
  while (end > 0 && line[end - 1] == ' ') --end;
  return line.substr(0, end);
}

int ThisYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }

// The number without an extension at its end ("ext. 89", "x89", "#89",
// "extension 89"), or the text as it is.
std::string_view WithoutExtension(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsDigit(text[end - 1])) --end;
  if (end == text.size() || text.size() - end > 6) return text;
  std::string_view head = TrimSpaces(text.substr(0, end));
  while (!head.empty() && (head.back() == '.' || head.back() == ':')) head.remove_suffix(1);
  for (std::string_view mark : {"extension", "ext", "x", "#"}) {
    if (head.size() <= mark.size()) continue;
    std::string_view tail = head.substr(head.size() - mark.size());
    bool same = true;
    for (std::size_t i = 0; i < mark.size(); ++i)
      same = same && AsciiLower(tail[i]) == mark[i];
    std::string_view number = TrimSpaces(head.substr(0, head.size() - mark.size()));
    // "x" and "#" may stand right after the number; a word needs a blank.
    bool apart = mark.size() == 1 || head[head.size() - mark.size() - 1] == ' ';
    if (same && apart && !number.empty() && !IsAsciiLetter(number.back())) return number;
  }
  return text;
}

}  // namespace

namespace {

// Whether the text (blanks trimmed) is a yy-mm-dd or --mm-dd date.
bool IsCardDate(std::string_view text) {
  bool noYear = text.size() == 7 && text.starts_with("--");
  if (!noYear && text.size() != 8) return false;
  std::string_view year = noYear ? std::string_view() : text.substr(0, 2);
  std::string_view rest = text.substr(noYear ? 1 : 2);  // "-mm-dd"
  auto two = [](std::string_view s) { return s.size() == 2 && IsDigit(s[0]) && IsDigit(s[1]); };
  if (rest[0] != '-' || rest[3] != '-' || !two(rest.substr(1, 2)) || !two(rest.substr(4, 2))) return false;
  if (!noYear && !two(year)) return false;
  int month = (rest[1] - '0') * 10 + (rest[2] - '0');
  int day = (rest[4] - '0') * 10 + (rest[5] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

namespace {

bool IsPhoneMark(char c) {
  switch (c) {
    case ' ': case '+': case '-': case '(': case ')': case '.': case '/': return true;
    default: return false;
  }
}

}  // namespace

bool LooksLikePhone(std::string_view text) {
  text = TrimSpaces(text);
  // A number starts the text: one without such a start is none.
  if (text.empty() || !(IsDigit(text[0]) || text[0] == '+' || text[0] == '(')) return false;
  std::string_view number = WithoutExtension(text);
  if (number.empty() || !(IsDigit(number[0]) || number[0] == '+' || number[0] == '(')) return false;
  int digits = 0, letters = 0;
  bool written = false;  // with a "+" or "-"
  for (char c : number) {
    if (IsDigit(c)) ++digits;
    else if (IsUpper(c)) ++letters;  // a vanity number: 1-800-FLOWERS
    else if (!IsPhoneMark(c)) return false;
    else if (c == '+' || c == '-') written = true;
  }
  // A vanity number is as long as a number and written as one, with a
  // "+" or "-" ("1-800-FLOWERS", "+1 800 GO FEDEX"), unlike "100 USD CASH".
  bool shape = letters == 0 ? digits >= 5 : digits >= 3 && written && digits + letters >= 7 && digits + letters <= 12;
  return shape && !IsCardDate(text);
}

bool LooksLikeEmail(std::string_view text) {
  text = TrimSpaces(text);
  std::size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0 || text.find(' ') != std::string_view::npos ||
      text.find('@', at + 1) != std::string_view::npos)
    return false;
  // A host with a dot inside: a line cut short after the @ has none.
  std::string_view host = text.substr(at + 1);
  std::size_t dot = host.rfind('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < host.size();
}

bool LooksLikeUrl(std::string_view text) {
  text = TrimSpaces(text);
  return text.find(' ') == std::string_view::npos &&
         (StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://") || StartsWithNoCase(text, "www."));
}

std::string DateFromCard(std::string_view text, int currentYear) {
  text = TrimSpaces(text);
  if (!IsCardDate(text)) return {};
  bool noYear = text.size() == 7;
  std::string_view year = noYear ? std::string_view() : text.substr(0, 2);
  std::string_view rest = text.substr(noYear ? 1 : 2);  // "-mm-dd"
  std::string date;
  if (noYear) {
    date = "--";
  } else {
    int yy = (year[0] - '0') * 10 + (year[1] - '0');
    int full = currentYear - currentYear % 100 + yy;
    if (full > currentYear) full -= 100;
    date = std::to_string(full);
  }
  return date.append(rest.substr(1, 2)).append(rest.substr(4, 2));
}

namespace {

bool HasDigit(std::string_view s) { return std::any_of(s.begin(), s.end(), IsDigit); }

std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  while (true) {
    std::size_t at = text.find(separator);
    parts.push_back(TrimSpaces(text.substr(0, at)));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + separator.size());
  }
}

// The first parts of the text cut at each `separator`, blanks trimmed,
// into `parts`; the number of parts, which may be more than it holds.
template <std::size_t N>
std::size_t SplitFirst(std::string_view text, std::string_view separator, std::array<std::string_view, N>& parts) {
  for (std::size_t n = 0;; ++n) {
    std::size_t at = text.find(separator);
    if (n < N) parts[n] = TrimSpaces(text.substr(0, at));
    if (at == std::string_view::npos) return n + 1;
    text.remove_prefix(at + separator.size());
  }
}

// "QC H2X 1Y4" into region and postal code: the words before the first
// one with a digit are the region, the rest (one or two words of letters,
// digits and "-", three characters at least) the code.
bool SplitRegionCode(std::string_view text, Address& a) {
  a.region.clear();
  a.postalCode.clear();
  std::size_t codeWords = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (codeWords == 0 && !HasDigit(word)) {
      if (!a.region.empty()) a.region += ' ';
      a.region += word;
    } else {
      if (codeWords++ > 0) a.postalCode += ' ';
      a.postalCode += word;
    }
  }
  if (a.postalCode.empty()) return !a.region.empty();
  if (codeWords > 2 || a.postalCode.size() < 3) return false;
  for (char c : a.postalCode)
    if (!IsDigit(c) && !IsAsciiLetter(c) && c != '-' && c != ' ') return false;
  return true;
}

}  // namespace

std::optional<Address> ReadLocalityLine(std::string_view line) {
  std::array<std::string_view, 4> parts;  // more than three is no such line
  const std::size_t count = SplitFirst(TrimSpaces(line), ", ", parts);
  Address a;
  a.locality = parts[0];
  if (count == 1) return a;
  if (count > 3 || parts[0].empty() || !SplitRegionCode(parts[1], a)) return std::nullopt;
  if (count == 3) {
    if (parts[2].empty() || HasDigit(parts[2])) return std::nullopt;
    a.country = parts[2];
  }
  return a;
}

Address SplitLocality(std::string_view line) {
  if (std::optional<Address> a = ReadLocalityLine(line)) return *a;
  Address whole;
  whole.locality = TrimSpaces(line);
  return whole;
}

std::string JoinNoteLines(const NoteText& note, std::string (*convert)(std::string_view)) {
  // NoteBytes, converted line by line.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < note.size(); ++i)
    if (note[i].find_first_not_of(' ') != std::string::npos) keep = i + 1;
  std::string out;
  for (std::size_t i = 0; i < keep; ++i) {
    std::string_view t = note[i];
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (i > 0) out += '\n';
    for (std::size_t end; (end = t.find('\n')) != std::string_view::npos; t.remove_prefix(end + 1)) {
      out += convert(t.substr(0, end));
      out += '\n';
    }
    out += convert(t);
  }
  return out;
}

namespace {

// The note's lines without trailing blanks, and how many of them there
// are once the blank ones at the end are dropped.
std::size_t TrimmedNoteLines(const NoteText& note, std::array<std::string_view, kNoteLineCount>& lines) {
  std::size_t keep = 0;
  for (std::size_t i = 0; i < note.size(); ++i) {
    lines[i] = WithoutTrailingBlanks(note[i]);
    if (!lines[i].empty()) keep = i + 1;
  }
  return keep;
}

}  // namespace

void AppendNoteGlyphs(std::string& out, const NoteText& note, char32_t nulGlyph) {
  // JoinNoteLines with the glyphs appended straight to `out`.
  std::array<std::string_view, kNoteLineCount> lines;
  const std::size_t keep = TrimmedNoteLines(note, lines);
  for (std::size_t i = 0; i < keep; ++i) {
    std::string_view t = lines[i];
    if (i > 0) out += '\n';
    for (std::size_t end; (end = t.find('\n')) != std::string_view::npos; t.remove_prefix(end + 1)) {
      cp437::AppendGlyphsUtf8(out, t.substr(0, end), nulGlyph);
      out += '\n';
    }
    cp437::AppendGlyphsUtf8(out, t, nulGlyph);
  }
}

std::string NoteBytes(const NoteText& note) {
  std::array<std::string_view, kNoteLineCount> lines;
  const std::size_t keep = TrimmedNoteLines(note, lines);
  std::size_t size = 0;
  for (std::size_t i = 0; i < keep; ++i) size += lines[i].size() + 1;
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < keep; ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.empty()) return lines;
  return SplitAt(text, "\n");
}

// The labels the import writes for the value it cut from each line.
bool CutLabel(int line, std::string_view label) {
  switch (line) {
    case 1: return label == "Name";
    case 2: return label == "Street";
    case 3: return label == "Locality";
    case 4: case 7: return label == "Phone";
    case 5: case 8: return label == "E-mail";
    case 6: return label == "Organisation";
    default: return label == "Birthday";
  }
}

// The kinds of phone the note's labels give.
std::string PhoneKindOf(std::string_view label) {
  if (label == "Phone") return "-";  // no kind
  if (label == "Home phone") return "home";
  if (label == "Work phone") return "work";
  if (label == "Mobile") return "cell";
  if (label == "Fax") return "fax";
  if (label == "Pager") return "pager";
  return "";
}

enum class Kind { None, Phone, Email, Url, Date, Text };

// Views into the card and the note's entries, which outlive the lines.
struct CardLine {
  std::string_view bytes;  // whole again where the import cut it
  std::string_view label;  // the note label it was whole again from
  Kind kind = Kind::None;
};

}  // namespace

namespace {

using CardLines = std::array<CardLine, kLineCount + 1>;

// Each line, whole again where the import cut it, and what it reads as.
CardLines ReadLines(const CardRecord& card, std::vector<NoteEntry>& entries) {
  CardLines lines;
  for (int n = 1; n <= kLineCount; ++n) {
    CardLine& l = lines[std::size_t(n)];
    std::string_view text = TrimSpaces(WithoutTrailingBlanks(card.Line(n)));
    l.bytes = text;
    if (text.empty()) continue;
    for (NoteEntry& e : entries) {
      if (e.used || !CutLabel(n, e.label) || e.value.size() <= LineWidth(n)) continue;
      if (TrimSpaces(std::string_view(e.value).substr(0, LineWidth(n))) != text) continue;
      e.used = true;
      l.bytes = e.value;
      l.label = e.label;
      break;
    }
    const std::string_view b = l.bytes;
    if (l.label == "E-mail") l.kind = LooksLikeEmail(b) ? Kind::Email : Kind::Text;
    else if (l.label == "Phone") l.kind = Kind::Phone;
    else if (!l.label.empty()) l.kind = Kind::Text;
    else if (n == 9 && IsCardDate(TrimSpaces(b))) l.kind = Kind::Date;
    else if (LooksLikePhone(b)) l.kind = Kind::Phone;
    else if (LooksLikeEmail(b)) l.kind = Kind::Email;
    else if (LooksLikeUrl(b)) l.kind = Kind::Url;
    else l.kind = Kind::Text;
  }
  return lines;
}

// Laid out as the import lays contacts out: phones and e-mails where it
// puts them, at least one of them there, nothing else in their place.
bool LaidOutByImport(const CardLines& lines) {
  bool found = false, contrary = false;
  for (auto [n, want] : {std::pair{4, Kind::Phone}, {7, Kind::Phone}, {5, Kind::Email}, {8, Kind::Email}}) {
    Kind kind = lines[std::size_t(n)].kind;
    if (kind != Kind::None) (kind == want ? found : contrary) = true;
  }
  return found && !contrary;
}

// The address of lines 2-3, where the look of line 3 or the import says
// so (with the country the note keeps when it did not fit); whether it
// took the lines.
bool ReadAddress(const CardLines& lines, bool imported, std::vector<NoteEntry>& entries, Address& address) {
  bool street = lines[2].kind == Kind::Text, locality = lines[3].kind == Kind::Text;
  std::optional<Address> place = locality ? ReadLocalityLine(lines[3].bytes) : std::nullopt;
  bool looks = place && (!place->postalCode.empty() ||
                         (place->region.size() >= 2 && place->region.size() <= 3 &&
                          std::all_of(place->region.begin(), place->region.end(), IsUpper)));
  bool byImport = imported || lines[2].label == "Street" || lines[3].label == "Locality";
  if (!(street || locality) || !(byImport || (locality && looks))) return false;
  if (street) Utf8Into(address.street, lines[2].bytes);
  if (locality) {
    Address a = place ? *std::move(place) : SplitLocality(lines[3].bytes);
    Utf8Into(address.locality, a.locality);
    Utf8Into(address.region, a.region);
    Utf8Into(address.postalCode, a.postalCode);
    Utf8Into(address.country, a.country);
  }
  for (NoteEntry& e : entries)
    if (address.country.empty() && !e.used && e.label == "Country") {
      e.used = true;
      Utf8Into(address.country, e.value);
    }
  return true;
}

// Memo 4's date, with its century from the note's "Birthday: yyyy-mm-dd"
// when the import kept this date whole there.
std::string Birthday(std::string_view memo, std::vector<NoteEntry>& entries, int year) {
  std::string date = DateFromCard(memo, year);
  for (NoteEntry& e : entries) {
    std::string digits;
    for (char c : e.value)
      if (c != '-') digits += c;
    if (e.used || e.label != "Birthday" || e.value.size() != 10 || digits.size() != 8 || !date.ends_with(digits.substr(2)) ||
        date.starts_with("--"))
      continue;
    e.used = true;
    return digits;
  }
  return date;
}

// The phones, e-mails and web addresses the import put into the note.
void TakeNoteEntries(std::vector<NoteEntry>& entries, CardFields& f) {
  for (NoteEntry& e : entries) {
    if (e.used) continue;
    std::string phoneKind = PhoneKindOf(e.label);
    if (!phoneKind.empty() && LooksLikePhone(e.value)) {
      f.phones.push_back(CardTextToUtf8(e.value));
      f.phoneTypes.push_back(phoneKind == "-" ? "" : phoneKind);
    } else if (e.label == "E-mail" && LooksLikeEmail(e.value)) {
      f.emails.push_back(CardTextToUtf8(e.value));
    } else if (e.label == "URL" && !e.value.empty() && e.value.find(' ') == std::string::npos) {
      f.urls.push_back(CardTextToUtf8(e.value));
    } else {
      continue;
    }
    e.used = true;
  }
}

// Phones of no kind take the kinds abook keeps, each once.
void GivePhoneKinds(std::vector<std::string>& kinds) {
  for (std::string& kind : kinds) {
    if (!kind.empty()) continue;
    kind = "voice";
    for (const char* free : kDefaultPhoneTypes)
      if (std::find(kinds.begin(), kinds.end(), free) == kinds.end()) {
        kind = free;
        break;
      }
  }
}

// The note's text without the entries that became properties (and the
// blank line after them).
std::string NoteWithoutTaken(const std::vector<std::string_view>& noteLines, const std::vector<NoteEntry>& entries) {
  std::vector<bool> drop(noteLines.size(), false);
  bool dropped = false;
  for (const NoteEntry& e : entries)
    if (e.used)
      for (std::size_t i = e.first; i <= e.last; ++i) drop[i] = dropped = true;
  std::string rest;
  for (std::size_t i = 0; i < noteLines.size(); ++i) {
    if (drop[i] || (dropped && rest.empty() && noteLines[i].empty())) continue;
    if (!rest.empty()) rest += '\n';
    rest += CardTextToUtf8(noteLines[i]);
  }
  return rest;
}

}  // namespace

void CardFields::Clear() {
  name.clear();
  address.street.clear();
  address.locality.clear();
  address.region.clear();
  address.postalCode.clear();
  address.country.clear();
  phones.clear();
  phoneTypes.clear();
  emails.clear();
  urls.clear();
  organisation.clear();
  birthday.clear();
  otherLines.clear();
  note.clear();
}

CardFields ReadCardFields(const CardRecord& card, const NoteText* note) {
  CardFields f;
  ReadCardFields(card, note, ThisYear(), f);
  return f;
}

void ReadCardFields(const CardRecord& card, const NoteText* note, int year, CardFields& f) {
  f.Clear();
  std::string noteBytes = note ? NoteBytes(*note) : std::string();
  std::vector<std::string_view> noteLines = Lines(noteBytes);
  std::vector<NoteEntry> entries = ReadNoteEntries(noteLines);
  CardLines lines = ReadLines(card, entries);
  bool imported = LaidOutByImport(lines);

  Utf8Into(f.name, lines[1].bytes);
  std::array<bool, kLineCount + 1> taken{};
  if (ReadAddress(lines, imported, entries, f.address)) taken[2] = taken[3] = true;
  // The organisation: memo 1 of an imported card, never a labelled text.
  const CardLine& memo1 = lines[6];
  if (memo1.kind == Kind::Text && (memo1.label == "Organisation" || (imported && EntryLabel(memo1.bytes).empty()))) {
    Utf8Into(f.organisation, memo1.bytes);
    taken[6] = true;
  }
  for (int n = 2; n <= kLineCount; ++n) {
    const CardLine& line = lines[std::size_t(n)];
    switch (line.kind) {
      case Kind::Phone: Utf8Into(f.phones.emplace_back(), line.bytes); f.phoneTypes.emplace_back(); break;
      case Kind::Email: Utf8Into(f.emails.emplace_back(), line.bytes); break;
      case Kind::Url: Utf8Into(f.urls.emplace_back(), line.bytes); break;
      case Kind::Date: f.birthday = Birthday(lines[9].bytes, entries, year); break;
      case Kind::Text: if (!taken[std::size_t(n)]) Utf8Into(f.otherLines.emplace_back(), line.bytes); break;
      case Kind::None: break;
    }
  }
  TakeNoteEntries(entries, f);
  GivePhoneKinds(f.phoneTypes);
  if (note) f.note = NoteWithoutTaken(noteLines, entries);
}

}  // namespace tessel::tesport
