// The notes' program-wide state: the note being edited and the whole-note
// clipboard, which lives for the whole run (across notes, records and card
// files).
#pragma once
#include <array>
#include <string>

#include "common/note_slot.h"

namespace tessel::notes {

struct NoteState {
  // The note window's 25 texts: 1-21 the note being edited, 22-25 room for
  // lines pushed below line 21 (never stored). Entry 0 is unused.
  std::array<std::string, 26> noteLines{};
  // The whole note copied by Alt+B; all empty at start-up.
  NoteText noteClipboard{};
};

}  // namespace tessel::notes
