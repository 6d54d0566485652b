#include "tesport/vcard_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "tesport/text_trim.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {
namespace {

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

inline bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char c = a[i], d = b[i];
    if (c == d) continue;
    // Equal but for case: the same letter, one of them in lower case.
    const char lower = char(c | 0x20);
    if (lower != char(d | 0x20) || lower < 'a' || lower > 'z') return false;
  }
  return true;
}

bool ContainsNoCase(std::string_view text, std::string_view upperWord) {
  if (upperWord.size() > text.size()) return false;
  for (std::size_t i = 0; i + upperWord.size() <= text.size(); ++i)
    if (EqualNoCase(text.substr(i, upperWord.size()), upperWord)) return true;
  return false;
}

// The first position of `c` in `s` outside double quotes.
std::size_t FindUnquoted(std::string_view s, char c) {
  bool quoted = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    else if (s[i] == c && !quoted) return i;
  }
  return std::string_view::npos;
}

bool IsQuotedPrintable(std::string_view logical) {
  std::size_t colon = FindUnquoted(logical, ':');
  return ContainsNoCase(logical.substr(0, colon), "QUOTED-PRINTABLE");
}

// A parameter as written: its name (bare 2.1 types are "TYPE", bare
// encodings "ENCODING") and its value, quotes and blanks around it taken
// off. Both are views into the line.
struct Param {
  std::string_view name;
  std::string_view value;
};

// The properties a card takes something from.
enum class Kind { kOther, kBegin, kEnd, kFn, kN, kAdr, kTel, kEmail, kOrg, kBday, kUrl, kNote, kNickname, kTitle, kRole, kRaw };

// The kind of a property by its name, without regard to case: only the
// names of its length are compared.
Kind KindOf(std::string_view name) {
  auto is = [&](std::string_view upper) { return EqualNoCase(name, upper); };
  switch (name.size()) {
    case 1: return is("N") ? Kind::kN : Kind::kOther;
    case 2: return is("FN") ? Kind::kFn : Kind::kOther;
    case 3:
      return is("TEL") ? Kind::kTel : is("ADR") ? Kind::kAdr : is("ORG") ? Kind::kOrg : is("URL") ? Kind::kUrl
             : is("END") ? Kind::kEnd : Kind::kOther;
    case 4: return is("BDAY") ? Kind::kBday : is("NOTE") ? Kind::kNote : is("ROLE") ? Kind::kRole : Kind::kOther;
    case 5: return is("EMAIL") ? Kind::kEmail : is("BEGIN") ? Kind::kBegin : is("TITLE") ? Kind::kTitle : Kind::kOther;
    case 8: return is("NICKNAME") ? Kind::kNickname : Kind::kOther;
    default:
      if (name.size() < 13) return Kind::kOther;
      if (is("X-TESSEL-NOTE") || is("X-TESSEL-NOTENUMBER")) return Kind::kRaw;
      return EqualNoCase(name.substr(0, 13), "X-TESSEL-LINE") ? Kind::kRaw : Kind::kOther;
  }
}

// The TYPE values a card tells apart, as bits.
enum TypeBit : unsigned {
  kPref = 1, kCell = 2, kMobile = 4, kIphone = 8, kWork = 16, kHome = 32, kFax = 64, kPager = 128,
};

unsigned TypeBitOf(std::string_view value) {
  if (value.empty()) return 0;
  auto is = [&](std::string_view upper, TypeBit bit) { return EqualNoCase(value, upper) ? bit : 0u; };
  switch (value[0] | 0x20) {  // the first letter in lower case
    case 'p': return is("PREF", kPref) | is("PAGER", kPager);
    case 'c': return is("CELL", kCell);
    case 'm': return is("MOBILE", kMobile);
    case 'i': return is("IPHONE", kIphone);
    case 'w': return is("WORK", kWork);
    case 'h': return is("HOME", kHome);
    case 'f': return is("FAX", kFax);
    default: return 0;
  }
}

struct Property {
  std::string_view name;  // as written, group dropped
  Kind kind = Kind::kOther;
  const std::vector<Param>* params = nullptr;
  std::string_view value;  // undecoded

