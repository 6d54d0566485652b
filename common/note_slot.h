// The note file's slot: one note of 21 lines of 75 code page 437
// characters, each line followed by CR LF, 1617 bytes in all. Slot k of a
// note file starts at byte 1617 × (k − 1); there is no header. Shared by
// the manager's note store and the programs that import and export notes.
#pragma once
#include <array>
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace tessel {

inline constexpr int kNoteLineCount = 21;
inline constexpr std::size_t kNoteLineWidth = 75;
inline constexpr std::size_t kNoteLineSize = kNoteLineWidth + 2;  // CR LF
inline constexpr std::size_t kNoteSlotSize = kNoteLineSize * kNoteLineCount;
// A card file links at most this many notes (noteNumber 10-255).
inline constexpr int kMaxNotes = 246;

using NoteText = std::array<std::string, kNoteLineCount>;

// The 21 lines of a slot: bytes 0-31 among each line's 75 text bytes read
// as blanks; the CR LF are passed over unread. Bytes missing at the end (a
// slot beyond the end of the file, or cut short) read as blanks.
NoteText DecodeNoteSlot(std::string_view slot);
// The same into `lines`, whose strings' room is reused.
void DecodeNoteSlotInto(std::string_view slot, NoteText& lines);
// The 1617 bytes of a slot: each line padded with blanks (or cut) to 75,
// then CR LF.
std::string EncodeNoteSlot(const NoteText& lines);
// 1617 blanks-and-line-ends: the slot of an empty note.
std::string BlankNoteSlot();
// Whole slots in a note file of `size` bytes (a short tail is not counted).
inline std::size_t NoteCount(std::size_t size) { return size / kNoteSlotSize; }

}  // namespace tessel
