// Sorting the record table on one of the nine lines. Whole records move,
// note links included; the card file changes only when it is saved.
#pragma once

namespace tessel {
struct Program;
}

namespace tessel::recordops {

// Asks for the line (1-9) and sorts; any other answer sorts nothing and
// says so. The caller makes record 1 current afterwards.
void SortRecords(Program& program);

// The stable exchange sort of records 1 … recordCount on `line` (1-9):
// full passes over neighbouring pairs until a pass exchanges nothing. A
// pair is exchanged only when the first key is greater; keys are the
// line at full width with a-z folded, compared as unsigned bytes. Each
// exchange writes its position at (18, 45) and lets the console refresh.
void ExchangeSort(Program& program, int line);

}  // namespace tessel::recordops
