// Appending, inserting and deleting records in the record table. Only the
// table changes, except that deleting a record with a note takes the note
// out of the note file at once.
#pragma once
#include "common/file_ops.h"

namespace tessel {
struct Program;
}

namespace tessel::recordops {

// A blank record after the last one becomes current and is shown; refused
// at maxRecords with "Max Records Reached".
void AppendRecord(Program& program);
// A blank record at currentRecord; the records from there on move up one.
// Refused at maxRecords the same way.
void InsertRecord(Program& program);
// Removes the current record and its note (the note numbers above it are
// lowered to follow the shortened note file). When the note file cannot
// be changed the failure is reported and nothing is deleted. True when
// the record was deleted.
bool DeleteRecord(Program& program, dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::recordops
