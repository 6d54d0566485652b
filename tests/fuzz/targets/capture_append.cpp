// Appending a capture file of any bytes: its whole records join the table
// after the last record, without their note links, or, when they do not
// fit, the table stays as it was.
#include <cstdint>
#include <fstream>
#include <string>

#include "common/card.h"
#include "common/console/headless.h"
#include "fuzz/fuzz_support.h"
#include "tessel/program.h"
#include "tessel/recordops/capture.h"
#include "tessel/store/record_table.h"

using namespace tessel;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchDirectory();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  { std::ofstream("CAPTURE.TSL", std::ios::binary | std::ios::trunc) << bytes; }
  console::HeadlessConsole console;
  Program program(console);
  program.table.maxRecords = 20;
  if (!store::ReserveRecordTable(program.table)) return 0;
  program.table.cardFileName = "ADDRESS.TSL";
  program.table.recordCount = 3;
  for (int n = 1; n <= 3; ++n) store::InitBlankRecord(program.table, n);
  recordops::AppendCaptureFile(program);
  const std::vector<CardRecord> captured = ParseCardFile(bytes);
  const int room = program.table.maxRecords - 3;
  if (captured.empty() || int(captured.size()) > room) {
    Check(program.table.recordCount == 3, "table changed by a refused append");
    return 0;
  }
  Check(program.table.recordCount == 3 + int(captured.size()), "appended count");
  for (std::size_t i = 0; i < captured.size(); ++i) {
    const CardRecord& got = program.table.records[4 + i];
    Check(std::string_view(got.text, sizeof got.text) == std::string_view(captured[i].text, sizeof got.text), "record text");
    Check(got.noteNumber == kNoNoteNumber, "note link kept");
  }
  return 0;
}
