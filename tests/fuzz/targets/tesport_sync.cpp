// Sync's readers of outside bytes: a state pair file (first byte even) or
// a vCard that a card edit is written into (first byte odd). A pair file
// that parses is written back as the same text; a vCard that reads as one
// contact, patched with a changed phone line, memo line and note, still
// reads as one contact whose X-TESSEL- copy is the changed card, and its
// normal form and the card the import gives never throw.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tesport/sync_state.h"
#include "tesport/sync_vcard.h"
#include "tesport/card_layout.h"

using namespace tessel;
using namespace tessel::tesport;
using fuzz::Check;

namespace {

constexpr std::size_t kMostBytes = 64 * 1024;

void Pair(const std::string& text) {
  std::optional<SyncPair> pair = ParsePair(text);
  if (!pair) return;
  Check(PairText(*pair) == text, "a pair file written back as it was read");
}

void Patch(const std::string& bytes) {
  Contact contact;
  try {
    contact = ReadOneContact(bytes, "FUZZ.VCF");
  } catch (const InputError&) {
    return;
  }
  NormalForm(bytes);
  const SyncCard was = FullCard(contact);
  SyncCard now = was;
  CardRecord probe = BlankRecord();
  probe.SetLine(4, "+1 360 555 0199");
  probe.SetLine(7, "Met at the fair");
  now.lines[3] = std::string(probe.Line(4));
  now.lines[6] = std::string(probe.Line(7));
  now.note = "A note\nof two lines";
  const std::string patched = PatchVcard(bytes, was, now, "fuzz-uid");
  Contact back;
  try {
    back = ReadOneContact(patched, "PATCHED.VCF");
  } catch (const InputError&) {
    fuzz::Fail("a patched vCard no longer reads");
  }
  Check(back.raw.has_value(), "the patched vCard has its copy");
  ImportTally tally;
  ImportedCard copy = LayOutContact(back, tally);
  Check(SyncCardOf(copy.record, copy.note ? &*copy.note : nullptr) == now, "the copy is the changed card");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMostBytes) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) Pair(bytes);
  else Patch(bytes);
  return 0;
}
