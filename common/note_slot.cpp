/*
 * Converts between the fixed-width bytes of a note slot and its separate lines, padding or cutting
 * each line to the full width.
 */
#include "common/note_slot.h"

#include <algorithm>

namespace tessel {

NoteText DecodeNoteSlot(std::string_view slot) {
  NoteText lines;
  DecodeNoteSlotInto(slot, lines);
  return lines;
}

void DecodeNoteSlotInto(std::string_view slot, NoteText& lines) {
  for (int j = 0; j < kNoteLineCount; ++j) {
    std::string& line = lines[std::size_t(j)];
    const std::size_t start = std::size_t(j) * kNoteLineSize;
    const std::size_t width = start < slot.size() ? std::min(kNoteLineWidth, slot.size() - start) : 0;
    line.assign(width > 0 ? slot.data() + start : "", width);
    line.append(kNoteLineWidth - width, ' ');
    // Control bytes read as blanks: a loop the compiler does many bytes at once.
    for (char& c : line) c = static_cast<unsigned char>(c) < 32 ? ' ' : c;
  }
}

std::string EncodeNoteSlot(const NoteText& lines) {
  std::string slot;
  slot.reserve(kNoteSlotSize);
  for (const std::string& line : lines) {
    slot.append(line, 0, std::min(line.size(), kNoteLineWidth));
    slot.append(kNoteLineWidth - std::min(line.size(), kNoteLineWidth), ' ');
    slot += "\r\n";
  }
  return slot;
}

std::string BlankNoteSlot() { return EncodeNoteSlot(NoteText{}); }

}  // namespace tessel
