/*
 * Turns CSV text into contacts, and card records into CSV rows. On import, CsvRowReader cuts the
 * text into rows and hands each to CsvContactRows, which has ClassifyHeader give every cell of the
 * first row a role, then has RowToContact sort the cells of each later row by those roles. The two
 * ReadCsvContacts functions share this path: one takes the whole text, the other reads pieces and
 * can stop early. On export, CsvExportHeader and CsvRowWriter::Append must name and write the same
 * columns in the same order, and the header names must stay ones that ClassifyHeader knows.
 */
#include "tesport/csv_contacts.h"

#include <algorithm>
#include <map>
#include <optional>

#include "common/cp437.h"
#include "tesport/card_look.h"
#include "tesport/csv.h"
#include "tesport/text_trim.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {
namespace {

using R = ColumnRole;

// Lower-case letters and digits only: "E-mail 2 Address" is "email2address".
std::string Normalize(std::string_view header) {
  // Bytes outside ASCII letters and digits are dropped, not replaced, so "Prénom" becomes "prnom"
  // and a header with none of them becomes an empty key.
  std::string out;
  for (char c : header) {
    if (c >= 'A' && c <= 'Z') out += char(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
  }
  return out;
}

// Headers that stand alone (no address prefix).
const std::map<std::string, R, std::less<>>& PlainHeaders() {
  // Keys must be spelled as Normalize leaves them, in lower case without blanks or hyphens, or no
  // header can match them. Digits count here: "address2" is a second street line, while "address"
  // is the street itself.
  static const std::map<std::string, R, std::less<>> table = {
      {"name", R::FullName}, {"fullname", R::FullName}, {"displayname", R::FullName},
      {"formattedname", R::FullName}, {"contactname", R::FullName},
      {"title", R::Prefix}, {"prefix", R::Prefix}, {"nameprefix", R::Prefix},
      {"firstname", R::Given}, {"givenname", R::Given}, {"middlename", R::Middle},
      {"additionalname", R::Middle}, {"lastname", R::Family}, {"familyname", R::Family}, {"surname", R::Family},
      {"suffix", R::Suffix}, {"namesuffix", R::Suffix}, {"nickname", R::Nickname},
      {"company", R::Organisation}, {"organization", R::Organisation}, {"organisation", R::Organisation},
      {"organizationname", R::Organisation}, {"organization1name", R::Organisation}, {"org", R::Organisation},
      {"department", R::Department}, {"organization1department", R::Department},
      {"jobtitle", R::JobTitle}, {"organization1title", R::JobTitle},
      {"email", R::Email}, {"emailaddress", R::Email}, {"primaryemail", R::Email}, {"secondaryemail", R::Email},
      {"phone", R::Phone}, {"telephone", R::Phone}, {"phonenumber", R::Phone}, {"tel", R::Phone},
      {"mobile", R::Phone}, {"mobilephone", R::Phone}, {"mobilenumber", R::Phone}, {"cell", R::Phone},
      {"cellphone", R::Phone}, {"primaryphone", R::Phone}, {"companymainphone", R::Phone},
      {"carphone", R::Phone}, {"assistantsphone", R::Phone}, {"callback", R::Phone},
      {"fax", R::Fax}, {"faxnumber", R::Fax},
      {"pager", R::Pager}, {"pagernumber", R::Pager},
      {"url", R::Url}, {"web", R::Url}, {"website", R::Url}, {"webpage", R::Url}, {"homepage", R::Url},
      {"personalwebpage", R::Url}, {"webaddress", R::Url},
      {"birthday", R::Birthday}, {"birthdate", R::Birthday}, {"dateofbirth", R::Birthday}, {"bday", R::Birthday},
      {"birthyear", R::BirthYear}, {"birthmonth", R::BirthMonth},
      {"notes", R::Note}, {"note", R::Note}, {"comments", R::Note}, {"comment", R::Note}, {"memo", R::Note},
      {"description", R::Note},
      {"address", R::Street}, {"street", R::Street}, {"streetaddress", R::Street}, {"address2", R::Street2},
      {"street2", R::Street2}, {"street3", R::Street2}, {"pobox", R::Street2},
      {"city", R::Locality}, {"town", R::Locality}, {"locality", R::Locality},
      {"state", R::Region}, {"region", R::Region}, {"province", R::Region}, {"stateprovince", R::Region},
      {"zip", R::PostalCode}, {"zipcode", R::PostalCode}, {"postalcode", R::PostalCode},
      {"postcode", R::PostalCode}, {"postal", R::PostalCode},
      {"country", R::Country}, {"countryregion", R::Country},
      {"formatted", R::AddressText}, {"formattedaddress", R::AddressText},
      // What a picker of fields writes beside the values, and lists.
      {"groupmembership", R::Skip}, {"photo", R::Skip}, {"emaildisplayname", R::Skip}, {"emailtype", R::Skip},
  };
  return table;
}

// Address parts after a prefix ("Home City", "Address 1 - Street").
const std::map<std::string, R, std::less<>>& AddressParts() {
  // Looked up with what remains after the prefix, digits included, so "Home Street 2" is searched
  // as "street2" and goes to the second street line.
  static const std::map<std::string, R, std::less<>> table = {
      {"street", R::Street}, {"address", R::Street}, {"streetaddress", R::Street}, {"address1", R::Street},
      {"street2", R::Street2}, {"street3", R::Street2}, {"address2", R::Street2}, {"extendedaddress", R::Street2},
      {"pobox", R::Street2}, {"city", R::Locality}, {"locality", R::Locality}, {"state", R::Region},
      {"region", R::Region}, {"province", R::Region}, {"zip", R::PostalCode}, {"zipcode", R::PostalCode},
      {"postalcode", R::PostalCode}, {"postcode", R::PostalCode}, {"country", R::Country},
      {"countryregion", R::Country}, {"formatted", R::AddressText},
  };
  return table;
}

// substr cuts at the end of a short `s`, so a text shorter than the prefix compares unequal rather
// than reading past its end.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

// The tests run from the most exact to the loosest and the first match returns: raw columns, type
// and label columns, whole names, numbered names, then names with a place or address number in
// front. Moving one can change what a header means.
Column ClassifyHeader(std::string_view header) {
  Column column;
  column.header = std::string(header);
  // Sets the role and returns a copy of the column. The phone kind is guessed from the first word
  // before the role is known, so it is cleared for other roles: "Home City" starts with "home" but
  // is no phone.
  auto as = [&column](R role, int group = 0) {
    column.role = role;
    column.group = group;
    if (role != R::Phone) column.phoneKind.clear();
    return column;
  };
  std::string key = Normalize(header);
  // Only the beginning of the key counts: "Mobile Phone" gives "cell" and "Company Main Phone"
  // gives "work", but "Company" alone gives no kind.
  for (const auto& [word, kind] : {std::pair{"mobile", "cell"}, {"cell", "cell"}, {"home", "home"},
                                   {"business", "work"}, {"work", "work"}, {"companymain", "work"}})
    if (StartsWith(key, word)) {
      column.phoneKind = kind;
      break;
    }
  // The raw columns are compared with their hyphens, so this uses the header itself and not the
  // key. "X-TESSEL-LINE" has 13 characters, which puts the line's digit at index 13:
  // "X-TESSEL-LINE3" gives group 3.
  const std::string upper = AsciiUpper(header);
  if (StartsWith(upper, "X-TESSEL-LINE") && upper.size() == 14 && upper[13] >= '1' && upper[13] <= '9')
    return as(R::RawLine, upper[13] - '0');
  if (upper == "X-TESSEL-NOTE") return as(R::RawNote);
  if (upper == "X-TESSEL-NOTENUMBER") return as(R::RawNoteNumber);
  // "Phone 1 - Type", "E-mail 2 - Label": the kinds beside the values.
  std::string digits;
  for (char c : key)
    if (c >= '0' && c <= '9') digits += c;
  // Zero stands for no number. Digits from all over the key are run together, and more than three
  // are ignored, which keeps atoi within the range of int.
  const int number = digits.empty() || digits.size() > 3 ? 0 : std::atoi(digits.c_str());
  // Must come before the next test, which would skip this column like any other type column.
  // "Phone 2 - Type" has the key "phone2type" and gets group 2, the same as "Phone 2 - Value".
  if (number > 0 && key == "phone" + digits + "type") return as(R::PhoneType, number);
  if (key.ends_with("type") || key.ends_with("label")) return as(R::Skip);
  // The key is tried with its digits first, since some names in the table need them, such as
  // "organization1name".
  auto plain = PlainHeaders().find(key);
  if (plain != PlainHeaders().end()) return as(plain->second);
  // Numbered values: "E-mail 2 Address", "Phone 1 - Value", "Web Page 2",
  // "Custom 3".
  std::string stem;
  for (char c : key)
    if (c < '0' || c > '9') stem += c;
  // "E-mail 2 Address" has the stem "emailaddress", which without "address" leaves "email". The
  // size test keeps a stem that is only the suffix from being cut to nothing. Other roles are
  // refused here, or "Company Address" would be read as the company's name.
  for (const char* suffix : {"value", "address"})
    if (stem.size() > std::string_view(suffix).size() && stem.ends_with(suffix)) {
      auto found = PlainHeaders().find(stem.substr(0, stem.size() - std::string_view(suffix).size()));
      if (found != PlainHeaders().end() && (found->second == R::Email || found->second == R::Phone ||
                                            found->second == R::Url))
        return as(found->second, found->second == R::Phone ? number : 0);
    }
  // Numbered names without a suffix, such as "Phone 2" and "E-mail 3", which the export header
  // also writes. The group stays 0, so no type column is consulted for these phones.
  if (auto found = PlainHeaders().find(stem); found != PlainHeaders().end() &&
      (found->second == R::Email || found->second == R::Phone || found->second == R::Url ||
       found->second == R::Fax))
    return as(found->second);
  if (stem == "custom") return as(R::Custom);
  // Phones named for their place: "Home Phone 2", "Business Fax".
  for (const auto& [place, group] : {std::pair{"home", 0}, {"business", 1}, {"work", 1}, {"other", 2}}) {
    if (!StartsWith(key, place)) continue;
    // Two forms of the remainder are used: without digits for phones and the like, so "Home Phone
    // 2" matches "phone", and with digits for address parts, where "street2" and "street" differ.
    std::string rest = key.substr(std::string_view(place).size());
    std::string restStem;
    for (char c : rest)
      if (c < '0' || c > '9') restStem += c;
    if (restStem == "phone" || restStem == "telephone") return as(R::Phone);
    if (restStem == "fax") return as(R::Fax);
    if (restStem == "email") return as(R::Email);
    if (restStem == "webpage" || restStem == "website") return as(R::Url);
    auto part = AddressParts().find(rest);
    // The group says which address the part belongs to: "Business City" sets the locality of group
    // 1, while "Home City" sets that of group 0.
    if (part != AddressParts().end()) return as(part->second, group);
  }
  // "Address 1 - Street", "Address 2 - City".
  if (StartsWith(key, "address") && key.size() > 7 && key[7] >= '1' && key[7] <= '9') {
    auto part = AddressParts().find(key.substr(8));
    if (part != AddressParts().end()) return as(part->second, key[7] - '1');
  }
  // The role is still Unknown here, and the header text is kept so that the caller can report it.
  return column;
}

namespace {

std::string TrimText(std::string_view s) { return std::string(TrimBlanks(s)); }

// The separator is written only between two non-empty texts, so callers can add parts one after
// another without testing which are missing.
std::string Join(std::string_view a, std::string_view b, std::string_view separator) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  return std::string(a) + std::string(separator) + std::string(b);
}

// "a ::: b": the values of a cell that holds several.
std::vector<std::string> SplitMultiValue(std::string_view text) {
  std::vector<std::string> values;
  // Empty values are dropped, so "a ::: ::: b" gives just "a" and "b". The piece after the last
  // separator is taken before the loop returns.
  while (true) {
    std::size_t at = text.find(":::");
    std::string value = TrimText(text.substr(0, at));
    if (!value.empty()) values.push_back(std::move(value));
    if (at == std::string_view::npos) return values;
    text.remove_prefix(at + 3);
  }
}

// "3" becomes "03"; a text of any other length passes unchanged, without a check that it is a
// number.
std::string TwoDigits(const std::string& number) { return number.size() == 1 ? "0" + number : number; }

// Values that depend on other columns (name parts, formatted addresses, the parts of a birthday)
// are collected first and put together after the loop, so the order of the columns does not decide
// the result. A row may be shorter than the header; its missing cells count as empty.
Contact RowToContact(const std::vector<Column>& columns, const CsvRow& row, const std::string& fileName,
                     bool raw) {
  Contact c;
  c.source = fileName;
  c.line = row.line;
  std::string prefix, given, middle, family, suffix, department, year, month, day;
  std::map<int, Address> addresses;
  std::map<int, std::string> formatted;
  std::map<int, std::string> phoneKinds;  // "Phone 1 - Type" by number
  if (raw) c.raw.emplace();
  // The phone types are gathered in a pass of their own, so that a type column also works when it
  // stands after its value column.
  for (std::size_t i = 0; i < columns.size() && i < row.fields.size(); ++i)
    if (columns[i].role == R::PhoneType) phoneKinds[columns[i].group] = Normalize(row.fields[i]);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& col = columns[i];
    std::string value = i < row.fields.size() ? NormalizeUtf8(row.fields[i]) : std::string();
    // Raw columns are handled before trimming and before the test for empty cells, because blanks
    // and empty lines are part of a card's raw content. Without a full set of raw lines they are
    // ignored, and c.raw must not be touched, as it was never created.
    if (col.role == R::RawLine || col.role == R::RawNote || col.role == R::RawNoteNumber) {
      if (!raw) continue;
      if (col.role == R::RawLine) c.raw->lines[std::size_t(col.group - 1)] = value;
      else if (col.role == R::RawNote) c.raw->note = value;
      else if (!value.empty()) c.raw->noNoteNumber = std::clamp(std::atoi(value.c_str()), 0, 9);
      continue;
    }
    std::string text = TrimText(value);
    // An empty cell never overwrites an earlier one. When two columns share a single-valued role,
    // the last one that is filled wins.
    if (text.empty()) continue;
    // This may create an empty address, for instance for the number of a phone column; the empty
    // ones are left out at the end. The reference stays valid because a std::map does not move its
    // entries.
    Address& a = addresses[col.group];
    switch (col.role) {
      case R::FullName: c.name = text; break;
      case R::Prefix: prefix = text; break;
      case R::Given: given = text; break;
      case R::Middle: middle = text; break;
      case R::Family: family = text; break;
      case R::Suffix: suffix = text; break;
      case R::Nickname: c.extras.emplace_back("Nickname", text); break;
      case R::Organisation: c.organisation = text; break;
      case R::Department: department = text; break;
      case R::JobTitle: c.extras.emplace_back("Title", text); break;
      // Street parts are joined in column order: "1 Main St" and "Apt 4" become "1 Main St, Apt
      // 4".
      case R::Street: a.street = Join(a.street, text, ", "); break;
      case R::Street2: a.street = Join(a.street, text, ", "); break;
      case R::Locality: a.locality = text; break;
      case R::Region: a.region = text; break;
      case R::PostalCode: a.postalCode = text; break;
      case R::Country: a.country = text; break;
      case R::AddressText: formatted[col.group] = text; break;
      case R::Phone: {
        // The kind its header names, else the one its type column gives
        // ("Mobile", "Work Fax", "* Home"); a fax or pager goes with those.
        std::string kind = col.phoneKind, named = col.group > 0 ? phoneKinds[col.group] : "";
        // The type was normalized, so "Work Fax" is searched as "workfax". Fax and pager are
        // decided before the kind and take the value out of the phones altogether.
        bool fax = named.find("fax") != std::string::npos, pager = named.find("pager") != std::string::npos;
        if (kind.empty())
          kind = named.find("mobile") != std::string::npos || named.find("cell") != std::string::npos ? "cell"
                 : named.find("work") != std::string::npos ? "work"
                 : named.find("home") != std::string::npos ? "home" : "";
        for (std::string& phone : SplitMultiValue(text)) {
          if (fax || pager) {
            c.extras.emplace_back(fax ? "Fax" : "Pager", std::move(phone));
            continue;
          }
          // Keeps the two lists in step, so that phoneTypes[i] is the kind of phones[i] even if
          // the types were shorter before.
          c.phoneTypes.resize(c.phones.size());
          c.phones.push_back(std::move(phone));
          c.phoneTypes.push_back(kind);
        }
        break;
      }
      case R::Fax: c.extras.emplace_back("Fax", text); break;
      case R::Pager: c.extras.emplace_back("Pager", text); break;
      case R::Email: for (std::string& mail : SplitMultiValue(text)) c.emails.push_back(std::move(mail)); break;
      case R::Url: for (std::string& url : SplitMultiValue(text)) c.urls.push_back(std::move(url)); break;
      case R::Birthday: c.birthday = text; break;
      case R::BirthYear: year = text; break;
      case R::BirthMonth: month = text; break;
      case R::BirthDayOfMonth: day = text; break;
      // Uses the value as it was before trimming, so blanks at the start of a note survive.
      // Several note columns are joined by line ends.
      case R::Note: c.note = Join(c.note, value, "\n"); break;
      case R::Custom: c.extras.emplace_back(col.header, text); break;
      default: break;
    }
  }
  // A formatted address stands in for an address given without parts.
  for (auto& [group, text] : formatted)
    if (addresses[group].Empty()) addresses[group].street = text;
  // The map runs through the groups in rising order, so the address of group 0 comes first
  // whichever column was read first.
  for (auto& [group, a] : addresses)
    if (!a.Empty()) c.addresses.push_back(a);
  // The parts make a name only when no full name was given: "Dr.", "Ann" and "Lee" give "Dr. Ann
  // Lee", with no double blanks for the missing ones.
  if (c.name.empty())
    for (const std::string* part : {&prefix, &given, &middle, &family, &suffix}) c.name = Join(c.name, *part, " ");
  if (!department.empty()) c.organisation = Join(c.organisation, department, ", ");
  // Afterwards a raw card has either a number or a note, not both; a number wins over any note
  // text in the row.
  if (raw) {
    // An empty X-TESSEL-NOTENUMBER marks a card with a note.
    if (c.raw->noNoteNumber) c.raw->note.reset();
    else if (!c.raw->note) c.raw->note = "";
  }
  // Replaces any birthday read so far, but only when both month and day are there. 1980, 3 and 7
  // give "19800307"; without the year the result is "--0307".
  if (!month.empty() && !day.empty())
    c.birthday = (year.empty() ? "--" : year) + TwoDigits(month) + TwoDigits(day);
  return c;
}

}  // namespace

