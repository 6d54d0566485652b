// Start to first frame: a fresh manager on the headless console builds its
// Program, reads tessel.dfl, loads the card file, shows the first record
// and draws the main menu, where it first waits for a key; then (to the
// first key) the load's backups are made, and the key script ends.
// Side by side: a full file of 1201 cards, a file of one card, and reading
// the file's bytes with read() (the floor, what `cat` does).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "card_directory.h"
#include "common/card.h"
#include "support/test_support.h"
#include "common/console/headless.h"
#include "tessel/program.h"
#include "tessel/shell/TSDESIGN.h"

namespace {

namespace fs = std::filesystem;

using tessel::bench::CardDirectory;

// Stamps the moment of the first key wait: where the terminal sends the
// first frame, before the work that may wait for it (the load's backups).
class FirstFrameConsole : public tessel::console::HeadlessConsole {
 public:
  tessel::console::Key GetKey() override {
    if (!framed) {
      framed = true;
      firstFrame = std::chrono::steady_clock::now();
      if (stopAtFirstFrame) throw tessel::console::ScriptEnded();
    }
    return HeadlessConsole::GetKey();
  }
  bool stopAtFirstFrame = false;
  bool framed = false;
  std::chrono::steady_clock::time_point firstFrame;
};

// The first frame (manual time): of a start that ends there, and of one
// that goes on to make the backups (whose flush leaves the caches colder
// for the next round); and the time up to the first key, backups made.
enum class Until { FirstFrameOnly, FirstFrame, FirstKey };

void Start(benchmark::State& state, Until until) {
  CardDirectory directory(int(state.range(0)));
  const bool toFirstKey = until == Until::FirstKey;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    FirstFrameConsole console;
    console.stopAtFirstFrame = until == Until::FirstFrameOnly;
    tessel::Program program(console);
    try {
      tessel::shell::StartUp(program, "");
      tessel::shell::MainLoop(program);
    } catch (const tessel::console::ScriptEnded&) {
    }
    auto end = toFirstKey ? std::chrono::steady_clock::now() : console.firstFrame;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    benchmark::DoNotOptimize(console.screen().cells().data());
  }
  state.SetLabel(std::to_string(state.range(0)) + " cards");
}

void StartToFirstFrameOnly(benchmark::State& state) { Start(state, Until::FirstFrameOnly); }
BENCHMARK(StartToFirstFrameOnly)->Arg(1201)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void StartToFirstFrame(benchmark::State& state) { Start(state, Until::FirstFrame); }
BENCHMARK(StartToFirstFrame)->Arg(1201)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void StartToFirstKeyWithBackups(benchmark::State& state) { Start(state, Until::FirstKey); }
BENCHMARK(StartToFirstKeyWithBackups)->Arg(1201)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void CatTheFile(benchmark::State& state) {
  CardDirectory directory(int(state.range(0)));
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    int fd = ::open("ADDRESS.TSL", O_RDONLY);
    ssize_t n;
    std::size_t total = 0;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) total += std::size_t(n);
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetLabel("read() of " + std::to_string(state.range(0)) + " cards");
}
BENCHMARK(CatTheFile)->Arg(1201)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
