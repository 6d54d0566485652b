/*
 * Looks up a record by table position for the whole-file jobs, with one shared blank record, built
 * on first use, as the fallback.
 */
#include "tessel/print/job_entries.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "tessel/print/printer_channel.h"

namespace tessel::print {

const CardRecord& EmptyEntry() {
  static const CardRecord empty = [] {
    CardRecord record{};
    std::memset(record.text, ' ', sizeof record.text);
    record.noteNumber = kNoNoteNumber;
    return record;
  }();
  return empty;
}

const CardRecord& EntryRecord(const store::RecordTable& table, int n) {
  if (n < 1 || n > table.recordCount) return EmptyEntry();
  // Only a recordCount larger than the capacity can get here.
  if (n > table.Capacity()) throw PrinterError{ERANGE, "record " + std::to_string(n) + " beyond the table"};
  return table.records[std::size_t(n)];
}

}  // namespace tessel::print