namespace {

// Makes contacts of rows as they are read: the first row names the
// columns, each row after it is a contact.
class CsvContactRows {
 public:
  // Both arguments are kept as references, so they must outlive this object.
  CsvContactRows(const std::string& fileName, std::vector<std::string>& unknownColumns)
      : fileName_(fileName), unknownColumns_(unknownColumns) {}

  // The contact of a row after the header; nullopt for the header.
  std::optional<Contact> Take(CsvRow&& row) {
    // No columns yet means that this row is the header. Header throws unless it finds a column it
    // can use, so this branch is not taken again after it returns.
    if (columns_.empty()) {
      Header(row);
      return std::nullopt;
    }
    // A surplus cell has no column to say what it means, so the row is refused; a row with too few
    // cells is accepted.
    if (row.fields.size() > columns_.size())
      throw InputError(fileName_, row.line,
                       std::to_string(row.fields.size()) + " fields, but the header row names " +
                           std::to_string(columns_.size()));
    return RowToContact(columns_, row, fileName_, raw_);
  }

 private:
  void Header(const CsvRow& row) {
    int rawLines = 0;
    bool hasBirthYear = false;
    // All headers are classified before any is adjusted, since "Birth Day" may stand to the left
    // of "Birth Year", which changes its meaning.
    for (const std::string& header : row.fields) {
      columns_.push_back(ClassifyHeader(NormalizeUtf8(header)));
      if (columns_.back().role == R::RawLine) ++rawLines;
      if (columns_.back().role == R::BirthYear) hasBirthYear = true;
    }
    bool known = false;
    for (Column& column : columns_) {
      // Beside "Birth Year" and "Birth Month", "Birth Day" is the day of the month.
      if (hasBirthYear && column.role == R::Birthday) column.role = R::BirthDayOfMonth;
      if (column.role == R::Unknown && !column.header.empty()) unknownColumns_.push_back(column.header);
      // Skipped columns do not count as known: a file that has only those holds nothing to import
      // and is refused below.
      known = known || (column.role != R::Unknown && column.role != R::Skip);
    }
    if (!known) {
      // Most likely a file without a header row: its first contact's values.
      std::string seen;
      for (const std::string& header : row.fields)
        if (!TrimText(header).empty()) seen += (seen.empty() ? "" : ", ") + NormalizeUtf8(TrimText(header));
      throw InputError(fileName_, row.line,
                       "the first row names no column that tesport reads (it holds: " +
                           (seen.empty() ? std::string("nothing") : seen) +
                           "); a CSV file needs a header row such as Name,E-mail,Phone");
    }
    // The raw columns are used only when there are as many line columns as a card has lines.
    // Otherwise the contacts are built from the ordinary columns alone.
    raw_ = rawLines == kLineCount;
  }

