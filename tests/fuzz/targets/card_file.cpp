// Card files of any bytes: parsed whole records only, written back
// byte for byte; the manager's loader takes any file, and a save writes the
// whole records it read.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "common/card.h"
#include "fuzz/fuzz_support.h"
#include "tessel/store/card_file.h"
#include "tessel/store/record_table.h"

using namespace tessel;
using fuzz::Check;

namespace {

std::string Slurp(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchDirectory();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<CardRecord> records = ParseCardFile(bytes);
  Check(records.size() == size / kRecordSize, "record count");
  Check(CardFileBytes(records) == bytes.substr(0, records.size() * kRecordSize), "round trip");

  { std::ofstream("FUZZ.TSL", std::ios::binary | std::ios::trunc) << bytes; }
  store::RecordTable table;
  table.maxRecords = 40;  // small limits keep the run fast and reach the refusal
  store::StoreState state;
  if (!store::ReserveRecordTable(table)) return 0;
  table.cardFileName = "FUZZ.TSL";
  const store::LoadResult result = store::ReadCardFile(table, state);
  if (result.outcome == store::LoadOutcome::TooMany) {
    Check(records.size() > std::size_t(table.maxRecords) + 1, "refused a file that fits");
    return 0;
  }
  Check(table.recordCount == int(records.size()), "loaded count");
  if (table.recordCount > 0) {
    Check(store::SaveCardFile(table, state).ok(), "save");
    Check(Slurp("FUZZ.TSL") == bytes.substr(0, records.size() * kRecordSize), "saved bytes");
  }
  store::DeleteBackups(table);
  return 0;
}