  // Calls `each` with the values of a parameter, comma-separated lists
  // split and trimmed, until it returns true.
  template <typename Each>
  bool AnyValue(std::string_view param, Each each) const {
    for (const Param& p : *params) {
      if (!EqualNoCase(p.name, param)) continue;
      std::size_t start = 0;
      for (std::size_t i = 0; i <= p.value.size(); ++i)
        if (i == p.value.size() || p.value[i] == ',') {
          if (each(Trim(p.value.substr(start, i - start)))) return true;
          start = i + 1;
        }
    }
    return false;
  }
  // The first value of a parameter as written; nullopt when it is not
  // given.
  std::optional<std::string_view> First(std::string_view param) const {
    std::optional<std::string_view> first;
    AnyValue(param, [&](std::string_view v) {
      first = v;
      return true;
    });
    return first;
  }
  // The TYPE values the card tells apart, as TypeBits.
  unsigned Types() const {
    unsigned bits = 0;
    AnyValue("TYPE", [&](std::string_view v) {
      bits |= TypeBitOf(v);
      return false;
    });
    return bits;
  }
};

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

// The property's name of a head (the line before its colon) as written:
// group dropped, blanks trimmed.
std::string_view NameOf(std::string_view headUpToSemicolon) {
  std::string_view name = Trim(headUpToSemicolon);
  if (auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
  return name;
}

// One parameter as written between semicolons; `eq` is where its "="
// is (npos for none).
void AddParam(std::string_view param, std::size_t eq, std::vector<Param>& params) {
  if (eq == std::string_view::npos) {
    std::string_view bare = Trim(param);
    // vCard 2.1 writes encodings and charsets' values bare too.
    if (EqualNoCase(bare, "QUOTED-PRINTABLE") || EqualNoCase(bare, "BASE64") || EqualNoCase(bare, "8BIT") ||
        EqualNoCase(bare, "7BIT"))
      params.push_back({"ENCODING", bare});
    else if (!bare.empty())
      params.push_back({"TYPE", bare});
  } else {
    params.push_back({Trim(param.substr(0, eq)), Unquote(param.substr(eq + 1))});
  }
}

// The characters that mean something in a property's head.
constexpr std::array<bool, 256> kHeadMarks = [] {
  std::array<bool, 256> marks{};
  for (unsigned char c : {'"', ':', ';', '='}) marks[c] = true;
  return marks;
}();

// Parses a line into `property`, its parameters into `params` (reused
// from line to line), in one pass over its head: the semicolons and
// colon inside double quotes do not count. False when the line is no
// property (no name and colon).
bool ParseProperty(std::string_view line, Property& property, std::vector<Param>& params) {
  params.clear();
  constexpr std::size_t npos = std::string_view::npos;
  std::size_t nameEnd = npos, paramStart = 0, eq = npos, i = 0;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (!kHeadMarks[static_cast<unsigned char>(c)]) continue;  // most characters of a head
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == ':') {
      break;
    } else if (c == ';') {
      if (nameEnd == npos) nameEnd = i;
      else AddParam(line.substr(paramStart, i - paramStart), eq, params);
      paramStart = i + 1;
      eq = npos;
    } else if (c == '=' && nameEnd != npos && eq == npos) {
      eq = i - paramStart;
    }
  }
  if (i == line.size()) return false;
  if (nameEnd == npos) nameEnd = i;
  else AddParam(line.substr(paramStart, i - paramStart), eq, params);
  std::string_view name = NameOf(line.substr(0, nameEnd));
  if (name.empty()) return false;
  property.name = name;
  property.kind = KindOf(name);
  property.value = line.substr(i + 1);
  property.params = &params;
  return true;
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
// (escapes still in place): a view of the value itself when it is UTF-8
// already, else of `storage`.
std::string_view DecodeValue(const Property& p, std::string& storage) {
  std::string decoded;
  std::string_view bytes = p.value;
  bool wasDecoded = false;
  if (p.params->empty()) {
    if (IsNormalUtf8(bytes)) return bytes;
    storage = NormalizeUtf8(bytes);
    return storage;
  }
  if (std::optional<std::string_view> encoding = p.First("ENCODING")) {
    const bool quotedPrintable = EqualNoCase(*encoding, "QUOTED-PRINTABLE");
    wasDecoded = quotedPrintable || EqualNoCase(*encoding, "BASE64") || EqualNoCase(*encoding, "B");
    if (quotedPrintable) decoded = DecodeQuotedPrintable(bytes);
    else if (wasDecoded) decoded = DecodeBase64(bytes);
    if (wasDecoded) bytes = decoded;
  }
  std::optional<std::string_view> charset = p.First("CHARSET");
  if (charset) {
    storage = CharsetToUtf8(bytes, *charset);
  } else if (!wasDecoded && IsNormalUtf8(bytes)) {
    return bytes;
  } else {
    storage = NormalizeUtf8(bytes);
  }
  return storage;
}

