// The listing and the 2 x 4 list of a full file of 1201 cards printed to
// a file (each piece the channel hands on written at once, as the printer
// device does), against copying the same number of bytes from one file to
// another in large pieces, the way `cat` does, and against running `cat`
// itself.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/console/headless.h"
#include "support/test_support.h"
#include "tessel/print/printer_channel.h"
#include "tessel/print/whole_file_jobs.h"
#include "tessel/program.h"
#include "tessel/store/record_table.h"

namespace {

using namespace tessel;

using BenchDir = tessel::testing::ScratchDir;

// Writes every piece to the file at once and counts the bytes.
struct FileSink : print::PrinterSink {
  // Borrowed, not owned: FullFile opens the descriptor and closes it.
  int fd = -1;
  std::size_t bytes = 0;
  void Send(std::string_view piece) override {
    const char* p = piece.data();
    std::size_t left = piece.size();
    // write may take fewer bytes than asked for. If 60 of 100 are taken, p moves on by 60 and the
    // loop tries again with the remaining 40.
    while (left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n < 0) throw print::PrinterError{errno, "write"};
      p += n;
      left -= std::size_t(n);
    }
    // Counted only once the whole piece is out; a write that throws leaves the total without it.
    bytes += piece.size();
  }
};

// A program with 1201 cards in memory whose print channel writes to printer.out. The console is
// declared before the program because the program is built on it and must be destroyed first. The
// file name is relative, so a scratch directory has to be current before one of these is made.
struct FullFile {
  console::HeadlessConsole console;
  Program program{console};
  FileSink sink;

  FullFile() {
    store::ReserveRecordTable(program.table);
    program.table.cardFileName = "ADDRESS.TSL";
    for (int n = 1; n <= 1201; ++n) {
      CardRecord& record = program.table.records[std::size_t(n)];
      const std::string s = std::to_string(n);
      record.SetLine(1, "Name of card " + s);
      record.SetLine(2, s + " Long Street");
      record.SetLine(3, "City " + s);
      record.SetLine(4, "Fourth line " + s);
      record.SetLine(5, "555-" + s + " phone");
    }
    program.table.recordCount = 1201;
    // O_APPEND matters to Rewind: ftruncate does not move the file offset, so without it the next
    // job would write at the old position and leave a hole of zeros in front.
    sink.fd = ::open("printer.out", O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0666);
    program.print.channel.Attach(&sink);
  }
  ~FullFile() { ::close(sink.fd); }
  // Empties the file and the count together, so that afterwards both describe just one job.
  void Rewind() {
    if (::ftruncate(sink.fd, 0) != 0) throw print::PrinterError{errno, "truncate"};
    sink.bytes = 0;
  }
};

// Times one print job per iteration, the truncation included. The directory is declared before the
// file so that printer.out is created inside it and closed before the directory object is
// destroyed.
template <typename Job>
void RunJob(benchmark::State& state, Job job) {
  BenchDir dir;
  FullFile file;
  for (auto _ : state) {
    file.Rewind();
    job(file.program);
  }
  // The count restarts at every Rewind and so holds the last job only: 50,000 bytes over 200
  // iterations are reported as 10,000,000.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.sink.bytes));
  state.counters["bytes"] = double(file.sink.bytes);
}

void Listing(benchmark::State& state) {
  // The benchmark argument picks the form: 1 prints with laser true, 0 with laser false.
  RunJob(state, [laser = state.range(0) != 0](Program& program) {
    // Reset before each listing so that every iteration starts from the same page number.
    program.print.job.pageNumber = 0;
    print::PrintListing(program, laser);
  });
}

void TwoByFourList(benchmark::State& state) {
  RunJob(state, [laser = state.range(0) != 0](Program& program) { print::PrintTwoByFourList(program, laser); });
}

// The floor: copy a file of `bytes` to another in 128 KiB pieces.
void CatFloor(benchmark::State& state) {
  BenchDir dir;
  const std::size_t size = std::size_t(state.range(0));
  tessel::testing::WriteFileBytes("source.bin", std::string(size, 'x'));
  static char buffer[131072];
  const int out = ::open("printer.out", O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0666);
  for (auto _ : state) {
    if (::ftruncate(out, 0) != 0) state.SkipWithError("truncate failed");
    const int in = ::open("source.bin", O_RDONLY);
    ssize_t n;
    // read returns 0 at the end of the file. A source of 300,000 bytes goes over in pieces of
    // 131,072, 131,072 and 37,856.
    while ((n = ::read(in, buffer, sizeof buffer)) > 0)
      if (::write(out, buffer, std::size_t(n)) != n) state.SkipWithError("write failed");
    ::close(in);
  }
  ::close(out);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

// The command itself: `cat source.bin > printer.out`, start-up included.
void CatCommand(benchmark::State& state) {
  BenchDir dir;
  const std::size_t size = std::size_t(state.range(0));
  tessel::testing::WriteFileBytes("source.bin", std::string(size, 'x'));
  char cat[] = "cat", source[] = "source.bin";
  char* argv[] = {cat, source, nullptr};
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the file as the child opens it, which takes the place of the ftruncate call
    // in CatFloor.
    posix_spawn_file_actions_addopen(&actions, 1, "printer.out", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    pid_t pid = 0;
    int status = 0;
    // The order counts: waitpid runs only when the spawn succeeded and pid is set. A status other
    // than 0 covers both an error exit and death by a signal.
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) != 0 || ::waitpid(pid, &status, 0) != pid ||
        status != 0)
      state.SkipWithError("cat failed");
    posix_spawn_file_actions_destroy(&actions);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

BENCHMARK(Listing)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwoByFourList)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The floor runs for the exact sizes the jobs produce.
  std::size_t listingBytes = 0, listBytes = 0;
  {
    // The trial jobs run in their own block, so their table, file and scratch directory are gone
    // before any benchmark starts.
    BenchDir dir;
    FullFile file;
    // Both sizes are taken with laser true, so the floors match the Arg(1) variants of the two
    // jobs.
    print::PrintListing(file.program, true);
    listingBytes = file.sink.bytes;
    // Without this the second size would be the sum of both jobs.
    file.Rewind();
    print::PrintTwoByFourList(file.program, true);
    listBytes = file.sink.bytes;
  }
  // Registered here and not by the macro, since the sizes are known only at run time; it must
  // happen before RunSpecifiedBenchmarks.
  benchmark::RegisterBenchmark("CatFloor/listing", CatFloor)->Arg(int64_t(listingBytes))->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("CatFloor/2x4list", CatFloor)->Arg(int64_t(listBytes))->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("CatCommand/listing", CatCommand)->Arg(int64_t(listingBytes))->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("CatCommand/2x4list", CatCommand)->Arg(int64_t(listBytes))->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
