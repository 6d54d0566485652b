// A fresh manager on the headless console with a capturing printer sink on
// its channel, the sample cards the golden files are made from
// (golden/make_golden.py), and a reader for those files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_fixture.h"
#include "support/test_support.h"
#include "tessel/print/printer_channel.h"
#include "tessel/program.h"
#include "tessel/store/record_table.h"

namespace tessel::print::testing {

using tessel::testing::MakeCard;

struct Captured : PrinterSink {
  std::string bytes;
  // Throws once this many bytes have gone out (negative: never).
  long failAfter = -1;
  void Send(std::string_view b) override {
    if (failAfter >= 0 && long(bytes.size() + b.size()) > failAfter) {
      bytes.append(b.substr(0, std::size_t(failAfter - long(bytes.size()))));
      throw PrinterError{EIO, "printer off line"};
    }
    bytes += b;
  }
};

// Sample card n (lines as make_golden.py's card(n)).
inline CardRecord SampleCard(int n) {
  char id[8];
  std::snprintf(id, sizeof id, "%04d", n);
  const std::string s = std::to_string(n);
  return MakeCard({"Name " + std::string(id) + " Person", s + " Long Street", "City " + s, "Line four " + s,
                   "555-" + std::string(id) + "-phone", "memo6 " + s, "memo7 " + s, "memo8 " + s, "memo9 " + s});
}

// The shown record of the envelope, label and note goldens: sample card 1,
// so that a card file of that one card gives both the one-record listing
// and the note.
inline CardRecord ShownCard() { return SampleCard(1); }

// Every line full of one letter: what a spare slot may still hold from a
// file loaded earlier.
inline CardRecord StaleCard() {
  return MakeCard({std::string(35, 'S'), std::string(35, 'S'), std::string(35, 'S'), std::string(35, 'S'),
                   std::string(35, 'S'), std::string(20, 's'), std::string(20, 's'), std::string(20, 's'),
                   std::string(20, 's')});
}

inline std::string Golden(const std::string& name) {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "golden" / name;
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  return tessel::testing::ReadFileBytes(path);
}

class PrintTest : public tessel::testing::ProgramTest {
 protected:
  PrintTest() {
    program.print.channel.Attach(&sink);
    store::ReserveRecordTable(program.table);
    program.table.cardFileName = "ADDRESS.TSL";
  }
  // Records 1…count are sample cards; every spare slot of the table holds
  // stale bytes.
  void FillTable(int count) {
    store::RecordTable& table = program.table;
    for (int n = 1; n <= table.Capacity(); ++n) table.records[std::size_t(n)] = n <= count ? SampleCard(n) : StaleCard();
    table.recordCount = count;
    table.currentRecord = 1;
    table.editRecord = table.records[1];
  }

  Captured sink;
};

// Where two byte strings first differ, for a readable failure.
inline std::string FirstDifference(const std::string& got, const std::string& want) {
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) + ", first difference at byte " +
         std::to_string(i);
}

}  // namespace tessel::print::testing
