/*
 * Checks how the record table gets its memory and how the edit buffers exchange records with it. A
 * new table has a single slot, so ReserveRecordTable has to run before records are used; it
 * allocates maxRecords + 2 slots and empties the table. The allocator is passed in, which lets the
 * tests play a machine short of memory. LoadEditBuffer and StoreEditBuffer then work on the record
 * that currentRecord names.
 */
#include "tessel/store/record_table.h"

#include <gtest/gtest.h>

#include <new>

namespace tessel::store {
namespace {

// An allocator for a machine with room for at most `kRoom` records.
constexpr std::size_t kRoom = 800;
void SmallMemory(std::vector<CardRecord>& records, std::size_t count) {
  // Throws before records is touched, as a real failed allocation would.
  if (count > kRoom) throw std::bad_alloc();
  AllocateRecords(records, count);
}
void NoMemory(std::vector<CardRecord>&, std::size_t) { throw std::bad_alloc(); }

TEST(RecordTableReserve, StartsWithRoomForOneRecord) {
  RecordTable table;
  EXPECT_EQ(table.Capacity(), 1);
  EXPECT_EQ(table.maxRecords, 1201);
  EXPECT_EQ(table.currentRecord, 1);
  EXPECT_EQ(table.recordCount, 0);
}

TEST(RecordTableReserve, RoomForMaxRecordsPlusTwoAndContentDiscarded) {
  RecordTable table;
  ASSERT_TRUE(ReserveRecordTable(table));
  EXPECT_EQ(table.Capacity(), 1203);
  table.recordCount = 5;
  table.currentRecord = 4;
  table.records[3].SetLine(1, "old");
  ASSERT_TRUE(ReserveRecordTable(table));
  EXPECT_EQ(table.recordCount, 0);
  EXPECT_EQ(table.currentRecord, 1);
  EXPECT_EQ(table.records[3], BlankRecord());
}

TEST(RecordTableReserve, ShortMemoryLowersTheLimitByTwoHundredAndItStaysLowered) {
  RecordTable table;
  ASSERT_TRUE(ReserveRecordTable(table, true, SmallMemory));
  // 1201, 1001 and 801 need more than 800 slots; 601 + 3 fit.
  EXPECT_EQ(table.maxRecords, 601);
  // The capacity is the lowered limit plus two: 601 + 2 = 603 fits in 800, while 801 + 2 = 803
  // does not.
  EXPECT_EQ(table.Capacity(), 603);
  // This call uses the normal allocator with memory to spare, and still the limit does not climb
  // back to 1201.
  ASSERT_TRUE(ReserveRecordTable(table));
  EXPECT_EQ(table.maxRecords, 601);
  EXPECT_EQ(table.Capacity(), 603);
}

TEST(RecordTableReserve, WithoutRetryOrMemoryTheTableIsKept) {
  RecordTable table;
  ASSERT_TRUE(ReserveRecordTable(table));
  table.recordCount = 2;
  table.records[2].SetLine(1, "kept");
  // Without retry the first refusal is final. With NoMemory each lower limit fails too, and
  // maxRecords must then be back at 1201 with the old records still in place, so they may not be
  // given up before an allocation succeeds.
  EXPECT_FALSE(ReserveRecordTable(table, false, SmallMemory));
  EXPECT_FALSE(ReserveRecordTable(table, true, NoMemory));
  EXPECT_EQ(table.maxRecords, 1201);
  EXPECT_EQ(table.recordCount, 2);
  EXPECT_EQ(table.records[2].Line(1).substr(0, 4), "kept");
}

TEST(EditBuffers, LoadCopiesIntoBothAndStoreWritesOnlyTheCurrentRecord) {
  RecordTable table;
  ASSERT_TRUE(ReserveRecordTable(table));
  table.recordCount = 3;
  for (int n = 1; n <= 3; ++n) table.records[n].SetLine(1, "card " + std::to_string(n));
  table.currentRecord = 2;
  LoadEditBuffer(table);
  EXPECT_EQ(table.editRecord, table.records[2]);
  EXPECT_EQ(table.undoRecord, table.records[2]);

  table.editRecord.SetLine(4, "edited");
  EXPECT_NE(table.records[2], table.editRecord);  // edits reach the table only when stored
  StoreEditBuffer(table);
  EXPECT_EQ(table.records[2].Line(4).substr(0, 6), "edited");
  EXPECT_EQ(table.undoRecord.Line(4), std::string(35, ' '));
  EXPECT_EQ(table.records[1].Line(1).substr(0, 6), "card 1");
  EXPECT_EQ(table.records[3].Line(1).substr(0, 6), "card 3");
}

TEST(EditBuffers, InitBlankRecordMakesThatRecordBlank) {
  RecordTable table;
  ASSERT_TRUE(ReserveRecordTable(table));
  table.records[7].SetLine(3, "something");
  // The note number is set as well, because blanking only the text would leave the record tied to
  // a note.
  table.records[7].noteNumber = 44;
  InitBlankRecord(table, 7);
  EXPECT_EQ(table.records[7], BlankRecord());
}

}  // namespace
}  // namespace tessel::store
