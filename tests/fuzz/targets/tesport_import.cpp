// The import parsers on any bytes (the first byte picks vCard, CSV,
// abook's file, or the format the content shows): bad input is an
// InputError, never a crash; a CSV row written out reads back as itself;
// and every contact read lays out as a card whose note lines fit the
// note's 75 columns and whose note byte links no note before the import
// numbers it.
#include <cstdint>
#include <string>
#include <vector>

#include "common/note_slot.h"
#include "fuzz/fuzz_support.h"
#include "tesport/abook_reader.h"
#include "tesport/card_layout.h"
#include "tesport/csv.h"
#include "tesport/csv_contacts.h"
#include "tesport/sources.h"
#include "tesport/vcard_reader.h"

using namespace tessel;
using namespace tessel::tesport;
using fuzz::Check;

namespace {

constexpr std::size_t kMostBytes = 64 * 1024;

std::vector<Contact> Read(Format format, std::string_view bytes) {
  switch (format) {
    case Format::Vcard: return ReadVcards(bytes, "FUZZ.VCF");
    case Format::Abook: return ReadAbook(bytes, "FUZZ");
    default: return ReadCsvContacts(bytes, "FUZZ.CSV").contacts;
  }
}

// Every row of a CSV text, written out as the export writes rows, reads
// back as the same fields (a row of one empty field is an empty line, and a
// byte-order mark at the very start is passed over: neither is a row).
void CheckCsvRoundTrip(std::string_view bytes) {
  const char delimiter = DetectDelimiter(bytes);
  std::vector<CsvRow> rows;
  try {
    rows = ParseCsv(bytes, delimiter, "FUZZ.CSV");
  } catch (const InputError&) {
    return;
  }
  for (const CsvRow& row : rows) {
    if (row.fields.size() == 1 && row.fields[0].empty()) continue;
    if (row.fields[0].starts_with("\xEF\xBB\xBF")) continue;
    const std::vector<CsvRow> back = ParseCsv(CsvLine(row.fields, delimiter), delimiter, "FUZZ.CSV");
    Check(back.size() == 1 && back[0].fields == row.fields, "CSV row written and read back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMostBytes) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const Format kFormats[] = {Format::Vcard, Format::Csv, Format::Abook};
  const Format format = data[0] % 4 < 3 ? kFormats[data[0] % 4] : DetectFormat(bytes);
  if (format == Format::Csv) CheckCsvRoundTrip(bytes);
  std::vector<Contact> contacts;
  try {
    contacts = Read(format, bytes);
  } catch (const InputError& error) {
    Check(!error.Message().empty(), "error without a message");
    return 0;
  }
  ImportTally tally;
  for (const Contact& contact : contacts) {
    const ImportedCard card = LayOutContact(contact, tally);
    Check(card.record.noteNumber <= kNoNoteNumber, "note byte links a note");
    Check(!card.label.empty(), "label");
    if (card.note)
      for (const std::string& line : *card.note) Check(line.size() <= kNoteLineWidth, "note line too long");
  }
  Check(tally.textsCut >= 0 && tally.charsReplaced >= 0, "tally");
  return 0;
}