  const std::string& fileName_;
  std::vector<std::string>& unknownColumns_;
  std::vector<Column> columns_;
  bool raw_ = false;
};

}  // namespace

CsvImport ReadCsvContacts(std::string_view bytes, const std::string& fileName) {
  CsvImport result;
  CsvContactRows rows(fileName, result.unknownColumns);
  // This sink never stops the reading, so the results of Feed and Finish need no test below.
  const CsvRowSink take = [&](CsvRow&& row) {
    if (std::optional<Contact> contact = rows.Take(std::move(row))) result.contacts.push_back(std::move(*contact));
    return true;
  };
  CsvRowReader reader(DetectDelimiter(bytes), fileName);
  reader.Feed(bytes, take);
  reader.Finish(take);
  return result;
}

std::size_t ReadCsvContacts(std::string start, ByteSource& rest, const std::string& fileName,
                            const ContactSink& take, std::size_t maxContacts,
                            std::vector<std::string>& unknownColumns) {
  // The delimiter is told by the header row: the start is made to hold all
  // of its first line (up to a bound: a longer one is told by its start).
  char piece[kReadPiece];
  // Nothing is read when `start` already holds a line end. A Read of 0 bytes also ends the loop,
  // so a text of one line without a line end still goes on to be parsed.
  for (std::size_t n; start.find_first_of("\r\n") == std::string::npos && start.size() < kMaxPropertyBytes &&
                      (n = rest.Read(piece, sizeof piece)) > 0;)
    start.append(piece, n);
  CsvContactRows rows(fileName, unknownColumns);
  std::size_t count = 0;
  const CsvRowSink toContacts = [&](CsvRow&& row) {
    if (std::optional<Contact> contact = rows.Take(std::move(row))) {
      ++count;
      take(std::move(*contact));
    }
    // The contact that exceeds the limit is still handed on before reading stops: with a limit of
    // 2, the third is taken and the function returns 3, by which the caller can tell that there
    // were too many. The header row leaves the count at 0.
    return count <= maxContacts;
  };
  CsvRowReader reader(DetectDelimiter(start), fileName);
  if (!reader.Feed(start, toContacts)) return count;
  start = {};
  // A row or a quoted field may be split between two pieces; the reader keeps its state from one
  // Feed to the next, so the same reader must get all of them in order.
  for (std::size_t n; (n = rest.Read(piece, sizeof piece)) > 0;)
    if (!reader.Feed(std::string_view(piece, n), toContacts)) return count;
  // Hands on a last row that has no line end, which would otherwise be lost.
  reader.Finish(toContacts);
  return count;
}

