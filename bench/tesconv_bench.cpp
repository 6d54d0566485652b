// tesconv on a 50 MB file against `tr '\0' ' '` on the same file, the
// floor for a streaming byte replacement. The conversion is measured with
// its flush to disk, and without it to show the copy alone.
#include <benchmark/benchmark.h>

#include "support/test_support.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tesconv/converter.h"

namespace {

namespace fs = std::filesystem;

// A scratch directory made current for one benchmark.
using WorkDir = tessel::testing::ScratchDir;

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

constexpr std::size_t kFileSize = 50u << 20;

// Card-like bytes: letters and blanks, with NUL bytes at the given density
// (one in `nulEvery`).
std::string MakeFile(std::uint32_t nulEvery) {
  std::string bytes(kFileSize, ' ');
  std::uint32_t seed = 12345;
  for (char& c : bytes) {
    seed = seed * 1664525u + 1013904223u;
    std::uint32_t high = seed >> 8;
    c = high % nulEvery == 0 ? '\0' : char('A' + high % 26);
  }
  return bytes;
}

class NoFlushOps : public tessel::dosfile::FileOps {
 public:
  int Fsync(int) override { return 0; }
};

void Convert(benchmark::State& state, tessel::dosfile::FileOps& ops) {
  WorkDir dir;
  const std::string original = MakeFile(std::uint32_t(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    WriteFile("ADDRESS.TSL", original);
    state.ResumeTiming();
    tessel::dosfile::FileStatus status = tessel::tesconv::ConvertFile("ADDRESS.TSL", ops);
    if (!status) state.SkipWithError(status.detail.c_str());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFileSize));
}

void BM_Tesconv(benchmark::State& state) { Convert(state, tessel::dosfile::RealFileOps()); }

void BM_TesconvWithoutFlush(benchmark::State& state) {
  NoFlushOps ops;
  Convert(state, ops);
}

void BM_TrFloor(benchmark::State& state) {
  WorkDir dir;
  WriteFile("ADDRESS.TSL", MakeFile(std::uint32_t(state.range(0))));
  for (auto _ : state) {
    if (std::system("tr '\\0' ' ' < ADDRESS.TSL > Temp.@@@") != 0) state.SkipWithError("tr failed");
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFileSize));
}

// Argument: one NUL in so many bytes (256: about one per card; 4: dense).
BENCHMARK(BM_Tesconv)->Arg(256)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TesconvWithoutFlush)->Arg(256)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrFloor)->Arg(256)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
