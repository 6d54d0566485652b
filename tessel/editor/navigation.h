// The record editor's steps from one record to another. Each stores the
// edited record first, so no edit is lost on the way.
#pragma once

namespace tessel {
struct Program;
}

namespace tessel::editor {

// One record back with the paging click; at record 1 the error tone.
void PreviousRecord(Program& program);
// One record on with the click; past the last record a blank one is
// appended (refused at maxRecords). The record's placeholder line is
// cleared for typing, on screen too.
void NextRecord(Program& program);
void FirstRecord(Program& program);
void LastRecord(Program& program);

// Clears the blank-record placeholder from line 3 of editRecord (true when
// it was there).
bool ClearPlaceholder(Program& program);

}  // namespace tessel::editor
