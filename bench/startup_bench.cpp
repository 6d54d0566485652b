// Start to first frame: a fresh manager on the headless console builds its
// Program, reads tessel.dfl, loads the card file (with its backup), shows
// the first record and draws the main menu, where the key script ends.
// Side by side: a full file of 1201 cards, a file of one card, and reading
// the file's bytes with read() (the floor, what `cat` does).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/card.h"
#include "support/test_support.h"
#include "common/console/headless.h"
#include "tessel/program.h"
#include "tessel/shell/TSDESIGN.h"

namespace {

namespace fs = std::filesystem;

// A directory holding ADDRESS.TSL with `cards` cards, made current while
// the benchmark runs.
class CardDirectory : public tessel::testing::ScratchDir {
 public:
  explicit CardDirectory(int cards) {
    std::vector<tessel::CardRecord> records;
    for (int i = 1; i <= cards; ++i) {
      tessel::CardRecord card = tessel::BlankRecord();
      card.SetLine(1, "Card number " + std::to_string(i));
      card.SetLine(2, "1428 Willow Creek Road");
      card.SetLine(3, "Maple Falls, WA 98266");
      card.SetLine(5, "(360) 555-0142");
      records.push_back(card);
    }
    tessel::testing::WriteFileBytes("ADDRESS.TSL", tessel::CardFileBytes(records));
  }
};

void StartToFirstFrame(benchmark::State& state) {
  CardDirectory directory(int(state.range(0)));
  for (auto _ : state) {
    tessel::console::HeadlessConsole console;
    tessel::Program program(console);
    try {
      tessel::shell::StartUp(program, "");
      tessel::shell::MainLoop(program);
    } catch (const tessel::console::ScriptEnded&) {
    }
    benchmark::DoNotOptimize(console.screen().cells().data());
  }
  state.SetLabel(std::to_string(state.range(0)) + " cards");
}
BENCHMARK(StartToFirstFrame)->Arg(1201)->Arg(1)->Unit(benchmark::kMicrosecond);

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
