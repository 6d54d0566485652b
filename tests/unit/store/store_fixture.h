// A fresh record table and store state in a scratch directory, with card
// files made of recognisable records.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/card.h"
#include "support/test_support.h"
#include "tessel/store/card_file.h"
#include "tessel/store/record_table.h"

namespace tessel::store {

// Record n of a test file: line 1 names it, the rest varies per record.
inline CardRecord TestRecord(int n, char tag = 'R') {
  CardRecord record = BlankRecord();
  record.SetLine(1, std::string(1, tag) + " record " + std::to_string(n));
  record.SetLine(6, "memo " + std::to_string(n * 7));
  record.noteNumber = uint8_t(n % 3 == 0 ? 10 + n % 200 : 9);
  return record;
}

inline std::string TestCardBytes(int count, char tag = 'R') {
  std::string bytes;
  for (int n = 1; n <= count; ++n) bytes += TestRecord(n, tag).Bytes();
  return bytes;
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() { EXPECT_TRUE(ReserveRecordTable(table)); }

  // Writes a card file of `count` test records and loads it.
  LoadResult Load(const std::string& name, int count, char tag = 'R') {
    testing::WriteFileBytes(name, TestCardBytes(count, tag));
    table.cardFileName = name;
    return ReadCardFile(table, state);
  }

  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }
  static std::string Bytes(const std::string& name) { return testing::ReadFileBytes(name); }

  testing::ScratchDir dir;
  RecordTable table;
  StoreState state;
};

}  // namespace tessel::store
