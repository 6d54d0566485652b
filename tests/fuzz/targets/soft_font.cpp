// Font files of any bytes sent to the printer: it receives exactly the
// delete-and-define commands, the file's bytes unchanged, then the
// make-permanent and select commands (an empty file only the first two),
// and the message slot says how it went.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/console/headless.h"
#include "fuzz/fuzz_support.h"
#include "tessel/program.h"
#include "tessel/print/soft_font.h"

using namespace tessel;
using fuzz::Check;

namespace {

// Enough for many chunks of the download.
constexpr std::size_t kMostBytes = 64 * 1024;

std::string Slurp(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMostBytes) return 0;
  fuzz::EnterScratchDirectory();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  { std::ofstream("FUZZ.FNT", std::ios::binary | std::ios::trunc) << bytes; }
  std::filesystem::remove("printer.out");
  {
    console::HeadlessConsole console;
    Program program(console);
    program.print.printer.SetTarget("printer.out", std::filesystem::current_path().string());
    print::DownloadSoftFont(program, "FUZZ.FNT");
    Check(!kit::WindowOpen(program.kit, 2), "error window");
    const std::string slot = console.Text(23, 3, 19);
    if (size == 0) {
      Check(slot == "File has 0 fonts...", "empty file message");
      Check(console.BeepCount() == 1, "empty file beep");
    } else {
      Check(slot.compare(0, 15, "FUZZ Downloaded") == 0, "downloaded message");
      Check(console.BeepCount() == 0, "beep");
    }
  }
  const std::string start = "\x1b*c0F\x1b*c26D";
  const std::string expected = size == 0 ? start : start + bytes + "\x1b*c5F\x1b(26X";
  Check(Slurp("printer.out") == expected, "bytes sent");
  return 0;
}
