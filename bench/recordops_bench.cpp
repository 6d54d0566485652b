// The sort of a full table of 1201 cards in reverse order with its progress
// number, three ways: flushed to the terminal at most every 30 ms (as the
// terminal console does), drawn but never flushed, and flushed on every
// exchange; std::stable_sort of the same keys is the floor. The bytes that
// would reach the terminal are counted. Also a search that matches no card.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "common/card.h"
#include "common/console/console.h"
#include "common/console/frame_writer.h"
#include "tessel/program.h"
#include "tessel/recordops/search.h"
#include "tessel/recordops/sort.h"
#include "tessel/store/record_table.h"

namespace {

using namespace tessel;

enum class Flush { Throttled, Never, EveryRefresh };

// A console that turns the screen into terminal bytes the way the
// terminal backend does, and counts them instead of writing them.
class CountingConsole : public console::Console {
 public:
  explicit CountingConsole(Flush flush) : flush_(flush) {}

  void Refresh() override {
    if (flush_ == Flush::Never) return;
    // The same coarse clock the terminal paces its frames with.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    const auto now = std::chrono::nanoseconds(std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec);
    if (flush_ == Flush::Throttled && now - lastFrame_ < std::chrono::milliseconds(30)) return;
    SendFrame();
    lastFrame_ = now;
  }
  void SendFrame() {
    out_.clear();
    writer_.Write(screen(), out_);
    bytes += out_.size();
    ++frames;
  }

  console::Key GetKey() override { return console::Key::Code(console::key::Esc); }
  bool KeyReady() override { return false; }
  void Tone(int, double) override {}
  console::Date Today() override { return {}; }
  std::chrono::system_clock::time_point Now() override { return {}; }
  bool HasColour() override { return true; }
  int RunInteractive(const std::string&) override { return 0; }
  void EndKeepingRegion(int, int, int, int) override {}

  std::size_t bytes = 0;
  std::size_t frames = 0;

 private:
  Flush flush_;
  console::FrameWriter writer_;
  std::string out_;
  std::chrono::nanoseconds lastFrame_{};
};

std::vector<CardRecord> ReverseCards(int count) {
  std::vector<CardRecord> cards;
  for (int n = count; n >= 1; --n) {
    CardRecord card = BlankRecord();
    char name[32];
    std::snprintf(name, sizeof name, "Surname %05d", n);
    card.SetLine(1, name);
    card.SetLine(2, "1 Some Street");
    cards.push_back(card);
  }
  return cards;
}

void Hold(Program& program, const std::vector<CardRecord>& cards) {
  store::RecordTable& table = program.table;
  std::copy(cards.begin(), cards.end(), table.records.begin() + 1);
  table.recordCount = int(cards.size());
  table.currentRecord = 1;
}

void SortBench(benchmark::State& state, Flush flush) {
  const std::vector<CardRecord> cards = ReverseCards(int(state.range(0)));
  std::size_t bytes = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CountingConsole console(flush);
    Program program(console);
    store::ReserveRecordTable(program.table);
    Hold(program, cards);
    console.SendFrame();  // the terminal already shows the screen
    console.bytes = console.frames = 0;
    state.ResumeTiming();
    recordops::ExchangeSort(program, 1);
    console.SendFrame();  // the last number, as the next key wait sends it
    bytes += console.bytes;
    frames += console.frames;
    benchmark::DoNotOptimize(program.table.records.data());
  }
  state.counters["bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}

void SortThrottled(benchmark::State& state) { SortBench(state, Flush::Throttled); }
void SortNeverFlushed(benchmark::State& state) { SortBench(state, Flush::Never); }
void SortFlushedEveryExchange(benchmark::State& state) { SortBench(state, Flush::EveryRefresh); }

// The floor: the same keys (line 1, a-z folded) stably sorted.
void StableSortFloor(benchmark::State& state) {
  const std::vector<CardRecord> cards = ReverseCards(int(state.range(0)));
  for (auto _ : state) {
    std::vector<CardRecord> sorted = cards;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CardRecord& a, const CardRecord& b) {
      const std::string_view ka = a.Line(1), kb = b.Line(1);
      for (std::size_t i = 0; i < ka.size(); ++i) {
        const auto x = uint8_t(ka[i] >= 'a' && ka[i] <= 'z' ? ka[i] - 32 : ka[i]);
        const auto y = uint8_t(kb[i] >= 'a' && kb[i] <= 'z' ? kb[i] - 32 : kb[i]);
        if (x != y) return x < y;
      }
      return false;
    });
    benchmark::DoNotOptimize(sorted.data());
  }
}

void SearchWithoutMatch(benchmark::State& state) {
  CountingConsole console(Flush::Never);
  Program program(console);
  store::ReserveRecordTable(program.table);
  Hold(program, ReverseCards(int(state.range(0))));
  for (auto _ : state) {
    recordops::SearchMatch match = recordops::FindMatch(program.table, "NOBODY HERE");
    if (match.record != 0) state.SkipWithError("unexpected match");
    benchmark::DoNotOptimize(match);
  }
}

}  // namespace

BENCHMARK(SortThrottled)->Arg(1201)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SortNeverFlushed)->Arg(1201)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SortFlushedEveryExchange)->Arg(1201)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StableSortFloor)->Arg(1201)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchWithoutMatch)->Arg(1201)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