// `out` set to the value unescaped, blanks at either end trimmed; its
// room is reused.
void AssignUnescapedTrimmed(std::string& out, std::string_view value, std::string& scratch) {
  if (value.find('\\') == std::string_view::npos) {
    out.assign(Trim(value));
    return;
  }
  scratch = UnescapeText(value);
  out.assign(Trim(scratch));
}

// Calls `each` with the parts of a structured value split at unescaped
// `separator`s, each unescaped: a view of the value itself when it holds
// no escape, else of `scratch`. One pass over the value.
template <typename Each>
void ForEachPart(std::string_view value, char separator, std::string& scratch, Each each) {
  std::size_t start = 0;
  bool escaped = false;  // the part holds a backslash
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == '\\') {
      escaped = true;
      ++i;  // the character escaped
      continue;
    }
    if (i == value.size() || value[i] == separator) {
      std::string_view part = value.substr(start, i - start);
      if (escaped) {
        scratch = UnescapeText(part);
        part = scratch;
      }
      each(part);
      start = i + 1;
      escaped = false;
    }
  }
}

// The first N components of a structured value (missing ones empty), as
// written: views of the value with their escapes still in place, for
// AppendValues to split at unescaped commas and unescape once.
template <std::size_t N>
void SplitParts(std::string_view value, char separator, std::array<std::string_view, N>& parts) {
  std::size_t n = 0, start = 0;
  for (std::size_t i = 0; i <= value.size() && n < N; ++i) {
    if (i < value.size() && value[i] == '\\') {
      ++i;  // the character escaped
      continue;
    }
    if (i == value.size() || value[i] == separator) {
      parts[n++] = value.substr(start, i - start);
      start = i + 1;
    }
  }
  for (; n < N; ++n) parts[n] = {};
}

// Appends a non-empty text to `out`, after `separator` when `out` holds
// something already: "a, b, c" from its pieces.
void AppendJoined(std::string& out, std::string_view text, std::string_view separator) {
  text = Trim(text);
  if (text.empty()) return;
  if (!out.empty()) out += separator;
  out += text;
}

// A component that may hold several values ("a,b") as one text "a, b",
// appended to `out` after `separator` when it is not empty.
void AppendValues(std::string& out, std::string_view component, std::string_view separator, std::string& scratch) {
  if (component.empty()) return;
  const std::size_t before = out.size();
  auto add = [&](std::string_view value) {
    value = Trim(value);
    if (value.empty()) return;
    if (out.size() > before) out += ", ";
    else if (before > 0) out += separator;
    out += value;
  };
  ForEachPart(component, ',', scratch, add);
}

// A component that may hold several values as one text "a, b".
std::string JoinValues(std::string_view component, std::string& scratch) {
  std::string out;
  AppendValues(out, component, "", scratch);
  return out;
}

bool IsPreferred(const Property& p, unsigned types) {
  if (types & kPref) return true;
  std::optional<std::string_view> pref = p.First("PREF");
  return pref && *pref == "1";
}

// Preferred values go before the others, each group in file order.
// Returns where the value went (-1 for an empty one).
long AddInOrder(std::vector<std::string>& list, std::vector<bool>& preferred, std::string_view value, bool pref) {
  if (value.empty()) return -1;
  std::size_t at = list.size();
  if (pref) at = std::size_t(std::find(preferred.begin(), preferred.end(), false) - preferred.begin());
  list.emplace(list.begin() + long(at), value);
  preferred.insert(preferred.begin() + long(at), pref);
  return long(at);
}

// The kind of a phone as the card's export writes it: "cell", "work",
// "home", or "" when the TYPE says none of these.
const char* PhoneKind(unsigned types) {
  if (types & (kCell | kMobile | kIphone)) return "cell";
  if (types & kWork) return "work";
  if (types & kHome) return "home";
  return "";
}

