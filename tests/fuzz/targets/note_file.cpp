// Note files of any bytes: every whole slot reads back as the bytes on
// disk decoded, a slot beyond them as blanks; a decoded note is 21 lines of
// 75 bytes with no control byte, and it encodes and decodes to itself. A
// slot written back leaves every other byte of the file as it was.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "common/note_slot.h"
#include "fuzz/fuzz_support.h"
#include "tessel/notes/note_file.h"

using namespace tessel;
using fuzz::Check;

namespace {

// Past a few slots the reads only repeat themselves.
constexpr std::size_t kMostBytes = 8 * kNoteSlotSize;

std::string Slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckNote(const NoteText& lines) {
  for (const std::string& line : lines) {
    Check(line.size() == kNoteLineWidth, "line width");
    for (const char c : line) Check(static_cast<unsigned char>(c) >= 32, "control byte in a line");
  }
  const std::string slot = EncodeNoteSlot(lines);
  Check(slot.size() == kNoteSlotSize, "slot size");
  for (int j = 0; j < kNoteLineCount; ++j)
    Check(slot.compare(std::size_t(j) * kNoteLineSize + kNoteLineWidth, 2, "\r\n") == 0, "line end");
  Check(DecodeNoteSlot(slot) == lines, "decode after encode");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMostBytes) return 0;
  fuzz::EnterScratchDirectory();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  { std::ofstream("FUZZ.TSN", std::ios::binary | std::ios::trunc) << bytes; }

  // The slot codec on the bytes as they come, whole or cut short.
  const NoteText direct = DecodeNoteSlot(bytes);
  CheckNote(direct);
  Check(EncodeNoteSlot(DecodeNoteSlot(EncodeNoteSlot(direct))) == EncodeNoteSlot(direct), "encode is stable");

  const notes::NoteFile file = notes::OpenNoteFile("FUZZ.TSL");
  Check(file.status.ok(), "open");
  Check(file.name == "FUZZ.TSN", "found the file in other letter case");
  Check(std::size_t(file.noteCount) == NoteCount(size), "note count");
  for (int slot = 0; slot <= file.noteCount + 1; ++slot) {
    NoteText lines;
    std::string raw;
    Check(notes::ReadNoteSlot(file, slot, lines, raw).ok(), "read");
    const bool whole = slot >= 1 && slot <= file.noteCount;
    Check(raw == (whole ? bytes.substr(std::size_t(slot - 1) * kNoteSlotSize, kNoteSlotSize) : std::string()),
          "raw slot bytes");
    Check(lines == DecodeNoteSlot(raw), "slot lines");
    CheckNote(lines);
  }

  // A note written into the first slot, or one past the end (for half the
  // inputs: each write is flushed to disk): the other slots and the short
  // tail stay, and the slot reads back.
  if (size == 0 || data[0] % 4 > 1) return 0;
  const int slot = data[0] % 4 == 1 ? file.noteCount + 1 : 1;
  NoteText written = direct;
  written[0] = "written";
  Check(notes::WriteNoteSlot(file.name, slot, written).ok(), "write");
  const std::string after = Slurp(file.name);
  const std::string expected = notes::WithSlot(bytes, slot, EncodeNoteSlot(written));
  Check(after == expected, "written file");
  const std::size_t start = std::size_t(slot - 1) * kNoteSlotSize;
  const std::size_t whole = NoteCount(size) * kNoteSlotSize;
  Check(after.compare(0, std::min(start, whole), bytes, 0, std::min(start, whole)) == 0, "slots before kept");
  Check(after.size() == std::max(whole, start + kNoteSlotSize) + (size - whole), "written size");
  Check(after.compare(after.size() - (size - whole), size - whole, bytes, whole, size - whole) == 0, "tail kept");
  if (start + kNoteSlotSize <= whole)
    Check(after.compare(start + kNoteSlotSize, whole - start - kNoteSlotSize, bytes, start + kNoteSlotSize,
                        whole - start - kNoteSlotSize) == 0,
          "slots after kept");
  notes::NoteFile reopened = notes::OpenNoteFile("FUZZ.TSL");
  NoteText back;
  std::string raw;
  Check(notes::ReadNoteSlot(reopened, slot, back, raw).ok(), "read back");
  written[0].resize(kNoteLineWidth, ' ');
  Check(back == written, "written note read back");
  return 0;
}
