#include "tesport/vcard_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "tesport/text_trim.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

struct PhysicalLine {
  std::string_view text;
  int number;
};

std::vector<PhysicalLine> SplitLines(std::string_view bytes) {
  std::vector<PhysicalLine> lines;
  int number = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || bytes[i] == '\n' || bytes[i] == '\r') {
      if (i < bytes.size() || start < i) lines.push_back({bytes.substr(start, i - start), number});
      if (i < bytes.size() && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      start = i + 1;
      ++number;
    }
  }
  return lines;
}

// The first position of `c` in `s` outside double quotes.
std::size_t FindUnquoted(std::string_view s, char c, std::size_t from = 0) {
  bool quoted = false;
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    else if (s[i] == c && !quoted) return i;
  }
  return std::string_view::npos;
}

bool IsQuotedPrintable(std::string_view logical) {
  std::size_t colon = FindUnquoted(logical, ':');
  return Upper(logical.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

struct LogicalLine {
  std::string text;
  int number;
};

// Unfolds: a line beginning with a blank continues the one before it
// (the blank dropped), and in a quoted-printable value a line ending with
// "=" goes on in the next line.
std::vector<LogicalLine> Unfold(std::string_view bytes) {
  std::vector<LogicalLine> logical;
  bool softBreak = false;
  for (const PhysicalLine& line : SplitLines(bytes)) {
    if (softBreak) {
      logical.back().text.pop_back();  // the "="
      logical.back().text.append(line.text);
    } else if (!logical.empty() && !line.text.empty() && (line.text[0] == ' ' || line.text[0] == '\t')) {
      logical.back().text.append(line.text.substr(1));
    } else if (Trim(line.text).empty()) {
      logical.push_back({"", line.number});
    } else {
      logical.push_back({std::string(line.text), line.number});
    }
    const std::string& text = logical.back().text;
    softBreak = !text.empty() && text.back() == '=' && IsQuotedPrintable(text);
  }
  return logical;
}

struct Property {
  std::string name;  // upper case, group dropped
  std::vector<std::pair<std::string, std::string>> params;  // upper-case names; bare 2.1 types have name "TYPE"
  std::string value;  // undecoded

  // The values of a parameter, comma-separated lists split, upper case.
  std::vector<std::string> Values(std::string_view param) const {
    std::vector<std::string> out;
    for (const auto& [key, value] : params) {
      if (key != param) continue;
      std::size_t start = 0;
      for (std::size_t i = 0; i <= value.size(); ++i)
        if (i == value.size() || value[i] == ',') {
          out.push_back(Upper(Trim(std::string_view(value).substr(start, i - start))));
          start = i + 1;
        }
    }
    return out;
  }
  bool Has(std::string_view param, std::string_view value) const {
    auto values = Values(param);
    return std::find(values.begin(), values.end(), value) != values.end();
  }
};

std::string Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

std::optional<Property> ParseProperty(std::string_view line) {
  std::size_t colon = FindUnquoted(line, ':');
  if (colon == std::string_view::npos) return std::nullopt;
  Property property;
  property.value = std::string(line.substr(colon + 1));
  std::string_view head = line.substr(0, colon);
  std::size_t semi = FindUnquoted(head, ';');
  std::string_view name = Trim(head.substr(0, semi));
  if (auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
  if (name.empty()) return std::nullopt;
  property.name = Upper(name);
  while (semi != std::string_view::npos) {
    std::size_t next = FindUnquoted(head, ';', semi + 1);
    std::string_view param = head.substr(semi + 1, next == std::string_view::npos ? std::string_view::npos : next - semi - 1);
    std::size_t eq = FindUnquoted(param, '=');
    if (eq == std::string_view::npos) {
      std::string bare = Upper(Trim(param));
      // vCard 2.1 writes encodings and charsets' values bare too.
      if (bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT")
        property.params.emplace_back("ENCODING", bare);
      else if (!bare.empty())
        property.params.emplace_back("TYPE", bare);
    } else {
      property.params.emplace_back(Upper(Trim(param.substr(0, eq))), Unquote(param.substr(eq + 1)));
    }
    semi = next;
  }
  return property;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQuotedPrintable(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    int hi, lo;
    if (s[i] == '=' && i + 2 < s.size() + 0 && (hi = HexDigit(s[i + 1])) >= 0 && (lo = HexDigit(s[i + 2])) >= 0) {
      out += char(hi * 16 + lo);
      i += 2;
    } else {
      out += s[i];  // a stray "=" stays as it is
    }
  }
  return out;
}

std::string DecodeBase64(std::string_view s) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : s) {
    int v = value(c);
    if (v < 0) continue;
    bits = (bits << 6) | uint32_t(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += char((bits >> count) & 0xFF);
    }
  }
  return out;
}

// The value as UTF-8 text, its transfer encoding and charset undone
// (escapes still in place).
std::string DecodeValue(const Property& p) {
  std::string bytes = p.value;
  auto encoding = p.Values("ENCODING");
  if (!encoding.empty()) {
    if (encoding[0] == "QUOTED-PRINTABLE") bytes = DecodeQuotedPrintable(bytes);
    else if (encoding[0] == "BASE64" || encoding[0] == "B") bytes = DecodeBase64(bytes);
  }
  auto charset = p.Values("CHARSET");
  return charset.empty() ? NormalizeUtf8(bytes) : CharsetToUtf8(bytes, charset[0]);
}

// Splits a structured value at unescaped `separator`s, each part unescaped.
std::vector<std::string> SplitEscaped(std::string_view value, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == '\\') {
      ++i;
      continue;
    }
    if (i == value.size() || value[i] == separator) {
      parts.push_back(UnescapeText(value.substr(start, i - start)));
      start = i + 1;
    }
  }
  return parts;
}