// Builds one contact after the other; the strings' room is reused from
// contact to contact where the contact handed on was not moved away.
struct ContactBuilder {
  Contact contact;
  std::string nameFromParts;
  std::vector<bool> phonePref, emailPref, addressPref;
  std::string storage, scratch, text;  // reused from value to value
  std::array<std::string_view, 7> parts;  // of a structured value

  // Empties the contact for the next one.
  void Start(const std::string& source, int line) {
    contact.source.assign(source);
    contact.line = line;
    contact.name.clear();
    contact.addresses.clear();
    contact.phones.clear();
    contact.phoneTypes.clear();
    contact.emails.clear();
    contact.urls.clear();
    contact.organisation.clear();
    contact.birthday.clear();
    contact.note.clear();
    contact.extras.clear();
    contact.raw.reset();
    nameFromParts.clear();
    phonePref.clear();
    emailPref.clear();
    addressPref.clear();
  }

  void Add(const Property& p) {
    switch (p.kind) {
      case Kind::kRaw: return AddRaw(p);
      case Kind::kOther:
      case Kind::kBegin:
      case Kind::kEnd: return;  // PHOTO, UID, REV, CATEGORIES, X- properties …
      default: break;
    }
    const std::string_view value = DecodeValue(p, storage);
    switch (p.kind) {
      case Kind::kFn:
        AssignUnescapedTrimmed(contact.name, value, scratch);
        break;
      case Kind::kN: {
        SplitParts(value, ';', parts);
        nameFromParts.clear();
        for (std::size_t i : {3, 1, 2, 0, 4}) AppendValues(nameFromParts, parts[i], " ", scratch);
        break;
      }
      case Kind::kAdr:
        AddAddress(p, value);
        break;
      case Kind::kTel: {
        AssignUnescapedTrimmed(text, value, scratch);
        std::string_view number = text;
        if (number.size() >= 4 && EqualNoCase(number.substr(0, 4), "TEL:")) number.remove_prefix(4);
        const unsigned types = p.Types();
        if (types & kFax) {
          contact.extras.emplace_back("Fax", number);
        } else if (types & kPager) {
          contact.extras.emplace_back("Pager", number);
        } else if (long at = AddInOrder(contact.phones, phonePref, number, IsPreferred(p, types)); at >= 0) {
          contact.phoneTypes.resize(contact.phones.size() - 1);
          contact.phoneTypes.insert(contact.phoneTypes.begin() + at, PhoneKind(types));
        }
        break;
      }
      case Kind::kEmail: {
        AssignUnescapedTrimmed(text, value, scratch);
        std::string_view mail = text;
        if (mail.size() >= 7 && EqualNoCase(mail.substr(0, 7), "MAILTO:")) mail.remove_prefix(7);
        AddInOrder(contact.emails, emailPref, mail, IsPreferred(p, p.Types()));
        break;
      }
      case Kind::kOrg:
        contact.organisation.clear();
        ForEachPart(value, ';', scratch, [&](std::string_view part) { AppendJoined(contact.organisation, part, ", "); });
        break;
      case Kind::kBday:
        AssignUnescapedTrimmed(contact.birthday, value, scratch);
        break;
      case Kind::kUrl: {
        AssignUnescapedTrimmed(text, value, scratch);
        if (!text.empty()) contact.urls.push_back(text);
        break;
      }
      case Kind::kNote: {
        if (!contact.note.empty()) contact.note += "\n";
        if (value.find('\\') == std::string_view::npos) contact.note += value;
        else contact.note += UnescapeText(value);
        break;
      }
      default: {
        const bool nickname = p.kind == Kind::kNickname;
        if (nickname) text = JoinValues(value, scratch);
        else AssignUnescapedTrimmed(text, value, scratch);
        const char* label = nickname ? "Nickname" : p.kind == Kind::kTitle ? "Title" : "Role";
        if (!text.empty()) contact.extras.emplace_back(label, text);
      }
    }
  }

