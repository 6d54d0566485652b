// Tesview from start to its first frame (the first key wait) on the
// headless console, with a full file of 1201 cards against one card, and
// the manager's start to its first frame on the same file beside it. Also
// a page key and a search that matches nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/card.h"
#include "support/test_support.h"
#include "common/console/headless.h"
#include "tessel/program.h"
#include "tessel/shell/TSDESIGN.h"
#include "tesview/viewer.h"

namespace {

using namespace tessel;

// A scratch directory made current for one benchmark.
using BenchDir = tessel::testing::ScratchDir;

void WriteCards(const std::string& name, int count) {
  std::vector<CardRecord> records(std::size_t(count), BlankRecord());
  for (int n = 0; n < count; ++n) {
    records[std::size_t(n)].SetLine(1, "Card number " + std::to_string(n + 1));
    records[std::size_t(n)].SetLine(6, "memo " + std::to_string(n + 1));
  }
  std::ofstream out(name, std::ios::binary);
  std::string bytes = CardFileBytes(records);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Runs the viewer until it first waits for a key.
void TesviewFirstFrame(benchmark::State& state) {
  BenchDir dir;
  WriteCards("ADDRESS.TSL", int(state.range(0)));
  for (auto _ : state) {
    console::HeadlessConsole con;
    tesview::Viewer viewer(con);
    try {
      tesview::RunTesview(viewer, "address");
    } catch (const console::ScriptEnded&) {
    }
    if (con.keyWaits != 1 || con.CharAt(9, 24) != 'C') state.SkipWithError("no first frame");
    benchmark::DoNotOptimize(con.screen().cells().data());
  }
}

// The manager on the same file, until it first waits for a key.
void TesselFirstFrame(benchmark::State& state) {
  BenchDir dir;
  WriteCards("ADDRESS.TSL", int(state.range(0)));
  for (auto _ : state) {
    console::HeadlessConsole con;
    Program program(con);
    try {
      shell::RunTessel(program, {"address"});
    } catch (const console::ScriptEnded&) {
    }
    if (con.keyWaits != 1) state.SkipWithError("no first frame");
    benchmark::DoNotOptimize(con.screen().cells().data());
  }
}

// One PgDn: the record read from disk and drawn.
void TesviewPageKey(benchmark::State& state) {
  BenchDir dir;
  WriteCards("ADDRESS.TSL", 1201);
  console::HeadlessConsole con;
  tesview::Viewer viewer(con);
  viewer.fileName = "ADDRESS.tsl";
  if (!tesview::OpenFile(viewer)) state.SkipWithError("open failed");
  tesview::OpenRecordWindow(viewer);
  for (auto _ : state) {
    viewer.viewRecord = viewer.viewRecord % 1201 + 1;
    tesview::ShowRecord(viewer);
    benchmark::DoNotOptimize(con.screen().cells().data());
  }
  tesview::CloseViewedFile(viewer.file);
}

// A search through all 1201 cards that finds nothing.
void TesviewSearchNoMatch(benchmark::State& state) {
  BenchDir dir;
  WriteCards("ADDRESS.TSL", 1201);
  console::HeadlessConsole con;
  tesview::Viewer viewer(con);
  viewer.fileName = "ADDRESS.tsl";
  if (!tesview::OpenFile(viewer)) state.SkipWithError("open failed");
  viewer.searchText = "NOWHERE TO BE FOUND";
  for (auto _ : state) {
    tesview::Search(viewer);
    if (viewer.viewRecord != 1) state.SkipWithError("matched");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 1201 * 256);
  tesview::CloseViewedFile(viewer.file);
}

BENCHMARK(TesviewFirstFrame)->Arg(1)->Arg(1201)->Unit(benchmark::kMicrosecond);
BENCHMARK(TesselFirstFrame)->Arg(1)->Arg(1201)->Unit(benchmark::kMicrosecond);
BENCHMARK(TesviewPageKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(TesviewSearchNoMatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
