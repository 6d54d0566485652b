// The records a whole-file job prints, by position in the table: the
// file's records, and blank entries for the positions past recordCount (a
// list's spare rows), so no job ever prints what a spare slot of the table
// happens to hold.
#pragma once
#include "common/card.h"
#include "tessel/store/record_table.h"

namespace tessel::print {

// Lines 1-9 all blanks.
const CardRecord& EmptyEntry();
// records[n] for 1 <= n <= recordCount, else EmptyEntry(). A record of the
// file that the table has no room for throws PrinterError.
const CardRecord& EntryRecord(const store::RecordTable& table, int n);

}  // namespace tessel::print
