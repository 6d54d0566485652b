#include "tesport/card_look.h"

#include <cctype>
#include <ctime>

#include "tesport/text_trim.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ThisYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool LooksLikePhone(std::string_view text) {
  text = TrimSpaces(text);
  int digits = 0;
  for (char c : text) {
    if (IsDigit(c)) ++digits;
    else if (std::string_view(" +-()./").find(c) == std::string_view::npos) return false;
  }
  return digits >= 5 && DateFromCard(text, 2000).empty();
}

bool LooksLikeEmail(std::string_view text) {
  text = TrimSpaces(text);
  std::size_t at = text.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < text.size() && text.find(' ') == std::string_view::npos &&
         text.find('@', at + 1) == std::string_view::npos;
}

bool LooksLikeUrl(std::string_view text) {
  text = TrimSpaces(text);
  return text.find(' ') == std::string_view::npos &&
         (StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://") || StartsWithNoCase(text, "www."));
}

std::string DateFromCard(std::string_view text, int currentYear) {
  text = TrimSpaces(text);
  bool noYear = text.size() == 7 && text.starts_with("--");
  if (!noYear && text.size() != 8) return {};
  std::string_view year = noYear ? std::string_view() : text.substr(0, 2);
  std::string_view rest = text.substr(noYear ? 1 : 2);  // "-mm-dd"
  auto two = [](std::string_view s) { return s.size() == 2 && IsDigit(s[0]) && IsDigit(s[1]); };
  if (rest[0] != '-' || rest[3] != '-' || !two(rest.substr(1, 2)) || !two(rest.substr(4, 2))) return {};
  if (!noYear && !two(year)) return {};
  int month = (rest[1] - '0') * 10 + (rest[2] - '0');
  int day = (rest[4] - '0') * 10 + (rest[5] - '0');
  if (month < 1 || month > 12 || day < 1 || day > 31) return {};
  std::string monthDay = std::string(rest.substr(1, 2)) + std::string(rest.substr(4, 2));
  if (noYear) return "--" + monthDay;
  int yy = (year[0] - '0') * 10 + (year[1] - '0');
  int full = currentYear - currentYear % 100 + yy;
  if (full > currentYear) full -= 100;
  return std::to_string(full) + monthDay;
}

Address SplitLocality(std::string_view line) {
  Address a;
  line = TrimSpaces(line);
  std::size_t comma = line.find(", ");
  a.locality = TrimSpaces(line.substr(0, comma));
  if (comma == std::string_view::npos) return a;
  std::string_view rest = TrimSpaces(line.substr(comma + 2));
  std::size_t next = rest.find(", ");
  if (next != std::string_view::npos) {
    a.country = TrimSpaces(rest.substr(next + 2));
    rest = TrimSpaces(rest.substr(0, next));
  }
  std::size_t space = rest.rfind(' ');
  std::string_view last = space == std::string_view::npos ? rest : rest.substr(space + 1);
  if (last.find_first_of("0123456789") == std::string_view::npos) {
    a.region = rest;
  } else {
    a.postalCode = last;
    if (space != std::string_view::npos) a.region = TrimSpaces(rest.substr(0, space));
  }
  return a;
}

std::string JoinNoteLines(const NoteText& note, std::string (*convert)(std::string_view)) {
  std::string bytes = NoteBytes(note), out;
  std::string_view rest = bytes;
  for (std::size_t end = 0; !rest.empty(); rest.remove_prefix(end + 1)) {
    end = rest.find('\n');
    out += convert(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    out += '\n';
  }
  return out;
}

std::string NoteBytes(const NoteText& note) {
  std::string out;
  std::size_t keep = 0;
  std::vector<std::string_view> lines;
  for (const std::string& line : note) {
    std::string_view t = line;
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    lines.push_back(t);
    if (!t.empty()) keep = lines.size();
  }
  for (std::size_t i = 0; i < keep; ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

CardFields ReadCardFields(const CardRecord& card, const NoteText* note) {
  CardFields f;
  const int year = ThisYear();
  auto text = [&](int n) { return CardTextToUtf8(TrimSpaces(card.Line(n))); };
  f.name = text(1);
  for (int n = 2; n <= kLineCount; ++n) {
    std::string_view bytes = TrimSpaces(card.Line(n));
    if (bytes.empty()) continue;
    std::string value = CardTextToUtf8(bytes);
    std::string date = n == 9 ? DateFromCard(bytes, year) : std::string();
    if (!date.empty()) f.birthday = date;
    else if (LooksLikePhone(bytes)) f.phones.push_back(value);
    else if (LooksLikeEmail(bytes)) f.emails.push_back(value);
    else if (LooksLikeUrl(bytes)) f.urls.push_back(value);
    else if (n == 2) f.address.street = value;
    else if (n == 3) {
      Address locality = SplitLocality(value);
      f.address.locality = locality.locality;
      f.address.region = locality.region;
      f.address.postalCode = locality.postalCode;
      f.address.country = locality.country;
    } else if (n == 6) f.organisation = value;
    else f.otherLines.push_back(value);
  }
  if (note) f.note = JoinNoteLines(*note, CardTextToUtf8);
  return f;
}

}  // namespace tessel::tesport
