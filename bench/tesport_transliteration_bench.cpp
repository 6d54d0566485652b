// tesport's import of 1200 contacts whose names are in many scripts (Han,
// Hangul, Kana, Cyrillic, Greek, Arabic, Hebrew, Devanagari, Latin with
// letters code page 437 lacks), with ICU's transliteration on and off,
// against `abook --convert` of the same vCard file into abook's format.
// Each is the real program started from a shell, so the three compare
// like for like; the in-process import shows the cost without the start.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tesport/command_line.h"

namespace {

namespace fs = std::filesystem;
using WorkDir = tessel::testing::ScratchDir;

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// Contacts as a phone of a traveller exports them: a name in one of the
// scripts, a phone, an e-mail, an address in the same script. Without
// Han, the first and third are Greek and Kana: ICU takes some 65 ms to
// build its Han transform, once per run.
std::string Contacts(int count, bool han) {
  const char* names[][2] = {
      {han ? "山田" : "Ιωάννου", han ? "太郎" : "Ξένια"}, {"김", "민수"}, {"やまだ", "たろう"}, {"Иванов", "Сергей"}, {"Παπαδόπουλος", "Νίκος"},
      {"محمد", "علي"}, {"כהן", "דוד"}, {"शर्मा", "राम"}, {"Dvořák", "Łukasz"}, {"Müller", "Jürgen"},
  };
  const char* cities[] = {han ? "東京" : "Πάτρα", "서울", han ? "大阪" : "なら", "Москва", "Αθήνα", "القاهرة", "תל אביב", "मुंबई", "Łódź", "Köln"};
  std::string out;
  for (int i = 0; i < count; ++i) {
    const auto& n = names[i % 10];
    std::string number = std::to_string(1000 + i % 9000);
    out += std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nN:") + n[0] + ";" + n[1] + ";;;\r\nFN:" + n[1] + " " + n[0] +
           " " + std::to_string(i) + "\r\nADR;TYPE=home:;;" + std::to_string(i % 90 + 1) + " " + cities[i % 10] + " " +
           n[0] + ";" + cities[i % 10] + ";;" + number + ";\r\nTEL;TYPE=cell:+1 360 555 " + number +
           "\r\nEMAIL;TYPE=home:contact" + std::to_string(i) + "@example.com\r\nEND:VCARD\r\n";
  }
  return out;
}

std::string TesportBinary() {
  fs::path self = fs::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "tesport").string();
}

void Shell(benchmark::State& state, const std::string& command) {
  if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

void ResetCards() {
  fs::remove("ADDRESS.TSL");
  fs::remove("ADDRESS.tsn");
  fs::remove("addressbook");
}

// state.range(0): 1 with Han names, 0 without.
void Run(benchmark::State& state, const std::string& command) {
  WorkDir dir;
  WriteFile("contacts.vcf", Contacts(1200, state.range(0) == 1));
  for (auto _ : state) {
    state.PauseTiming();
    ResetCards();
    state.ResumeTiming();
    Shell(state, command);
  }
}

void BM_ImportScripts1200Transliterated(benchmark::State& state) {
  Run(state, TesportBinary() + " import contacts.vcf address 2>/dev/null");
}

void BM_ImportScripts1200NotTransliterated(benchmark::State& state) {
  Run(state, TesportBinary() + " import --no-transliterate contacts.vcf address 2>/dev/null");
}

void BM_AbookConvertScripts1200(benchmark::State& state) {
  Run(state, "abook --convert --informat vcard --infile contacts.vcf --outformat abook --outfile addressbook"
             " >/dev/null 2>&1");
}

void InProcess(benchmark::State& state, std::vector<std::string> args) {
  WorkDir dir;
  WriteFile("contacts.vcf", Contacts(1200, state.range(0) == 1));
  for (auto _ : state) {
    state.PauseTiming();
    ResetCards();
    state.ResumeTiming();
    tessel::console::StringIn in;
    tessel::console::StringOut out, err;
    if (tessel::tesport::RunTesport(args, in, out, err, tessel::dosfile::RealFileOps()) != 0)
      state.SkipWithError(err.str().c_str());
  }
}

void BM_ImportScripts1200TransliteratedInProcess(benchmark::State& state) {
  InProcess(state, {"import", "contacts.vcf", "address"});
}

void BM_ImportScripts1200NotTransliteratedInProcess(benchmark::State& state) {
  InProcess(state, {"import", "--no-transliterate", "contacts.vcf", "address"});
}

BENCHMARK(BM_ImportScripts1200Transliterated)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportScripts1200NotTransliterated)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AbookConvertScripts1200)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportScripts1200TransliteratedInProcess)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportScripts1200NotTransliteratedInProcess)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