namespace {

// Header and rows both count their columns by these two constants, so a change here keeps them
// aligned and moves the later columns in both.
constexpr std::size_t kPhoneColumns = 4;
constexpr std::size_t kEmailColumns = 3;
// NUL in the raw columns, as BytesToRaw writes it.
constexpr char32_t kRawNul = 0x2400;

}  // namespace

std::string CsvExportHeader() {
  std::vector<std::string> h = {"Name", "Street", "City", "State", "Postal Code", "Country"};
  // ClassifyHeader drops the number and finds "phone" or "email", so an exported file can be
  // imported again.
  for (std::size_t i = 1; i <= kPhoneColumns; ++i) h.push_back("Phone " + std::to_string(i));
  for (std::size_t i = 1; i <= kEmailColumns; ++i) h.push_back("E-mail " + std::to_string(i));
  for (const char* name : {"Organization", "Birthday", "Web Page", "Notes"}) h.push_back(name);
  for (int n = 1; n <= kLineCount; ++n) h.push_back("X-TESSEL-LINE" + std::to_string(n));
  h.push_back("X-TESSEL-NOTE");
  h.push_back("X-TESSEL-NOTENUMBER");
  return CsvLine(h);
}

// Builds a new writer for each call; for many cards, one CsvRowWriter used throughout saves that
// work.
std::string CardToCsvRow(const CardRecord& card, const NoteText* note) {
  std::string out;
  CsvRowWriter().Append(out, card, note);
  return out;
}

