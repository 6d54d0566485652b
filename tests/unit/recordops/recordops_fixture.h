// A fresh program on the headless console in a scratch directory, with a
// card file OLD.TSL held in the table and helpers for note files.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/console/headless.h"
#include "support/program_fixture.h"
#include "support/test_support.h"
#include "tessel/program.h"
#include "tessel/recordops/note_removal.h"

namespace tessel::testing {

// Note slot k: 21 lines of 75 copies of `letter`, each with CR LF.
inline std::string NoteSlot(char letter) {
  std::string slot;
  for (int line = 0; line < 21; ++line) slot += std::string(75, letter) + "\r\n";
  return slot;
}

// A note file of the slots for these letters, in order.
inline std::string NoteFile(const std::string& letters) {
  std::string bytes;
  for (char letter : letters) bytes += NoteSlot(letter);
  return bytes;
}

class TableTest : public ::testing::Test {
 protected:
  TableTest() {
    program.table.cardFileName = "OLD.TSL";
    EXPECT_TRUE(store::ReserveRecordTable(program.table));
  }

  // The table holds these records, the given one current.
  void Hold(const std::vector<CardRecord>& records, int current = 1) {
    for (std::size_t n = 0; n < records.size(); ++n) program.table.records[n + 1] = records[n];
    program.table.recordCount = int(records.size());
    program.table.currentRecord = current;
    store::LoadEditBuffer(program.table);
  }
  // Records 1 … count, each line 1 "Card n", note numbers as given (9 when
  // the list is shorter).
  void HoldCards(int count, int current = 1, const std::vector<uint8_t>& noteNumbers = {}) {
    std::vector<CardRecord> records;
    for (int n = 1; n <= count; ++n) {
      uint8_t note = std::size_t(n) <= noteNumbers.size() ? noteNumbers[std::size_t(n - 1)] : kNoNoteNumber;
      records.push_back(MakeCard({"Card " + std::to_string(n)}, note));
    }
    Hold(records, current);
  }
  std::string LineOf(int record, int line = 1) const {
    return std::string(program.table.records[std::size_t(record)].Line(line));
  }
  int NoteNumberOf(int record) const { return program.table.records[std::size_t(record)].noteNumber; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(scratch.path() / name); }

  ScratchDir scratch;
  console::HeadlessConsole console;
  Program program{console};
};

}  // namespace tessel::testing
