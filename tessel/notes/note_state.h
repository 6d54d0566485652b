// The notes' program-wide state: the note being edited and the whole-note
// clipboard, which lives for the whole run (across notes, records and card
// files).
#pragma once
#include <array>
#include <string>

#include "common/note_slot.h"

namespace tessel::notes {

// The note window's 25 texts: 1-21 the note being edited, 22-25 room for
// lines pushed below line 21 (never stored). Entry 0 is unused.
using NoteLines = std::array<std::string, 26>;

struct NoteState {
  NoteLines noteLines{};
  // The whole note copied by Alt+B; all empty at start-up.
  NoteText noteClipboard{};
};

// Lines 1-21 as a slot holds them.
inline NoteText StoredLines(const NoteLines& noteLines) {
  NoteText text;
  for (int i = 1; i <= kNoteLineCount; ++i) text[std::size_t(i - 1)] = noteLines[std::size_t(i)];
  return text;
}
// Lines 1-21 from a slot's text; the spare texts are emptied.
inline void SetNoteLines(NoteLines& noteLines, const NoteText& text) {
  for (std::string& line : noteLines) line.clear();
  for (int i = 1; i <= kNoteLineCount; ++i) noteLines[std::size_t(i)] = text[std::size_t(i - 1)];
}

}  // namespace tessel::notes
