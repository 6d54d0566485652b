// Contacts in CSV files. On import the header row says what each column
// holds, read through a table of the names that mail programs, phones and
// spreadsheets write ("E-mail Address", "Phone 1 - Value", "Home City",
// "Zip" …), without regard to case, blanks and punctuation. On export the
// columns are the standard ones and the card's raw X-TESSEL- columns.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/card.h"
#include "common/note_slot.h"
#include "tesport/byte_source.h"
#include "tesport/card_look.h"
#include "tesport/contact.h"

namespace tessel::tesport {

enum class ColumnRole {
  Unknown, Skip, FullName, Prefix, Given, Middle, Family, Suffix, Nickname, Organisation, Department, JobTitle,
  Street, Street2, Locality, Region, PostalCode, Country, AddressText, Phone, Fax, Pager, Email, Url,
  Birthday, BirthYear, BirthMonth, BirthDayOfMonth, Note, Custom, RawLine, RawNote, RawNoteNumber,
  PhoneType,  // "Phone 1 - Type" beside "Phone 1 - Value" (group: the number)
};

struct Column {
  ColumnRole role = ColumnRole::Unknown;
  int group = 0;   // which address (0 home or the only one, 1 work, 2 other …); the raw line's number;
                   // a numbered phone's number ("Phone 2 - Value")
  std::string header;
  std::string phoneKind;  // a phone's kind as the header names it: "home", "work", "cell", or ""
};

// What a header names.
Column ClassifyHeader(std::string_view header);

struct CsvImport {
  std::vector<Contact> contacts;
  std::vector<std::string> unknownColumns;  // headers passed over, for a notice
};

// The contacts of a CSV file (the first row is the header). A cell may
// hold several phones, e-mails or web addresses joined by " ::: " (as
// Google's export writes them). Throws InputError for a first row that
// names no column tesport reads (a file without a header row), a row
// with more fields than the header, or a quoted field that never closes.
CsvImport ReadCsvContacts(std::string_view bytes, const std::string& fileName);

// The same from a source read in pieces: `start`, bytes already taken
// from it, first. Each contact is handed to `take` as soon as its row is
// read, and reading stops once more than `maxContacts` were: only the row
// being read is held. Returns how many were handed on; the headers passed
// over go to `unknownColumns`.
std::size_t ReadCsvContacts(std::string start, ByteSource& rest, const std::string& fileName,
                            const ContactSink& take, std::size_t maxContacts,
                            std::vector<std::string>& unknownColumns);

// The header row of an export and the row of one card.
std::string CsvExportHeader();
std::string CardToCsvRow(const CardRecord& card, const NoteText* note);

// Appends CSV rows card after card, its working room reused from one card
// to the next, and the year for two-digit birthdays read once.
class CsvRowWriter {
 public:
  CsvRowWriter();
  void Append(std::string& out, const CardRecord& card, const NoteText* note);

 private:
  int year_;
  std::string text_;  // a field being put together
  CardFields fields_;
};

}  // namespace tessel::tesport
