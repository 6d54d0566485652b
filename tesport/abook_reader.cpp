#include "tesport/abook_reader.h"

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

std::vector<Contact> ReadAbook(std::string_view bytes, const std::string& fileName) {
  std::vector<Contact> contacts;
  bool inContact = false;
  // abook writes phone, then workphone, fax, mobile; the card wants the
  // home phone, then the mobile, then the work phone.
  std::vector<std::pair<std::string, std::string>> fields;
  auto finish = [&] {
    if (!inContact) return;
    Contact& c = contacts.back();
    for (const char* key : {"phone", "mobile", "workphone"})
      for (const auto& [k, v] : fields)
        if (k == key) Add(c, k, v);
    for (const auto& [k, v] : fields)
      if (k != "phone" && k != "mobile" && k != "workphone") Add(c, k, v);
    if (!c.addresses.empty() && c.addresses[0].Empty()) c.addresses.clear();
    fields.clear();
  };
  ForEachLine(SkipBom(bytes), [&](std::string_view line, int number) {
    if (line.empty() || line[0] == '#' || line[0] == ';') return;
    if (line.front() == '[') {
      if (line.back() != ']') throw InputError(fileName, number, "section name without its closing ]");
      finish();
      std::string_view section = TrimLine(line.substr(1, line.size() - 2));
      inContact = !section.empty() && section.find_first_not_of("0123456789") == std::string_view::npos;
      if (inContact) {
        contacts.emplace_back();
        contacts.back().source = fileName;
        contacts.back().line = number;
      }
      return;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0)
      throw InputError(fileName, number, "neither a [section] nor a key=value line");
    if (inContact) fields.emplace_back(Lower(TrimLine(line.substr(0, eq))), NormalizeUtf8(TrimLine(line.substr(eq + 1))));
  });
  finish();
  return contacts;
}

}  // namespace tessel::tesport
