// The dot-matrix envelope and labels: address lines positioned with blanks
// and line ends only, the printer's own pitch and form length left alone.
// The bodies write through the program's printer channel, clear
// printAborted when they start and throw PrinterError on a failing write.
#pragma once
#include "common/card.h"

namespace tessel {
struct Program;
}

namespace tessel::print {

// One envelope of `record` (when envelopeJob: the address at column 40,
// then a form feed) or labelCopies labels of it (each the address block
// at column 0 and one empty line: six lines, one inch of labels).
void PrintDmAddress(Program& program, const CardRecord& record);
// Entries 13 and 14, before the ready-printer prompt: asks "How many
// labels…" in window 1 (titled by the entry) and sets labelCopies to the
// number the answer begins with, 0 for a blank or non-numeric answer. Esc
// keeps the answer as typed so far.
void AskLabelCopies(Program& program, int entry);
// Entries 13 and 14 after the ready-printer prompt: the labels of the
// shown record (13) or of every record in turn (14).
void PrintDmLabels(Program& program, int entry);

}  // namespace tessel::print