  void AddAddress(const Property& p, std::string_view value) {
    SplitParts(value, ';', parts);
    Address a;
    for (std::size_t i : {2, 1, 0}) AppendValues(a.street, parts[i], ", ", scratch);
    AppendValues(a.locality, parts[3], "", scratch);
    AppendValues(a.region, parts[4], "", scratch);
    AppendValues(a.postalCode, parts[5], "", scratch);
    AppendValues(a.country, parts[6], "", scratch);
    if (a.Empty()) return;
    bool pref = IsPreferred(p, p.Types());
    std::size_t at = contact.addresses.size();
    if (pref) at = std::size_t(std::find(addressPref.begin(), addressPref.end(), false) - addressPref.begin());
    contact.addresses.insert(contact.addresses.begin() + long(at), std::move(a));
    addressPref.insert(addressPref.begin() + long(at), pref);
  }

  void AddRaw(const Property& p) {
    if (!contact.raw) contact.raw.emplace();
    std::string text = UnescapeText(NormalizeUtf8(p.value));
    if (EqualNoCase(p.name, "X-TESSEL-NOTE")) {
      contact.raw->note = text;
    } else if (EqualNoCase(p.name, "X-TESSEL-NOTENUMBER")) {
      int number = std::atoi(text.c_str());
      if (number >= 0 && number <= 9) contact.raw->noNoteNumber = number;
    } else {
      std::string_view digit = p.name.substr(13);
      if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') contact.raw->lines[std::size_t(digit[0] - '1')] = text;
    }
  }

  // The contact made, its name taken from its parts when it has none.
  Contact& Finish() {
    if (contact.name.empty()) contact.name = nameFromParts;
    return contact;
  }
};

}  // namespace

