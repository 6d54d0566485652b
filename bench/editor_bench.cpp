// The record editor on a file of 1201 cards: bytes sent to the terminal
// and time for each typed character and each PgDn, against a full repaint
// of the same screen. The frames are made by the terminal's frame writer
// at every key wait, as the terminal backend does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/card.h"
#include "support/test_support.h"
#include "common/console/frame_writer.h"
#include "common/console/headless.h"
#include "tessel/program.h"
#include "tessel/shell/TSDESIGN.h"

namespace {

using namespace tessel;
using namespace tessel::console::key;

constexpr int kCards = 1201;

// A scratch directory, current for one benchmark, holding ADDRESS.TSL.
class BenchDir : public tessel::testing::ScratchDir {
 public:
  BenchDir() {
    std::vector<CardRecord> records(std::size_t(kCards), BlankRecord());
    for (int n = 0; n < kCards; ++n) {
      records[std::size_t(n)].SetLine(1, "Card number " + std::to_string(n + 1));
      records[std::size_t(n)].SetLine(2, std::to_string(n * 7) + " Long Street");
      records[std::size_t(n)].SetLine(3, "Town of " + std::to_string(n % 50));
      records[std::size_t(n)].SetLine(5, "555-" + std::to_string(1000 + n));
    }
    tessel::testing::WriteFileBytes("ADDRESS.TSL", CardFileBytes(records));
  }
};

// Runs the scripted keys that lead into the editor, then hands out the
// measured keys one benchmark iteration each. Every key wait sends a frame.
class BenchConsole : public console::HeadlessConsole {
 public:
  using NextKey = std::function<int(Program&)>;
  BenchConsole(benchmark::State& state, NextKey next) : state_(state), next_(std::move(next)) {}

  console::Key GetKey() override {
    frame_.clear();
    writer_.Write(screen(), frame_);
    if (!script.empty()) return HeadlessConsole::GetKey();
    if (measuring_) bytes += frame_.size();
    measuring_ = true;
    if (!state_.KeepRunning()) throw console::ScriptEnded();
    return console::Key::Code(next_(*program));
  }

  Program* program = nullptr;
  std::size_t bytes = 0;

 private:
  benchmark::State& state_;
  NextKey next_;
  console::FrameWriter writer_;
  std::string frame_;
  bool measuring_ = false;
};

std::size_t FullRepaintBytes(const console::Screen& screen) {
  console::FrameWriter writer;
  std::string out;
  writer.Write(screen, out);
  return out.size();
}

void RunEditor(benchmark::State& state, BenchConsole::NextKey next) {
  BenchDir dir;
  BenchConsole con(state, std::move(next));
  Program program(con);
  con.program = &program;
  con.Type({Esc});
  try {
    shell::RunTessel(program, {});
  } catch (const console::ScriptEnded&) {
  }
  const double perKey = double(con.bytes) / double(state.iterations());
  const double full = double(FullRepaintBytes(con.screen()));
  state.counters["bytes_per_key"] = perKey;
  state.counters["full_repaint_bytes"] = full;
  state.counters["ratio_to_full"] = perKey / full;
  if (program.table.recordCount != kCards) state.SkipWithError("the table changed size");
}

// Typing across the first line in overwrite mode, back to column 1 after
// every 32 characters.
void TypeCharacter(benchmark::State& state) {
  int typed = 0;
  RunEditor(state, [&typed](Program&) { return ++typed % 33 == 0 ? Home : 'a' + typed % 26; });
}
BENCHMARK(TypeCharacter);

// The same in insert mode: every character shifts the rest of the line.
void TypeCharacterInserting(benchmark::State& state) {
  int typed = 0;
  RunEditor(state, [&typed](Program& program) {
    program.editor.insertMode = true;
    return ++typed % 33 == 0 ? Home : 'a' + typed % 26;
  });
}
BENCHMARK(TypeCharacterInserting);

// PgDn through the file; back to the first card before the last one.
void PageDown(benchmark::State& state) {
  RunEditor(state, [](Program& program) { return program.table.currentRecord >= kCards - 1 ? CtrlHome : PgDn; });
}
BENCHMARK(PageDown);

// The frame writer sending the whole editor screen to an unknown terminal.
void FullRepaint(benchmark::State& state) {
  BenchDir dir;
  console::HeadlessConsole con;
  Program program(con);
  con.Type({Esc});
  try {
    shell::RunTessel(program, {});
  } catch (const console::ScriptEnded&) {
  }
  console::FrameWriter writer;
  std::string out;
  for (auto _ : state) {
    writer.Invalidate();
    out.clear();
    writer.Write(con.screen(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
}
BENCHMARK(FullRepaint);

}  // namespace

BENCHMARK_MAIN();
