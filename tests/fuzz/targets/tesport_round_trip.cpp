// A card of any bytes (and, when it links one, a note from the bytes
// after it) exported as vCard and as CSV imports back byte for byte: the
// nine lines, the no-note byte, and the note's 21 lines.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/card.h"
#include "common/note_slot.h"
#include "fuzz/fuzz_support.h"
#include "tesport/card_layout.h"
#include "tesport/csv_contacts.h"
#include "tesport/vcard_reader.h"
#include "tesport/vcard_writer.h"

using namespace tessel;
using namespace tessel::tesport;
using fuzz::Check;

namespace {

void CheckImported(const std::vector<Contact>& contacts, const CardRecord& card, const std::optional<NoteText>& note,
                   const char* what) {
  Check(contacts.size() == 1, what);
  ImportTally tally;
  const ImportedCard back = LayOutContact(contacts[0], tally);
  Check(std::string_view(back.record.text, sizeof back.record.text) == std::string_view(card.text, sizeof card.text),
        what);
  Check(back.note.has_value() == note.has_value(), what);
  if (note) {
    Check(back.record.noteNumber == kNoNoteNumber, what);
    Check(EncodeNoteSlot(*back.note) == EncodeNoteSlot(*note), what);
  } else {
    Check(back.record.noteNumber == card.noteNumber, what);
  }
  Check(tally.textsCut == 0 && tally.charsReplaced == 0, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kRecordSize || size > kRecordSize + kNoteSlotSize) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CardRecord card = RecordFromBytes(bytes.substr(0, kRecordSize));
  std::optional<NoteText> note;
  if (card.HasNote()) note = DecodeNoteSlot(bytes.substr(kRecordSize));

  const std::string vcard = CardToVcard(card, note ? &*note : nullptr, "fuzz-uid");
  CheckImported(ReadVcards(vcard, "FUZZ.VCF"), card, note, "vCard round trip");

  const std::string csv = CsvExportHeader() + CardToCsvRow(card, note ? &*note : nullptr);
  CheckImported(ReadCsvContacts(csv, "FUZZ.CSV").contacts, card, note, "CSV round trip");
  return 0;
}
