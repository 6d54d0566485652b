// All labels of a full table of 1201 cards printed to a file, against
// `cat` copying a file of the same bytes: the floor a job that hands every
// text on at once cannot beat by much.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "common/console/headless.h"
#include "support/test_support.h"
#include "tessel/print/laser_jobs.h"
#include "tessel/print/print_command.h"
#include "tessel/program.h"

// POSIX leaves the declaration of environ to the program; CatSameBytes passes it on so that cat
// starts with this process's own environment.
extern char** environ;

namespace {

using namespace tessel;

constexpr int kCards = 1201;

// Builds the table in memory, with no card file read. Cards are numbered from 1: of the 1204
// records assigned, 1 to 1201 are filled, while 0, 1202 and 1203 stay blank.
void FillTable(Program& program) {
  program.table.records.assign(std::size_t(kCards + 3), BlankRecord());
  for (int n = 1; n <= kCards; ++n) {
    CardRecord& record = program.table.records[std::size_t(n)];
    record.SetLine(1, "Name " + std::to_string(n));
    record.SetLine(2, std::to_string(n) + " Long Street Name That Runs Past");
    record.SetLine(3, "Town " + std::to_string(n));
    record.SetLine(4, "Region");
    record.SetLine(5, "Phone 555-" + std::to_string(1000 + n));
  }
  program.table.recordCount = kCards;
  program.print.printAllFiveLines = true;
}

void PrintAllLabelsOnce(Program& program, const std::string& file) {
  // Removing the old output first means the file size read after the loop cannot include bytes
  // left by an earlier iteration.
  std::filesystem::remove(file);
  program.print.printer.SetTarget(file, std::filesystem::current_path().string());
  print::PrinterJob job(program);
  print::PrintAllLabels(program);
  job.Finish();
}

void AllLabelsToFile(benchmark::State& state) {
  testing::ScratchDir dir;
  console::HeadlessConsole console;
  Program program(console);
  FillTable(program);
  for (auto _ : state) PrintAllLabelsOnce(program, "labels.out");
  // The size on disk is that of the last job alone, so it is multiplied by the iterations; this
  // holds because every iteration prints the same table.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size("labels.out")));
}

void CatSameBytes(benchmark::State& state) {
  testing::ScratchDir dir;
  console::HeadlessConsole console;
  Program program(console);
  FillTable(program);
  // The source is printed once, outside the timed loop, by the same function the other benchmark
  // times, so both handle the same bytes.
  PrintAllLabelsOnce(program, "labels.src");
  char cat[] = "cat", source[] = "labels.src";
  char* argv[] = {cat, source, nullptr};
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "labels.copy", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) != 0) state.SkipWithError("cat did not start");
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waiting inside the loop makes each iteration cover cat's start, copy and exit, and leaves no
    // child running into the next one.
    waitpid(pid, &status, 0);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size("labels.src")));
}

BENCHMARK(AllLabelsToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(CatSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
