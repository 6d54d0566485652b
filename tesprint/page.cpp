/*
 * Gathers what an interpreter produces: characters into runs, finished pages into the job up to
 * the limit, and codes not acted on into counts for one summary line. ByteName supplies printable
 * names for the bytes that appear in those counts.
 */
#include "tesprint/page.h"

#include <cmath>

#include "common/cp437.h"

namespace tessel::tesprint {

void Page::Put(double x, double y, double advance, double height, bool bold, char32_t glyph) {
  if (!runs.empty()) {
    TextRun& last = runs.back();
    // A run continues only when the new cell starts where the last one ends: x = 10, advance 7.2
    // and count 3 expect the next character at 31.6. The tolerance absorbs rounding in that sum;
    // the other measures must be equal exactly.
    if (last.y == y && last.advance == advance && last.height == height && last.bold == bold &&
        std::fabs(last.x + last.count * advance - x) < 1e-6) {
      cp437::AppendUtf8(last.text, glyph);
      ++last.count;
      return;
    }
  }
  TextRun run;
  run.x = x;
  run.y = y;
  run.advance = advance;
  run.height = height;
  run.bold = bold;
  run.count = 1;
  cp437::AppendUtf8(run.text, glyph);
  runs.push_back(std::move(run));
}

void Interpreter::AddPage(PrintedJob& job, Page&& page) {
  if (static_cast<long>(job.pages.size()) >= maxPages_) {
    // The page is dropped and both flags are set: the job's travels with the result, the
    // interpreter's can be polled while feeding.
    job.tooManyPages = tooManyPages_ = true;
    return;
  }
  job.pages.push_back(std::move(page));
}

void UnknownCodes::Count(std::string_view name) {
  ++total_;
  // The map's transparent comparison finds a string_view directly, so a string is built only for a
  // new name.
  auto it = byName_.find(name);
  if (it == byName_.end()) {
    byName_.emplace(std::string(name), 1);
  } else {
    ++it->second;
  }
}

std::string UnknownCodes::Summary() const {
  if (total_ == 0) return "";
  std::string line = std::to_string(total_) + (total_ == 1 ? " printer code" : " printer codes") +
                     " drawn as nothing: ";
  int shown = 0;
  for (const auto& [name, count] : byName_) {
    if (shown == 8) {
      line += ", …";
      break;
    }
    if (shown > 0) line += ", ";
    line += name;
    // CAN twice and SI once give "3 printer codes drawn as nothing: CAN (2), SI".
    if (count > 1) line += " (" + std::to_string(count) + ")";
    ++shown;
  }
  return line;
}

}  // namespace tessel::tesprint

namespace tessel::tesprint {

std::string ByteName(unsigned char byte) {
  static const char* const kControls[32] = {
      "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  if (byte < 32) return kControls[byte];
  if (byte == 127) return "DEL";
  if (byte > 127) {
    static const char kHex[] = "0123456789ABCDEF";
    return std::string("0x") + kHex[byte >> 4] + kHex[byte & 15];
  }
  return std::string(1, static_cast<char>(byte));
}

}  // namespace tessel::tesprint