CsvRowWriter::CsvRowWriter() : year_(ThisYear()) {}

// Each put writes one column, empty or not, and their order must follow CsvExportHeader. text_ is
// shared by several columns, so it is cleared before each of them is built.
void CsvRowWriter::Append(std::string& out, const CardRecord& card, const NoteText* note) {
  ReadCardFields(card, note, year_, fields_);
  const CardFields& f = fields_;
  bool first = true;
  auto put = [&](std::string_view field) {
    if (!first) out += ',';
    first = false;
    AppendCsvField(out, field);
  };
  put(f.name);
  for (std::string_view part : {f.address.street, f.address.locality, f.address.region, f.address.postalCode,
                                f.address.country})
    put(part);
  // So many phones and e-mails have columns; the others go to the notes.
  auto columns = [&](const std::vector<std::string>& values, std::size_t count) {
    // Writes exactly `count` cells whatever the number of values: two phones give two filled cells
    // and two empty ones, so the e-mails stay under their headers.
    for (std::size_t i = 0; i < count; ++i) put(i < values.size() ? std::string_view(values[i]) : "");
  };
  columns(f.phones, kPhoneColumns);
  columns(f.emails, kEmailColumns);
  put(f.organisation);
  const std::string& b = f.birthday;  // yyyymmdd or --mmdd, written yyyy-mm-dd or --mm-dd
  text_.clear();
  // "19800307" becomes "1980-03-07" and "--0307" becomes "--03-07". Anything of another form is
  // written as it stands.
  if (b.size() == 8 && b[0] != '-') text_.append(b, 0, 4).append("-").append(b, 4, 2).append("-").append(b, 6, 2);
  else if (b.size() == 6) text_.append("--").append(b, 2, 2).append("-").append(b, 4, 2);
  else text_ = b;
  put(text_);
  put(f.urls.empty() ? std::string_view() : std::string_view(f.urls[0]));
  text_.clear();
  for (const std::string& line : f.otherLines) text_.append(line).append("\n");
  // Begins at the first value that has no column of its own: of five phones, the fifth becomes a
  // "Phone: " line in the notes. With fewer values the loop writes nothing.
  auto rest = [&](const std::vector<std::string>& values, std::size_t from, std::string_view label) {
    for (std::size_t i = from; i < values.size(); ++i) text_.append(label).append(values[i]).append("\n");
  };
  rest(f.phones, kPhoneColumns, "Phone: ");
  rest(f.emails, kEmailColumns, "E-mail: ");
  rest(f.urls, 1, "URL: ");
  // The lines above end in a line end already, so one more leaves an empty line between them and
  // the note.
  if (!f.note.empty()) text_.append(text_.empty() ? "" : "\n").append(f.note);
  while (!text_.empty() && text_.back() == '\n') text_.pop_back();
  put(text_);
  for (int n = 1; n <= kLineCount; ++n) {
    // Blanks that only fill up the line are left out of the cell, while blanks at its start are
    // kept.
    const std::string_view line = WithoutTrailingBlanks(card.Line(n));
    text_.clear();
    cp437::AppendGlyphsUtf8(text_, line, kRawNul);
    put(text_);
  }
  text_.clear();
  if (card.HasNote() && note) AppendNoteGlyphs(text_, *note, kRawNul);
  put(text_);
  // Left empty for a card with a note, which is how RowToContact tells it from a card that has
  // only a number.
  put(card.HasNote() ? std::string() : std::to_string(card.noteNumber));
  out += "\r\n";
}

}  // namespace tessel::tesport