// A component that may hold several values ("a,b") as one text "a, b".
std::string JoinValues(std::string_view component) {
  std::string out;
  for (const std::string& part : SplitEscaped(component, ',')) {
    std::string_view t = Trim(part);
    if (t.empty()) continue;
    if (!out.empty()) out += ", ";
    out += t;
  }
  return out;
}

std::string JoinNonEmpty(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    std::string_view t = Trim(part);
    if (t.empty()) continue;
    if (!out.empty()) out += separator;
    out += t;
  }
  return out;
}

bool IsPreferred(const Property& p) {
  if (p.Has("TYPE", "PREF")) return true;
  auto pref = p.Values("PREF");
  return !pref.empty() && pref[0] == "1";
}

// Preferred values go before the others, each group in file order.
void AddInOrder(std::vector<std::string>& list, std::vector<bool>& preferred, std::string value, bool pref) {
  if (value.empty()) return;
  std::size_t at = list.size();
  if (pref) at = std::size_t(std::find(preferred.begin(), preferred.end(), false) - preferred.begin());
  list.insert(list.begin() + long(at), std::move(value));
  preferred.insert(preferred.begin() + long(at), pref);
}

struct ContactBuilder {
  Contact contact;
  std::string nameFromParts;
  std::vector<bool> phonePref, emailPref, addressPref;

  void Add(const Property& p) {
    const std::string& n = p.name;
    if (n == "X-TESSEL-NOTE" || n.starts_with("X-TESSEL-LINE") || n == "X-TESSEL-NOTENUMBER") return AddRaw(p);
    if (n != "FN" && n != "N" && n != "ADR" && n != "TEL" && n != "EMAIL" && n != "ORG" && n != "BDAY" &&
        n != "URL" && n != "NOTE" && n != "NICKNAME" && n != "TITLE" && n != "ROLE")
      return;  // PHOTO, UID, REV, CATEGORIES, X- properties …
    std::string value = DecodeValue(p);
    if (n == "FN") {
      contact.name = std::string(Trim(UnescapeText(value)));
    } else if (n == "N") {
      auto c = SplitEscaped(value, ';');
      c.resize(5);
      nameFromParts = JoinNonEmpty({JoinValues(c[3]), JoinValues(c[1]), JoinValues(c[2]), JoinValues(c[0]),
                                    JoinValues(c[4])}, " ");
    } else if (n == "ADR") {
      AddAddress(p, value);
    } else if (n == "TEL") {
      std::string number(Trim(UnescapeText(value)));
      if (Upper(number.substr(0, 4)) == "TEL:") number.erase(0, 4);
      if (p.Has("TYPE", "FAX")) contact.extras.emplace_back("Fax", number);
      else AddInOrder(contact.phones, phonePref, number, IsPreferred(p));
    } else if (n == "EMAIL") {
      std::string mail(Trim(UnescapeText(value)));
      if (Upper(mail.substr(0, 7)) == "MAILTO:") mail.erase(0, 7);
      AddInOrder(contact.emails, emailPref, mail, IsPreferred(p));
    } else if (n == "ORG") {
      contact.organisation = JoinNonEmpty(SplitEscaped(value, ';'), ", ");
    } else if (n == "BDAY") {
      contact.birthday = std::string(Trim(UnescapeText(value)));
    } else if (n == "URL") {
      std::string url(Trim(UnescapeText(value)));
      if (!url.empty()) contact.urls.push_back(url);
    } else if (n == "NOTE") {
      std::string text = UnescapeText(value);
      if (!contact.note.empty()) contact.note += "\n";
      contact.note += text;
    } else {
      std::string text = n == "NICKNAME" ? JoinValues(value) : std::string(Trim(UnescapeText(value)));
      const char* label = n == "NICKNAME" ? "Nickname" : n == "TITLE" ? "Title" : "Role";
      if (!text.empty()) contact.extras.emplace_back(label, text);
    }
  }

