// Help files of any bytes, paged and searched by a script of keys taken
// from the input's first bytes: the window's top stays on a line of the
// file, the page it shows reads whole and holds the file's own bytes, and
// a search finds the first line from its start that holds the text. The
// file on disk and the same bytes in memory read alike.
#include <cstdint>
#include <fstream>
#include <string>

#include "common/console/keys.h"
#include "common/text_fold.h"
#include "fuzz/fuzz_support.h"
#include "tessel/utilities/help_file.h"

using namespace tessel;
using namespace tessel::utilities;
using fuzz::Check;

namespace {

constexpr std::size_t kMostBytes = 64 * 1024;
constexpr int kPagingKeys[] = {console::key::Home, console::key::End,  console::key::Up,
                               console::key::Down, console::key::PgUp, console::key::PgDn};

std::string FoldedLine(const std::string& bytes, int line) {
  std::string text = bytes.substr(std::size_t(line - 1) * kHelpLineBytes, kHelpLineWidth);
  FoldInPlace(text.data(), text.size());
  return text;
}

// What the viewer shows for `top`: the lines of the window, read at once.
int ShowPage(HelpFile& file, const std::string& bytes, int top) {
  const int lines = file.lines();
  top = ShownTop(top, lines);
  Check(top >= 1, "top above line 1");
  if (lines >= kHelpPageLines) Check(top + kHelpPageLines - 1 <= lines, "window not full");
  const int last = std::min(top + kHelpPageLines - 1, lines);
  if (last < top) {
    Check(lines == 0, "nothing shown of a file with lines");
    return top;
  }
  Check(file.ReadPage(top, last - top + 1), "page read");
  for (int i = 0; i <= last - top; ++i)
    Check(file.PageLine(i) == std::string_view(bytes).substr(std::size_t(top - 1 + i) * kHelpLineBytes, kHelpLineWidth),
          "page line");
  return top;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMostBytes) return 0;
  fuzz::EnterScratchDirectory();
  const std::size_t scriptSize = std::min<std::size_t>(data[0] % 32, size - 1);
  const std::string script(reinterpret_cast<const char*>(data) + 1, scriptSize);
  const std::string bytes(reinterpret_cast<const char*>(data) + 1 + scriptSize, size - 1 - scriptSize);
  { std::ofstream("HELP.HLP", std::ios::binary | std::ios::trunc) << bytes; }

  HelpFile memory;
  memory.UseBytes(bytes);
  HelpFile disk;
  Check(disk.Open("HELP.HLP").ok(), "open");
  const int lines = int(bytes.size() / kHelpLineBytes);
  Check(memory.lines() == lines && disk.lines() == lines, "line count");

  std::string text, other;
  for (int line : {0, 1, lines, lines + 1}) {
    const bool read = memory.ReadLine(line, text);
    Check(read == (line >= 1 && line <= lines), "line read");
    Check(disk.ReadLine(line, other) == read && other == text, "file and memory differ");
    Check(text.size() == std::size_t(kHelpLineWidth), "line width");
    if (read) Check(text == bytes.substr(std::size_t(line - 1) * kHelpLineBytes, kHelpLineWidth), "line bytes");
  }

  int top = ShowPage(memory, bytes, 1);
  for (const char c : script) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b % 8 < 6) {
      top = PagedTop(kPagingKeys[b % 8], top, lines);
    } else {
      // A search for a piece of some line (a match, mostly), or for text
      // no line holds.
      std::string wanted = "\x01NONE";
      if (lines > 0) {
        const int line = 1 + (b >> 3) % lines;
        wanted = FoldedLine(bytes, line).substr((b >> 3) % 50, 1 + b % 5);
      }
      const int from = top + 1;
      const int match = memory.FindLine(from, wanted);
      Check(disk.FindLine(from, wanted) == match, "file and memory search differ");
      int expected = 0;
      for (int line = std::max(from, 1); line <= lines && expected == 0; ++line)
        if (FoldedLine(bytes, line).find(wanted) != std::string::npos) expected = line;
      Check(match == expected, "search result");
      if (match != 0) top = match;
    }
    top = ShowPage(memory, bytes, top);
    Check(ShowPage(disk, bytes, top) == top, "file and memory pages differ");
  }
  return 0;
}
