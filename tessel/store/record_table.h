// The record table: the open card file held whole in memory, with its
// counters and the editor's two copies of the current record.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "common/card.h"
#include "common/card_lock.h"

namespace tessel::store {

inline constexpr int kStartMaxRecords = 1201;
// How far the record limit drops each time the table cannot be reserved.
inline constexpr int kMaxRecordsStep = 200;

struct RecordTable {
  // 1-based: records[1] … records[recordCount] belong to the file; entry 0
  // is unused. Reserved with room for maxRecords + 2 records.
  std::vector<CardRecord> records = std::vector<CardRecord>(2, BlankRecord());
  int recordCount = 0;
  int currentRecord = 1;
  int maxRecords = kStartMaxRecords;
  CardRecord editRecord = BlankRecord();
  CardRecord undoRecord = BlankRecord();
  // The open card file as the program names it: base name + ".TSL".
  std::string cardFileName;

  // Room in the table (records beyond it cannot be held).
  int Capacity() const { return int(records.size()) - 1; }
};

// The rest of the store's program-wide state.
struct StoreState {
  // A note was created since the card file was last loaded or saved; the
  // file may not be left without saving.
  bool mustSave = false;
  // The base name held in tessel.dfl.
  std::string defaultBaseName;
  // The directory that was current when the card file was last loaded.
  std::string startDirectory;
  // A card file that exists but could not be read (on-disk name). Saving
  // over it is refused so that its unread content is not replaced by an
  // empty table.
  std::string unreadableFile;
  // The lock held on the loaded card file (see card_lock.h).
  CardLock cardLock;
  // How the last save's trim of the free note slots went: a failure there
  // leaves the saved card file saved and the note file whole, and is shown
  // to the user once the save's own message has been seen.
  dosfile::FileStatus noteTrim;
};

// Makes room for `count` records in `records` (throws std::bad_alloc when
// memory is short). Tests pass their own to simulate a shortage.
using RecordAllocator = void (*)(std::vector<CardRecord>& records, std::size_t count);
void AllocateRecords(std::vector<CardRecord>& records, std::size_t count);

// Reserves the table for maxRecords + 2 records, discarding its content
// (recordCount 0, currentRecord 1). When memory is short and `retry` is
// set, maxRecords drops by 200 and the reservation is tried again, as
// often as needed. False when no table could be reserved (the table is
// then left as it was).
bool ReserveRecordTable(RecordTable& table, bool retry = true, RecordAllocator allocate = AllocateRecords);

// records[n] becomes the blank record.
void InitBlankRecord(RecordTable& table, int n);
// records[currentRecord] into editRecord and undoRecord.
void LoadEditBuffer(RecordTable& table);
// editRecord back into records[currentRecord].
void StoreEditBuffer(RecordTable& table);

}  // namespace tessel::store
