// A note on paper: the shown record's address and memo lines at column 10,
// then the 21 note lines (each at 75 characters, a shorter one padded with
// blanks) at column 10 on the laser printer or column 5 on the dot-matrix
// printer, and a form feed. Writes through the program's printer channel,
// clears printAborted when it starts; a failing write throws PrinterError.
#pragma once
#include "common/note_slot.h"

namespace tessel {
struct Program;
}

namespace tessel::print {

void PrintNote(Program& program, bool laser, const NoteText& noteLines);

}  // namespace tessel::print