std::string UnescapeText(std::string_view value) {
  std::size_t first = value.find('\\');
  if (first == std::string_view::npos) return std::string(value);
  std::string out;
  out.reserve(value.size());
  out.append(value.substr(0, first));
  for (std::size_t i = first; i < value.size(); ++i) {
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
  return AsciiUpper(bytes.substr(i, 11)) == "BEGIN:VCARD";
}

namespace {

// The properties are the wanted ones of a card: the others are passed
// over without their folded lines being joined.
bool IsWanted(const Property& p) {
  return p.kind != Kind::kOther || (p.name.size() >= 9 && EqualNoCase(p.name.substr(0, 9), "X-TESSEL-"));
}

// Reads the logical lines of one file into contacts, one at a time.
class CardReader {
 public:
  CardReader(const std::string& fileName, const ContactSink& take, std::size_t maxContacts)
      : fileName_(fileName), take_(take), maxContacts_(maxContacts) {}

  // No more contacts are wanted.
  bool Full() const { return count_ > maxContacts_; }

  // Parses the first physical line of a logical line; true when it is a
  // property passed over whatever its value, whose folded lines need not
  // be joined. When the logical line is that line alone, Take uses this
  // parse.
  bool Begin(std::string_view firstLine) {
    firstLine_ = firstLine;
    firstParsed_ = ParseProperty(firstLine, first_, firstParams_);
    if (depth_ == 0 || !firstParsed_ || IsWanted(first_)) return false;
    return !IsQuotedPrintable(firstLine);
  }

  void Take(std::string_view text, int number) {
    if (text.empty()) return;
    const bool sameLine = firstParsed_ && text.data() == firstLine_.data() && text.size() == firstLine_.size();
    if (!sameLine && !ParseProperty(text, other_, params_))
      throw InputError(fileName_, number,
                       "not a vCard property (no name and colon): " + std::string(text.substr(0, 40)));
    const Property& p = sameLine ? first_ : other_;
    const bool vcard = (p.kind == Kind::kBegin || p.kind == Kind::kEnd) && EqualNoCase(Trim(p.value), "VCARD");
    if (vcard && p.kind == Kind::kBegin) {
      if (depth_++ == 0) {
        builder_.Start(fileName_, number);
        begunAt_ = number;
      }
    } else if (vcard) {
      if (depth_ == 0) throw InputError(fileName_, number, "END:VCARD without BEGIN:VCARD");
      if (--depth_ == 0) {
        ++count_;
        take_(std::move(builder_.Finish()));
      }
    } else if (depth_ == 0) {
      throw InputError(fileName_, number, "text outside BEGIN:VCARD ... END:VCARD");
    } else if (depth_ == 1) {
      builder_.Add(p);
    }
  }

  std::size_t Finish() {
    if (depth_ > 0 && !Full()) throw InputError(fileName_, begunAt_, "BEGIN:VCARD without END:VCARD");
    return count_;
  }

 private:
  const std::string& fileName_;
  const ContactSink& take_;
  std::size_t maxContacts_;
  std::size_t count_ = 0;
  ContactBuilder builder_;
  std::string_view firstLine_;  // the first physical line of the logical line
  bool firstParsed_ = false;    // it is a property
  Property first_, other_;      // its parse; a joined line's
  std::vector<Param> firstParams_, params_;
  int depth_ = 0;  // vCards inside a vCard (2.1's AGENT) are passed over
  int begunAt_ = 0;
};

}  // namespace

std::vector<Contact> ReadVcards(std::string_view bytes, const std::string& fileName, std::size_t maxContacts) {
  std::vector<Contact> contacts;
  // Room for the contacts the bytes seem to hold (as most files write
  // BEGIN:VCARD), so that they are not moved as the list grows.
  std::size_t expected = 0;
  for (std::size_t at = bytes.find("BEGIN:VCARD"); at != std::string_view::npos && expected <= maxContacts;
       at = bytes.find("BEGIN:VCARD", at + 11))
    ++expected;
  contacts.reserve(expected);
  ReadVcards(bytes, fileName, [&](Contact&& c) { contacts.push_back(std::move(c)); }, maxContacts);
  return contacts;
}

namespace {

// The physical lines of bytes given whole, or read from a source in
// pieces: each line is a view that holds until the next is asked for. A
// line longer than a piece comes in parts, all but the last flagged.
class PhysicalLines {
 public:

  explicit PhysicalLines(std::string_view bytes) : data_(bytes), ended_(true) {}
  // `start` becomes the buffer, its bytes the first in hand.
  PhysicalLines(std::string start, ByteSource& source) : buffer_(std::move(start)), source_(&source) {
    const std::size_t inHand = buffer_.size();
    buffer_.resize(std::max(kReadPiece, inHand));
    data_ = std::string_view(buffer_.data(), inHand);
  }

  struct Line {
    std::string_view text;  // without its line end
    bool whole = true;      // false: the line goes on in the next part
  };

  // The next line or part of one; false after the last. The lines handed
  // on before hold until `beforeRefill` is called, when the buffer is about
  // to be filled anew.
  template <typename BeforeRefill>
  bool Next(Line& line, BeforeRefill beforeRefill) {
    while (true) {
      const char* end = LineEnd();
      const char* last = data_.data() + data_.size();
      // A CR at the end of the bytes in hand may be followed by an LF.
      if (end < last && !(*end == '\r' && end + 1 == last && !ended_)) {
        const std::size_t length = std::size_t(end - data_.data());
        line = {data_.substr(0, length), true};
        data_.remove_prefix(length + (*end == '\r' && end + 1 < last && end[1] == '\n' ? 2 : 1));
        return true;
      }
      if (ended_) {
        if (data_.empty()) return false;
        line = {data_, true};
        data_ = {};
        return true;
      }
      beforeRefill();
      if (!Refill()) {
        // The line fills the whole buffer: it is handed on in parts (a CR
        // at the end held back, for the LF that may follow it).
        const std::size_t part = data_.size() - (data_.back() == '\r' ? 1 : 0);
        line = {data_.substr(0, part), false};
        data_.remove_prefix(part);
        return true;
      }
    }
  }

 private:
  // The next CR or LF in hand (the end of the bytes when there is none),
  // each found by a fast search once it is passed.
  const char* LineEnd() {
    const char* from = data_.data();
    const char* last = from + data_.size();
    auto find = [&](const char*& next, char c) {
      if (next == nullptr || next < from) {
        const void* at = std::memchr(from, c, data_.size());
        next = at ? static_cast<const char*>(at) : last;
      }
      return next;
    };
    return std::min(find(nextCr_, '\r'), find(nextLf_, '\n'));
  }

  // Moves the bytes in hand to the front of the buffer and reads more
  // after them; false when the buffer is full.
  bool Refill() {
    if (data_.size() == buffer_.size()) return false;
    std::memmove(buffer_.data(), data_.data(), data_.size());
    const std::size_t got = source_->Read(buffer_.data() + data_.size(), buffer_.size() - data_.size());
    if (got == 0) ended_ = true;
    data_ = std::string_view(buffer_.data(), data_.size() + got);
    nextCr_ = nextLf_ = nullptr;
    return true;
  }

  std::string_view data_;  // the bytes in hand not yet handed on
  std::string buffer_;
  ByteSource* source_ = nullptr;
  bool ended_ = false;  // no more bytes beyond data_
  const char* nextCr_ = nullptr;
  const char* nextLf_ = nullptr;
};

// The logical lines: a line beginning with a blank continues the one
// before it (the blank dropped), and in a quoted-printable value a line
// ending with "=" goes on in the next line. Lines end with CR LF, LF or
// CR. A property that no card takes is passed over as it is read, its
// text not held.
// A logical line being read: a view of its one physical line as long as
// the bytes in hand hold it, else joined in a buffer reused from line to
// line. At most kMaxPropertyBytes long: the rest of a longer one is
// passed over as it is read.
class LogicalLine {
 public:
  void Start(std::string_view text, int number) {
    view_ = {};
    joined_.clear();
    isJoined_ = false;
    full_ = false;
    number_ = number;
    view_ = Fit(text);
    if (full_) view_.remove_suffix(UnfinishedLetter(view_));
  }
  void Append(std::string_view text) {
    if (full_) return;
    text = Fit(text);
    Keep();
    joined_.append(text);
    if (full_) joined_.resize(joined_.size() - UnfinishedLetter(joined_));
  }
  void PopBack() {
    Keep();
    joined_.pop_back();
  }
  // Copies the view into the buffer, before the bytes it views go.
  void Keep() {
    if (isJoined_) return;
    joined_.assign(view_);
    isJoined_ = true;
  }
  std::string_view Text() const { return isJoined_ ? std::string_view(joined_) : view_; }
  int Number() const { return number_; }

 private:
  // As much of `more` as the bound leaves room for; past it the line is
  // full.
  std::string_view Fit(std::string_view more) {
    const std::size_t room = kMaxPropertyBytes - Text().size();
    if (more.size() <= room) [[likely]]
      return more;
    full_ = true;
    return more.substr(0, room);
  }
  std::string_view view_;
  std::string joined_;
  bool isJoined_ = false;
  bool full_ = false;  // the bound was reached: the rest is passed over
  int number_ = 0;
};

std::size_t ReadLogicalLines(PhysicalLines& lines, const std::string& fileName, const ContactSink& take,
                             std::size_t maxContacts) {
  CardReader reader(fileName, take, maxContacts);
  LogicalLine logical;
  bool started = false, softBreak = false, passedOver = false, inPart = false;
  int number = 1;
  PhysicalLines::Line line;
  bool first = true;
  while (lines.Next(line, [&] { logical.Keep(); })) {
    std::string_view text = line.text;
    if (first) {
      text = SkipBom(text);
      first = false;
    }
    if (inPart) {
      if (!passedOver) logical.Append(text);
    } else if (softBreak) {
      logical.PopBack();  // the "="
      logical.Append(text);
    } else if (started && !text.empty() && (text[0] == ' ' || text[0] == '\t')) {
      if (!passedOver) logical.Append(text.substr(1));
    } else {
      if (started && !passedOver) {
        reader.Take(logical.Text(), logical.Number());
        if (reader.Full()) return reader.Finish();
      }
      started = true;
      passedOver = reader.Begin(text);
      logical.Start(passedOver || Trim(text).empty() ? std::string_view() : text, number);
    }
    inPart = !line.whole;
    if (inPart) continue;
    const std::string_view t = logical.Text();
    softBreak = !passedOver && !t.empty() && t.back() == '=' && IsQuotedPrintable(t);
    ++number;
  }
  if (started && !passedOver) reader.Take(logical.Text(), logical.Number());
  return reader.Finish();
}

}  // namespace

std::size_t ReadVcards(std::string_view bytes, const std::string& fileName, const ContactSink& take,
                       std::size_t maxContacts) {
  PhysicalLines lines(bytes);
  return ReadLogicalLines(lines, fileName, take, maxContacts);
}

std::size_t ReadVcards(std::string start, ByteSource& rest, const std::string& fileName,
                       const ContactSink& take, std::size_t maxContacts) {
  PhysicalLines lines(std::move(start), rest);
  return ReadLogicalLines(lines, fileName, take, maxContacts);
}

}  // namespace tessel::tesport
