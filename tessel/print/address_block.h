// The two blocks that several print jobs share: a record's address lines
// and the shown record's memo lines, positioned with the channel's tab.
#pragma once
#include "common/card.h"

namespace tessel {
struct Program;
}

namespace tessel::print {

class PrinterChannel;

// Lines 1-3 of `record`, each after a tab to `column`, full width, ended;
// with `allFive` lines 4 and 5 the same way, else two empty lines.
void PrintAddressBlock(PrinterChannel& channel, const CardRecord& record, int column, bool allFive);
// Memo lines of the shown record (editRecord), each after a tab to column
// 10, ended; then three empty lines.
void PrintMemoBlock(Program& program);

}  // namespace tessel::print
