// The printer-command interpreters on any job (the first byte picks the
// laser or the dot-matrix printer and the soft font's pitch, the second the
// size of the pieces the bytes come in): never a crash, every position and
// size on the pages a finite number, each run's count its characters, and
// the same pages whether the bytes come whole or in pieces.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tesprint/dot_matrix_printer.h"
#include "tesprint/laser_printer.h"

using namespace tessel;
using namespace tessel::tesprint;
using fuzz::Check;

namespace {

// Keeps the pages of one input small.
constexpr std::size_t kMostBytes = 64 * 1024;

std::unique_ptr<Interpreter> MakePrinter(uint8_t choice) {
  if (choice % 2 == 1) return std::make_unique<DotMatrixPrinter>();
  static const double kPitches[] = {16.67, 10, 12, 17.1, 6, 20, 1.5, 30};
  return std::make_unique<LaserPrinter>(kPitches[(choice >> 1) % 8]);
}

int CodePoints(const std::string& utf8) {
  int count = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

void CheckJob(const PrintedJob& job) {
  for (const Page& page : job.pages) {
    Check(std::isfinite(page.width) && std::isfinite(page.height) && page.width > 0 && page.height > 0,
          "page size");
    for (const TextRun& run : page.runs) {
      Check(std::isfinite(run.x) && std::isfinite(run.y) && std::isfinite(run.advance) && std::isfinite(run.height),
            "run position");
      Check(run.count > 0 && run.count == CodePoints(run.text), "run count");
    }
  }
  Check(std::isfinite(job.downloadedSoftFontPitch) && job.downloadedSoftFontPitch >= 0, "soft font pitch");
}

bool SameRuns(const Page& a, const Page& b) {
  if (a.width != b.width || a.height != b.height || a.runs.size() != b.runs.size()) return false;
  for (std::size_t i = 0; i < a.runs.size(); ++i) {
    const TextRun& x = a.runs[i];
    const TextRun& y = b.runs[i];
    if (x.x != y.x || x.y != y.y || x.advance != y.advance || x.height != y.height || x.bold != y.bold ||
        x.count != y.count || x.text != y.text)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > kMostBytes) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t piece = 1 + data[1] % 64;

  std::unique_ptr<Interpreter> whole = MakePrinter(data[0]);
  whole->Feed(bytes);
  const PrintedJob job = whole->Finish();
  CheckJob(job);

  std::unique_ptr<Interpreter> pieces = MakePrinter(data[0]);
  for (std::size_t at = 0; at < bytes.size(); at += piece) pieces->Feed(bytes.substr(at, piece));
  const PrintedJob again = pieces->Finish();
  Check(again.pages.size() == job.pages.size(), "pages in pieces");
  for (std::size_t i = 0; i < job.pages.size(); ++i) Check(SameRuns(job.pages[i], again.pages[i]), "page in pieces");
  Check(again.unknown.total() == job.unknown.total() && again.unknown.Summary() == job.unknown.Summary(),
        "unknown codes in pieces");
  Check(again.downloadedSoftFontPitch == job.downloadedSoftFontPitch, "soft font in pieces");
  return 0;
}
