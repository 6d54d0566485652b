// tesport on a phone's export of 1200 contacts and on a full card file of
// 1201 cards with 246 notes, against `cat` of the same files: the floor
// for reading them once. Each is measured as the real program started
// from a shell (as `cat` is) and in-process, without the start.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/peer_inputs.h"
#include "support/test_support.h"
#include "tesport/command_line.h"

namespace {

namespace fs = std::filesystem;
using WorkDir = tessel::testing::ScratchDir;

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

using tessel::bench::Contacts;

std::string TesportBinary() {
  fs::path self = fs::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "tesport").string();
}

// Runs tesport in-process; the error output when it fails, else "".
std::string Tesport(const std::vector<std::string>& args) {
  tessel::console::StringIn in;
  tessel::console::StringOut out, err;
  int status = tessel::tesport::RunTesport(args, in, out, err, tessel::dosfile::RealFileOps());
  return status == 0 ? "" : err.str() + " ";
}

void Shell(benchmark::State& state, const std::string& command) {
  if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

// A fresh import each time: the card file and note file are removed first.
void ResetCards() {
  fs::remove("ADDRESS.TSL");
  fs::remove("ADDRESS.tsn");
}

void BM_ImportVcard1200(benchmark::State& state) {
  WorkDir dir;
  WriteFile("contacts.vcf", Contacts(1200));
  for (auto _ : state) {
    state.PauseTiming();
    ResetCards();
    state.ResumeTiming();
    if (std::string err = Tesport({"import", "contacts.vcf", "address"}); !err.empty()) state.SkipWithError(err.c_str());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fs::file_size("contacts.vcf")));
}

void BM_ImportVcard1200Program(benchmark::State& state) {
  WorkDir dir;
  WriteFile("contacts.vcf", Contacts(1200));
  const std::string command = TesportBinary() + " import contacts.vcf address 2>/dev/null";
  for (auto _ : state) {
    state.PauseTiming();
    ResetCards();
    state.ResumeTiming();
    Shell(state, command);
  }
}

void BM_CatVcard1200(benchmark::State& state) {
  WorkDir dir;
  WriteFile("contacts.vcf", Contacts(1200));
  for (auto _ : state) Shell(state, "cat contacts.vcf > /dev/null");
}

// A full card file: 1201 cards, 240 of them with notes.
void MakeCardFile() {
  WriteFile("contacts.vcf", Contacts(1201));
  if (!Tesport({"import", "contacts.vcf", "address"}).empty()) std::abort();
}

void BM_ExportVcard1201(benchmark::State& state) {
  WorkDir dir;
  MakeCardFile();
  for (auto _ : state)
    if (std::string err = Tesport({"export", "address", "out.vcf"}); !err.empty()) state.SkipWithError(err.c_str());
}

void BM_ExportVcard1201Program(benchmark::State& state) {
  WorkDir dir;
  MakeCardFile();
  const std::string command = TesportBinary() + " export address out.vcf 2>/dev/null";
  for (auto _ : state) Shell(state, command);
}

void BM_CatCardFile1201(benchmark::State& state) {
  WorkDir dir;
  MakeCardFile();
  for (auto _ : state) Shell(state, "cat ADDRESS.TSL ADDRESS.tsn > /dev/null");
}

BENCHMARK(BM_ImportVcard1200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportVcard1200Program)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatVcard1200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportVcard1201)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportVcard1201Program)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatCardFile1201)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
