#include "tesport/vcard_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "tesport/text_trim.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {
namespace {

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    char d = b[i];
    if (d >= 'a' && d <= 'z') d = char(d - 'a' + 'A');
    if (c != d) return false;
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

Kind KindOf(std::string_view upperName) {
  static constexpr std::pair<std::string_view, Kind> kKinds[] = {
      {"BEGIN", Kind::kBegin}, {"END", Kind::kEnd},     {"FN", Kind::kFn},     {"N", Kind::kN},
      {"ADR", Kind::kAdr},     {"TEL", Kind::kTel},     {"EMAIL", Kind::kEmail}, {"ORG", Kind::kOrg},
      {"BDAY", Kind::kBday},   {"URL", Kind::kUrl},     {"NOTE", Kind::kNote}, {"NICKNAME", Kind::kNickname},
      {"TITLE", Kind::kTitle}, {"ROLE", Kind::kRole},   {"X-TESSEL-NOTE", Kind::kRaw},
      {"X-TESSEL-NOTENUMBER", Kind::kRaw}};
  for (const auto& [name, kind] : kKinds)
    if (name == upperName) return kind;
  return upperName.starts_with("X-TESSEL-LINE") ? Kind::kRaw : Kind::kOther;
}

struct Property {
  std::string name;  // upper case, group dropped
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
  // The first value of a parameter, upper case; nullopt when it is not given.
  std::optional<std::string> First(std::string_view param) const {
    std::optional<std::string> first;
    AnyValue(param, [&](std::string_view v) {
      first = AsciiUpper(v);
      return true;
    });
    return first;
  }
  bool Has(std::string_view param, std::string_view value) const {
    return AnyValue(param, [&](std::string_view v) { return EqualNoCase(v, value); });
  }
};

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

// The property's name as written (group dropped, blanks trimmed), or ""
// when the line has no name and colon.
std::string_view PropertyName(std::string_view line, std::size_t colon) {
  std::string_view head = line.substr(0, colon);
  std::string_view name = Trim(head.substr(0, FindUnquoted(head, ';')));
  if (auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
  return name;
}

// Parses a line into `property`, its parameters into `params` (reused
// from line to line). False when the line is no property.
bool ParseProperty(std::string_view line, Property& property, std::vector<Param>& params) {
  std::size_t colon = FindUnquoted(line, ':');
  if (colon == std::string_view::npos) return false;
  std::string_view name = PropertyName(line, colon);
  if (name.empty()) return false;
  property.name = AsciiUpper(name);
  property.kind = KindOf(property.name);
  property.value = line.substr(colon + 1);
  params.clear();
  property.params = &params;
  std::string_view head = line.substr(0, colon);
  std::size_t semi = FindUnquoted(head, ';');
  while (semi != std::string_view::npos) {
    std::size_t next = FindUnquoted(head, ';', semi + 1);
    std::string_view param = head.substr(semi + 1, next == std::string_view::npos ? std::string_view::npos : next - semi - 1);
    std::size_t eq = FindUnquoted(param, '=');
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
    semi = next;
  }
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
  if (std::optional<std::string> encoding = p.First("ENCODING")) {
    wasDecoded = *encoding == "QUOTED-PRINTABLE" || *encoding == "BASE64" || *encoding == "B";
    if (*encoding == "QUOTED-PRINTABLE") decoded = DecodeQuotedPrintable(bytes);
    else if (wasDecoded) decoded = DecodeBase64(bytes);
    if (wasDecoded) bytes = decoded;
  }
  std::optional<std::string> charset = p.First("CHARSET");
  if (charset) {
    storage = CharsetToUtf8(bytes, *charset);
  } else if (!wasDecoded && IsNormalUtf8(bytes)) {
    return bytes;
  } else {
    storage = NormalizeUtf8(bytes);
  }
  return storage;
}

// The value unescaped, blanks at either end trimmed.
std::string UnescapedTrimmed(std::string_view value) {
  if (value.find('\\') == std::string_view::npos) return std::string(Trim(value));
  return std::string(Trim(UnescapeText(value)));
}

// Splits a structured value at unescaped `separator`s, each part unescaped.
std::vector<std::string> SplitEscaped(std::string_view value, char separator) {
  std::vector<std::string> parts;
  parts.reserve(8);  // an address's seven components at once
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
  if (component.find('\\') == std::string_view::npos) {  // nothing to unescape
    std::size_t start = 0;
    for (std::size_t i = 0; i <= component.size(); ++i) {
      if (i < component.size() && component[i] != ',') continue;
      std::string_view t = Trim(component.substr(start, i - start));
      start = i + 1;
      if (t.empty()) continue;
      if (!out.empty()) out += ", ";
      out += t;
    }
    return out;
  }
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
  std::optional<std::string> pref = p.First("PREF");
  return pref && *pref == "1";
}

// Preferred values go before the others, each group in file order.
// Returns where the value went (-1 for an empty one).
long AddInOrder(std::vector<std::string>& list, std::vector<bool>& preferred, std::string value, bool pref) {
  if (value.empty()) return -1;
  std::size_t at = list.size();
  if (pref) at = std::size_t(std::find(preferred.begin(), preferred.end(), false) - preferred.begin());
  list.insert(list.begin() + long(at), std::move(value));
  preferred.insert(preferred.begin() + long(at), pref);
  return long(at);
}

// The kind of a phone as the card's export writes it: "cell", "work",
// "home", or "" when the TYPE says none of these.
std::string PhoneKind(const Property& p) {
  if (p.Has("TYPE", "CELL") || p.Has("TYPE", "MOBILE") || p.Has("TYPE", "IPHONE")) return "cell";
  if (p.Has("TYPE", "WORK")) return "work";
  if (p.Has("TYPE", "HOME")) return "home";
  return "";
}

struct ContactBuilder {
  Contact contact;
  std::string nameFromParts;
  std::vector<bool> phonePref, emailPref, addressPref;

  void Add(const Property& p) {
    switch (p.kind) {
      case Kind::kRaw: return AddRaw(p);
      case Kind::kOther:
      case Kind::kBegin:
      case Kind::kEnd: return;  // PHOTO, UID, REV, CATEGORIES, X- properties …
      default: break;
    }
    std::string storage;
    const std::string_view value = DecodeValue(p, storage);
    switch (p.kind) {
      case Kind::kFn:
        contact.name = UnescapedTrimmed(value);
        break;
      case Kind::kN: {
        auto c = SplitEscaped(value, ';');
        c.resize(5);
        nameFromParts = JoinNonEmpty({JoinValues(c[3]), JoinValues(c[1]), JoinValues(c[2]), JoinValues(c[0]),
                                      JoinValues(c[4])}, " ");
        break;
      }
      case Kind::kAdr:
        AddAddress(p, value);
        break;
      case Kind::kTel: {
        std::string number = UnescapedTrimmed(value);
        if (AsciiUpper(number.substr(0, 4)) == "TEL:") number.erase(0, 4);
        if (p.Has("TYPE", "FAX")) {
          contact.extras.emplace_back("Fax", number);
        } else if (p.Has("TYPE", "PAGER")) {
          contact.extras.emplace_back("Pager", number);
        } else if (long at = AddInOrder(contact.phones, phonePref, number, IsPreferred(p)); at >= 0) {
          contact.phoneTypes.resize(contact.phones.size() - 1);
          contact.phoneTypes.insert(contact.phoneTypes.begin() + at, PhoneKind(p));
        }
        break;
      }
      case Kind::kEmail: {
        std::string mail = UnescapedTrimmed(value);
        if (AsciiUpper(mail.substr(0, 7)) == "MAILTO:") mail.erase(0, 7);
        AddInOrder(contact.emails, emailPref, mail, IsPreferred(p));
        break;
      }
      case Kind::kOrg:
        contact.organisation = JoinNonEmpty(SplitEscaped(value, ';'), ", ");
        break;
      case Kind::kBday:
        contact.birthday = UnescapedTrimmed(value);
        break;
      case Kind::kUrl: {
        std::string url = UnescapedTrimmed(value);
        if (!url.empty()) contact.urls.push_back(url);
        break;
      }
      case Kind::kNote: {
        std::string text = UnescapeText(value);
        if (!contact.note.empty()) contact.note += "\n";
        contact.note += text;
        break;
      }
      default: {
        const bool nickname = p.kind == Kind::kNickname;
        std::string text = nickname ? JoinValues(value) : UnescapedTrimmed(value);
        const char* label = nickname ? "Nickname" : p.kind == Kind::kTitle ? "Title" : "Role";
        if (!text.empty()) contact.extras.emplace_back(label, text);
      }
    }
  }

  void AddAddress(const Property& p, std::string_view value) {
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
    contact.addresses.insert(contact.addresses.begin() + long(at), std::move(a));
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
bool IsWanted(std::string_view name) {
  static constexpr std::string_view kWanted[] = {"FN",  "N",    "ADR",      "TEL",   "EMAIL", "ORG", "BDAY",
                                                 "URL", "NOTE", "NICKNAME", "TITLE", "ROLE",  "BEGIN", "END"};
  for (std::string_view w : kWanted)
    if (EqualNoCase(name, w)) return true;
  return name.size() >= 9 && EqualNoCase(name.substr(0, 9), "X-TESSEL-");
}

// Reads the logical lines of one file into contacts, one at a time.
class CardReader {
 public:
  CardReader(const std::string& fileName, const ContactSink& take, std::size_t maxContacts)
      : fileName_(fileName), take_(take), maxContacts_(maxContacts) {}

  // No more contacts are wanted.
  bool Full() const { return count_ > maxContacts_; }

  // A property line that is passed over whatever its value: its folded
  // lines need not be joined.
  bool PassedOver(std::string_view firstLine) const {
    if (depth_ == 0) return false;
    std::size_t colon = FindUnquoted(firstLine, ':');
    if (colon == std::string_view::npos) return false;
    std::string_view name = PropertyName(firstLine, colon);
    if (name.empty() || IsWanted(name)) return false;
    return !IsQuotedPrintable(firstLine);
  }

  void Take(std::string_view text, int number) {
    if (text.empty()) return;
    Property p;
    if (!ParseProperty(text, p, params_))
      throw InputError(fileName_, number,
                       "not a vCard property (no name and colon): " + std::string(text.substr(0, 40)));
    const bool vcard = (p.kind == Kind::kBegin || p.kind == Kind::kEnd) && EqualNoCase(Trim(p.value), "VCARD");
    if (vcard && p.kind == Kind::kBegin) {
      if (depth_++ == 0) {
        current_.emplace();
        current_->contact.source = fileName_;
        current_->contact.line = begunAt_ = number;
      }
    } else if (vcard) {
      if (depth_ == 0) throw InputError(fileName_, number, "END:VCARD without BEGIN:VCARD");
      if (--depth_ == 0) {
        ++count_;
        take_(current_->Finish());
        current_.reset();
      }
    } else if (depth_ == 0) {
      throw InputError(fileName_, number, "text outside BEGIN:VCARD ... END:VCARD");
    } else if (depth_ == 1) {
      current_->Add(p);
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
  std::optional<ContactBuilder> current_;
  std::vector<Param> params_;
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
  static constexpr std::size_t kPiece = 65536;

  explicit PhysicalLines(std::string_view bytes) : data_(bytes), ended_(true) {}
  PhysicalLines(std::string_view start, ByteSource& source) : source_(&source) {
    buffer_.resize(std::max(kPiece, start.size()));
    start.copy(buffer_.data(), start.size());
    data_ = std::string_view(buffer_.data(), start.size());
  }

  struct Line {
    std::string_view text;  // without its line end
    bool whole = true;      // false: the line goes on in the next part
  };

  // The next line or part of one; false after the last.
  bool Next(Line& line) {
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
std::size_t ReadLogicalLines(PhysicalLines& lines, const std::string& fileName, const ContactSink& take,
                             std::size_t maxContacts) {
  CardReader reader(fileName, take, maxContacts);
  std::string logical;  // the logical line so far, reused from line to line
  bool started = false, softBreak = false, passedOver = false, inPart = false;
  int number = 1, logicalNumber = 0;
  auto append = [&](std::string_view text) {
    if (logical.size() + text.size() > kMaxPropertyBytes)
      throw InputError(fileName, logicalNumber,
                       "a property longer than " + std::to_string(kMaxPropertyBytes) + " bytes: " +
                           std::string(logical.substr(0, 40)));
    logical.append(text);
  };
  PhysicalLines::Line line;
  bool first = true;
  while (lines.Next(line)) {
    std::string_view text = line.text;
    if (first) {
      text = SkipBom(text);
      first = false;
    }
    if (inPart) {
      if (!passedOver) append(text);
    } else if (softBreak) {
      logical.pop_back();  // the "="
      append(text);
    } else if (started && !text.empty() && (text[0] == ' ' || text[0] == '\t')) {
      if (!passedOver) append(text.substr(1));
    } else {
      if (started && !passedOver) {
        reader.Take(logical, logicalNumber);
        if (reader.Full()) return reader.Finish();
      }
      started = true;
      logical.clear();
      logicalNumber = number;
      passedOver = reader.PassedOver(text);
      if (!passedOver && !Trim(text).empty()) append(text);
    }
    inPart = !line.whole;
    if (inPart) continue;
    softBreak = !passedOver && !logical.empty() && logical.back() == '=' && IsQuotedPrintable(logical);
    ++number;
  }
  if (started && !passedOver) reader.Take(logical, logicalNumber);
  return reader.Finish();
}

}  // namespace

std::size_t ReadVcards(std::string_view bytes, const std::string& fileName, const ContactSink& take,
                       std::size_t maxContacts) {
  PhysicalLines lines(bytes);
  return ReadLogicalLines(lines, fileName, take, maxContacts);
}

std::size_t ReadVcards(std::string_view start, ByteSource& rest, const std::string& fileName,
                       const ContactSink& take, std::size_t maxContacts) {
  PhysicalLines lines(start, rest);
  return ReadLogicalLines(lines, fileName, take, maxContacts);
}

}  // namespace tessel::tesport