  void AddAddress(const Property& p, const std::string& value) {
    auto c = SplitEscaped(value, ';');
    c.resize(7);
    Address a;
    a.street = JoinNonEmpty({JoinValues(c[2]), JoinValues(c[1]), JoinValues(c[0])}, ", ");
    a.locality = JoinValues(c[3]);
    a.region = JoinValues(c[4]);
    a.postalCode = JoinValues(c[5]);
    a.country = JoinValues(c[6]);
    if (a.Empty()) return;
    bool pref = IsPreferred(p);
    std::size_t at = contact.addresses.size();
    if (pref) at = std::size_t(std::find(addressPref.begin(), addressPref.end(), false) - addressPref.begin());
    contact.addresses.insert(contact.addresses.begin() + long(at), a);
    addressPref.insert(addressPref.begin() + long(at), pref);
  }

  void AddRaw(const Property& p) {
    if (!contact.raw) contact.raw.emplace();
    std::string text = UnescapeText(NormalizeUtf8(p.value));
    if (p.name == "X-TESSEL-NOTE") {
      contact.raw->note = text;
    } else if (p.name == "X-TESSEL-NOTENUMBER") {
      int number = std::atoi(text.c_str());
      if (number >= 0 && number <= 9) contact.raw->noNoteNumber = number;
    } else {
      std::string digit = p.name.substr(13);
      if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') contact.raw->lines[std::size_t(digit[0] - '1')] = text;
    }
  }

  Contact Finish() {
    if (contact.name.empty()) contact.name = nameFromParts;
    return std::move(contact);
  }
};

}  // namespace

std::string UnescapeText(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    char next = value[++i];
    if (next == 'n' || next == 'N') out += '\n';
    else if (next == '\\' || next == ',' || next == ';' || next == ':') out += next;
    else {
      out += '\\';
      out += next;
    }
  }
  return out;
}

bool LooksLikeVcard(std::string_view bytes) {
  bytes = SkipBom(bytes);
  std::size_t i = bytes.find_first_not_of(" \t\r\n");
  if (i == std::string_view::npos) return false;
  return Upper(bytes.substr(i, 11)) == "BEGIN:VCARD";
}

std::vector<Contact> ReadVcards(std::string_view bytes, const std::string& fileName) {
  std::vector<Contact> contacts;
  std::optional<ContactBuilder> current;
  int depth = 0;  // vCards inside a vCard (2.1's AGENT) are passed over
  int begunAt = 0;
  for (const LogicalLine& line : Unfold(SkipBom(bytes))) {
    if (line.text.empty()) continue;
    std::optional<Property> p = ParseProperty(line.text);
    if (!p) throw InputError(fileName, line.number, "not a vCard property (no name and colon): " + line.text.substr(0, 40));
    std::string value = Upper(Trim(p->value));
    if (p->name == "BEGIN" && value == "VCARD") {
      if (depth++ == 0) {
        current.emplace();
        current->contact.source = fileName;
        current->contact.line = begunAt = line.number;
      }
    } else if (p->name == "END" && value == "VCARD") {
      if (depth == 0) throw InputError(fileName, line.number, "END:VCARD without BEGIN:VCARD");
      if (--depth == 0) {
        contacts.push_back(current->Finish());
        current.reset();
      }
    } else if (depth == 0) {
      throw InputError(fileName, line.number, "text outside BEGIN:VCARD ... END:VCARD");
    } else if (depth == 1) {
      current->Add(*p);
    }
  }
  if (depth > 0) throw InputError(fileName, begunAt, "BEGIN:VCARD without END:VCARD");
  return contacts;
}

}  // namespace tessel::tesport
