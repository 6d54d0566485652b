#include "tesport/abook_reader.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "tesport/text_trim.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// Calls `line(text, number)` for every line.
template <typename F>
void ForEachLine(std::string_view bytes, F line) {
  int number = 1;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    line(TrimLine(bytes.substr(0, end)), number++);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
}

void Add(Contact& c, std::string_view key, const std::string& value) {
  auto list = [&](std::vector<std::string>& to) {
    std::string_view rest = value;
    while (true) {
      std::size_t comma = rest.find(',');
      std::string_view item = TrimLine(rest.substr(0, comma));
      if (!item.empty()) to.emplace_back(item);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  };
  if (c.addresses.empty()) c.addresses.emplace_back();
  Address& a = c.addresses[0];
  auto join = [](std::string& to, const std::string& more) { to = to.empty() ? more : to + ", " + more; };
  if (key == "name") c.name = value;
  else if (key == "email") list(c.emails);
  else if (key == "address" || key == "address2") join(a.street, value);
  else if (key == "city") a.locality = value;
  else if (key == "state") a.region = value;
  else if (key == "zip") a.postalCode = value;
  else if (key == "country") a.country = value;
  else if (key == "phone" || key == "mobile" || key == "workphone") {
    c.phoneTypes.resize(c.phones.size());
    c.phones.push_back(value);
    c.phoneTypes.push_back(key == "phone" ? "home" : key == "mobile" ? "cell" : "work");
  }
  else if (key == "fax") c.extras.emplace_back("Fax", value);
  else if (key == "nick") c.extras.emplace_back("Nickname", value);
  else if (key == "url") list(c.urls);
  else if (key == "notes") c.note = value;
  else c.extras.emplace_back(std::string(key), value);  // custom fields
}

}  // namespace

bool LooksLikeAbook(std::string_view bytes) {
  std::optional<bool> found;
  ForEachLine(SkipBom(bytes), [&](std::string_view line, int) {
    if (found || line.empty() || line[0] == '#') return;
    found = Lower(line) == "[format]";
  });
  return found.value_or(false);
}

namespace {

// Makes contacts of abook's lines as they are read: each contact is handed
// on once its section ends.
class AbookContacts {
 public:
  AbookContacts(const std::string& fileName, const std::function<bool(Contact&&)>& take)
      : fileName_(fileName), take_(take) {}

  // One line (its line end taken off); false once `take` wants no more.
  bool Line(std::string_view line, int number) {
    line = TrimLine(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') return true;
    if (line.front() == '[') {
      if (line.back() != ']') throw InputError(fileName_, number, "section name without its closing ]");
      if (!Finish()) return false;
      std::string_view section = TrimLine(line.substr(1, line.size() - 2));
      inContact_ = !section.empty() && section.find_first_not_of("0123456789") == std::string_view::npos;
      line_ = number;
      return true;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0)
      throw InputError(fileName_, number, "neither a [section] nor a key=value line");
    if (!inContact_) return true;
    if (fields_.size() == kMaxFields)
      throw InputError(fileName_, number, "a contact of more than " + std::to_string(kMaxFields) + " fields");
    fields_.emplace_back(Lower(TrimLine(line.substr(0, eq))), NormalizeUtf8(TrimLine(line.substr(eq + 1))));
    return true;
  }

  // Ends the contact being read, if any; false once `take` wants no more.
  // abook writes phone, then workphone, fax, mobile; the card wants the
  // home phone, then the mobile, then the work phone.
  bool Finish() {
    if (!inContact_) return true;
    inContact_ = false;
    Contact c;
    c.source = fileName_;
    c.line = line_;
    for (const char* key : {"phone", "mobile", "workphone"})
      for (const auto& [k, v] : fields_)
        if (k == key) Add(c, k, v);
    for (const auto& [k, v] : fields_)
      if (k != "phone" && k != "mobile" && k != "workphone") Add(c, k, v);
    if (!c.addresses.empty() && c.addresses[0].Empty()) c.addresses.clear();
    fields_.clear();
    return take_(std::move(c));
  }

 private:
  // The most key=value lines a contact may have: a longer one is bad
  // input, so that one section cannot fill the memory.
  static constexpr std::size_t kMaxFields = 4096;

  const std::string& fileName_;
  const std::function<bool(Contact&&)>& take_;
  bool inContact_ = false;
  int line_ = 0;  // where the contact's section starts
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace

std::vector<Contact> ReadAbook(std::string_view bytes, const std::string& fileName) {
  std::vector<Contact> contacts;
  const std::function<bool(Contact&&)> keep = [&](Contact&& c) {
    contacts.push_back(std::move(c));
    return true;
  };
  AbookContacts reader(fileName, keep);
  ForEachLine(SkipBom(bytes), [&](std::string_view line, int number) { reader.Line(line, number); });
  reader.Finish();
  return contacts;
}

std::size_t ReadAbook(std::string start, ByteSource& rest, const std::string& fileName, const ContactSink& take,
                      std::size_t maxContacts) {
  std::size_t count = 0;
  const std::function<bool(Contact&&)> toSink = [&](Contact&& c) {
    ++count;
    take(std::move(c));
    return count <= maxContacts;
  };
  AbookContacts reader(fileName, toSink);
  // A line cut by a piece's end is held until its end comes, up to the
  // bound: the rest of a longer line is passed over.
  std::string held;
  bool cut = false;
  int number = 1;
  auto lines = [&](std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t nl = bytes.find('\n');
      const std::string_view part = bytes.substr(0, nl);
      if (held.empty() && !cut && nl != std::string_view::npos) {
        if (!reader.Line(part, number++)) return false;  // a whole line in the piece, read where it is
      } else {
        if (!cut) {
          const std::size_t room = kMaxPropertyBytes - held.size();
          cut = part.size() > room;
          held.append(part.substr(0, room));
          if (cut) held.resize(held.size() - UnfinishedLetter(held));
        }
        if (nl == std::string_view::npos) return true;  // it goes on in the next piece
        if (!reader.Line(held, number++)) return false;
        held.clear();
        cut = false;
      }
      bytes.remove_prefix(nl + 1);
    }
    return true;
  };
  if (!lines(SkipBom(start))) return count;
  char piece[kReadPiece];
  for (std::size_t n; (n = rest.Read(piece, sizeof piece)) > 0;)
    if (!lines(std::string_view(piece, n))) return count;
  if (!held.empty() && !reader.Line(held, number)) return count;
  reader.Finish();
  return count;
}

}  // namespace tessel::tesport
