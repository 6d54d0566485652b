// The import parsers on any bytes (the first byte picks vCard, CSV,
// abook's file, or the format the content shows): bad input is an
// InputError, never a crash, and every contact read lays out as a card
// whose note lines fit the note's 75 columns and whose note byte links no
// note before the import numbers it.
#include <cstdint>
#include <string>
#include <vector>

#include "common/note_slot.h"
#include "fuzz/fuzz_support.h"
#include "tesport/abook_reader.h"
#include "tesport/card_layout.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMostBytes) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const Format kFormats[] = {Format::Vcard, Format::Csv, Format::Abook};
  const Format format = data[0] % 4 < 3 ? kFormats[data[0] % 4] : DetectFormat(bytes);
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
