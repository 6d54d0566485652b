// Loading and saving a card file of 1201 cards against one card, with a
// plain read loop (what `cat file > /dev/null` does) and a plain
// write + fsync as the floors the store cannot beat.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <cerrno>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/card.h"
#include "support/test_support.h"
#include "tessel/store/card_file.h"
#include "tessel/store/record_table.h"

namespace {

using namespace tessel;

// A scratch directory made current for one benchmark.
using BenchDir = tessel::testing::ScratchDir;

void WriteCards(const std::string& name, int count) {
  std::vector<CardRecord> records(std::size_t(count), BlankRecord());
  for (int n = 0; n < count; ++n) records[std::size_t(n)].SetLine(1, "Card number " + std::to_string(n + 1));
  std::ofstream out(name, std::ios::binary);
  std::string bytes = CardFileBytes(records);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

void Load(benchmark::State& state) {
  BenchDir dir;
  int count = int(state.range(0));
  WriteCards("ADDRESS.TSL", count);
  store::RecordTable table;
  store::StoreState storeState;
  store::ReserveRecordTable(table);
  for (auto _ : state) {
    table.cardFileName = "ADDRESS.TSL";
    store::LoadResult result = store::ReadCardFile(table, storeState);
    if (result.outcome != store::LoadOutcome::Loaded || table.recordCount != count) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(table.records.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * count * 256);
}

void Save(benchmark::State& state) {
  BenchDir dir;
  int count = int(state.range(0));
  WriteCards("ADDRESS.TSL", count);
  store::RecordTable table;
  store::StoreState storeState;
  store::ReserveRecordTable(table);
  table.cardFileName = "ADDRESS.TSL";
  store::ReadCardFile(table, storeState);
  for (auto _ : state)
    if (!store::SaveCardFile(table, storeState).ok()) state.SkipWithError("save failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * count * 256);
}

// The load as the manager makes it: the backups left for later.
void LoadLeavingBackups(benchmark::State& state) {
  BenchDir dir;
  int count = int(state.range(0));
  WriteCards("ADDRESS.TSL", count);
  store::RecordTable table;
  store::StoreState storeState;
  store::ReserveRecordTable(table);
  for (auto _ : state) {
    table.cardFileName = "ADDRESS.TSL";
    store::LoadResult result = store::ReadCardFile(table, storeState, store::RealFileOps(), store::LoadBackups::Later);
    if (result.outcome != store::LoadOutcome::Loaded || table.recordCount != count) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(table.records.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * count * 256);
}

// A file system that offers no clone and no in-kernel copy.
class PlainCopyOps : public dosfile::FileOps {
 public:
  int Clone(int, int) override { return errno = EOPNOTSUPP, -1; }
  ssize_t CopyRange(int, int, std::size_t) override { return errno = EXDEV, -1; }
};

// The card backup that every load makes (a durable byte copy): as the
// system copies it (clone or copy_file_range), and by the plain copy.
void Backup(benchmark::State& state) {
  BenchDir dir;
  int count = int(state.range(0));
  WriteCards("ADDRESS.TSL", count);
  PlainCopyOps plain;
  dosfile::FileOps& ops = state.range(1) ? dosfile::RealFileOps() : plain;
  for (auto _ : state)
    if (!store::CopyFileBytes("ADDRESS.TSL", "ADDRESS.$$L", ops).ok()) state.SkipWithError("copy failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * count * 256);
  state.SetLabel(state.range(1) ? "system copy" : "plain copy");
}

// The floor for loading: read the file to its end and throw it away.
void ReadFloor(benchmark::State& state) {
  BenchDir dir;
  int count = int(state.range(0));
  WriteCards("ADDRESS.TSL", count);
  static char buffer[65536];
  for (auto _ : state) {
    int fd = ::open("ADDRESS.TSL", O_RDONLY);
    while (::read(fd, buffer, sizeof buffer) > 0) benchmark::DoNotOptimize(buffer);
    ::close(fd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * count * 256);
}

// The floor for a durable save: write the bytes to a file and fsync it.
void WriteFsyncFloor(benchmark::State& state) {
  BenchDir dir;
  int count = int(state.range(0));
  std::string bytes(std::size_t(count) * 256, 'x');
  for (auto _ : state) {
    int fd = ::open("plain.bin", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) state.SkipWithError("write failed");
    ::fsync(fd);
    ::close(fd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * count * 256);
}

BENCHMARK(Load)->Arg(1)->Arg(1201)->Unit(benchmark::kMicrosecond);
BENCHMARK(Save)->Arg(1)->Arg(1201)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadLeavingBackups)->Arg(1)->Arg(1201)->Unit(benchmark::kMicrosecond);
BENCHMARK(Backup)->Args({1, 1})->Args({1201, 1})->Args({1201, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadFloor)->Arg(1)->Arg(1201)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteFsyncFloor)->Arg(1)->Arg(1201)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
