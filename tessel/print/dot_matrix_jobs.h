// The dot-matrix envelope and labels: address lines positioned with blanks
// and line ends only. The bodies write through the program's printer
// channel and throw PrinterError on a failing write.
#pragma once
#include "common/card.h"

namespace tessel {
struct Program;
}

namespace tessel::print {

// One envelope of `record` (when envelopeJob) or labelCopies labels of it.
void PrintDmAddress(Program& program, const CardRecord& record);
// Entries 13 and 14: asks "How many labels…" in window 1 and sets
// labelCopies.
void AskLabelCopies(Program& program, int entry);
// Entries 13 and 14 after the ready-printer prompt: the labels of the
// shown record (13) or of every record in turn (14).
void PrintDmLabels(Program& program, int entry);

}  // namespace tessel::print
