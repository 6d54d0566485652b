/*
 * Reserves the record table and copies the current record to the edit buffer and back. The
 * functions that index records do not check the range, so n and currentRecord must be valid
 * entries.
 */
#include "tessel/store/record_table.h"

#include <new>

namespace tessel::store {

void AllocateRecords(std::vector<CardRecord>& records, std::size_t count) {
  records.assign(count, BlankRecord());
}

bool ReserveRecordTable(RecordTable& table, bool retry, RecordAllocator allocate) {
  int limit = table.maxRecords;
  std::vector<CardRecord> records;
  for (;;) {
    try {
      // Entry 0 is unused, so maxRecords + 2 records need one more slot.
      allocate(records, std::size_t(limit) + 3);
      break;
    } catch (const std::bad_alloc&) {
      records = {};
      // From 1201 the limit falls to 1001, 801 and so on down to 1; the next step would go below
      // 1, so the function gives up with the table untouched.
      if (!retry || limit - kMaxRecordsStep < 1) return false;
      limit -= kMaxRecordsStep;
    }
  }
  table.maxRecords = limit;
  table.records.swap(records);
  table.recordCount = 0;
  table.currentRecord = 1;
  return true;
}

void InitBlankRecord(RecordTable& table, int n) { MakeBlank(table.records[std::size_t(n)]); }

void LoadEditBuffer(RecordTable& table) {
  table.editRecord = table.records[std::size_t(table.currentRecord)];
  table.undoRecord = table.editRecord;
}

void StoreEditBuffer(RecordTable& table) { table.records[std::size_t(table.currentRecord)] = table.editRecord; }

}  // namespace tessel::store
