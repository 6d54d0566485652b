// A note on paper: the record's address and memo lines, then the 21 note
// lines, on the laser or the dot-matrix printer. Writes through the
// program's printer channel; a failing write throws PrinterError.
#pragma once
#include "common/note_slot.h"

namespace tessel {
struct Program;
}

namespace tessel::print {

void PrintNote(Program& program, bool laser, const NoteText& noteLines);

}  // namespace tessel::print
