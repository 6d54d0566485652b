// The Note Menu's two print items: the set-up (laser), the ready-printer
// prompt and the note itself, with the printer-problem message on failure.
// The status window stays open; the Note Menu removes it.
#pragma once
#include "common/note_slot.h"

namespace tessel {
struct Program;
}

namespace tessel::print {

void PrintNoteFromMenu(Program& program, bool laser, const NoteText& noteLines);

}  // namespace tessel::print
