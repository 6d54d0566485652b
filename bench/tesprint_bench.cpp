// tesprint on the laser listing of a full card file (1201 cards, 86 pages):
// the job interpreted and drawn to PDF, against cat of the finished PDF
// (its bytes read from one file and written to another), the floor for any
// filter that writes that many bytes. Reported with pages per second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "bench/peer_inputs.h"
#include "tesprint/filter.h"
#include "tesprint/pdf_writer.h"

namespace {

using tessel::bench::ListingJob;

void BM_ListingToPdf(benchmark::State& state) {
  const std::string job = ListingJob(1201);
  size_t pages = 0;
  for (auto _ : state) {
    const tessel::tesprint::PrintedJob printed =
        tessel::tesprint::PrintJob(tessel::tesprint::Form::kFoundFromBytes, job, 16.67);
    const std::string pdf = tessel::tesprint::WritePdf(printed.pages);
    benchmark::DoNotOptimize(pdf.data());
    pages = printed.pages.size();
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(pages * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListingToPdf)->Unit(benchmark::kMillisecond);

// The interpretation alone, without drawing: the share of the printers.
void BM_ListingInterpretedOnly(benchmark::State& state) {
  const std::string job = ListingJob(1201);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        tessel::tesprint::PrintJob(tessel::tesprint::Form::kFoundFromBytes, job, 16.67).pages.size());
  }
}
BENCHMARK(BM_ListingInterpretedOnly)->Unit(benchmark::kMillisecond);

void BM_CatOfThePdf(benchmark::State& state) {
  const std::string job = ListingJob(1201);
  const std::string pdf = tessel::tesprint::WritePdf(
      tessel::tesprint::PrintJob(tessel::tesprint::Form::kFoundFromBytes, job, 16.67).pages);
  char in[] = "/tmp/tesprint-bench-in-XXXXXX";
  char out[] = "/tmp/tesprint-bench-out-XXXXXX";
  const int inFd = mkstemp(in), outFd = mkstemp(out);
  if (inFd < 0 || outFd < 0 || write(inFd, pdf.data(), pdf.size()) != static_cast<ssize_t>(pdf.size())) {
    state.SkipWithError("no scratch files");
    return;
  }
  char buffer[131072];
  for (auto _ : state) {
    lseek(inFd, 0, SEEK_SET);
    if (ftruncate(outFd, 0) != 0 || lseek(outFd, 0, SEEK_SET) != 0) break;
    for (ssize_t n; (n = read(inFd, buffer, sizeof buffer)) > 0;) {
      benchmark::DoNotOptimize(write(outFd, buffer, static_cast<size_t>(n)));
    }
  }
  close(inFd);
  close(outFd);
  unlink(in);
  unlink(out);
  state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_CatOfThePdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
