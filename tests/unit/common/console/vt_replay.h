// A small terminal for the tests: replays the bytes the frame writer sends
// onto an 80 x 25 grid (autowrap off), so a test can compare what a real
// terminal would show with the Screen. Anything it does not know (a raw
// control byte, an unknown sequence) is recorded as an error.
//
// Erased cells (the clear, erase in line, erase characters) are blanks in
// the current background colour, as a terminal with back colour erase
// shows them (or in black, with `backgroundErase` off); their foreground
// and blink are the terminal's own, so such a cell shows a Screen cell
// only when that is a space of the same background that does not blink.
#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/console/screen.h"
#include "common/cp437.h"

namespace tessel::console::replay {

struct ShownCell {
  char32_t glyph = U' ';
  Attribute attr = 0x07;
  bool erased = false;  // only the background in attr counts
};

class VtReplay {
 public:
  static constexpr int kRows = 25, kColumns = 80;

  // Position, colours and modes carry over between calls, but an unfinished sequence does not: one
  // split over two calls is recorded as cut off, so each call needs whole sequences.
  void Feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      // Unsigned, because a UTF-8 byte from 0x80 up could be negative as a plain char and pass for
      // a control byte.
      unsigned char b = bytes[i];
      if (b == 0x1B) {
        i = Escape(bytes, i);
      } else if (b == '\r') {
        column = 1, ++i;
      } else if (b == '\n') {
        // A line feed on the bottom row stays there; this grid does not scroll.
        if (row < kRows) ++row;
        ++i;
      } else if (b == '\b') {
        if (column > 1) --column;
        ++i;
      } else if (b < 0x20 || b == 0x7F) {
        errors.push_back("raw control byte " + std::to_string(b));
        ++i;
      } else {
        i = Glyph(bytes, i);
      }
    }
  }

  // Rows and columns count from 1 as on the screen, and there is no range check, so callers must
  // stay within 25 and 80.
  const ShownCell& At(int r, int c) const { return grid[(r - 1) * kColumns + (c - 1)]; }

  // The rows where the screen and the replayed terminal differ.
  std::vector<std::string> Differences(const Screen& screen) const {
    std::vector<std::string> out;
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kColumns; ++c) {
        const Cell& want = screen.At(r, c);
        const ShownCell& got = At(r, c);
        bool shows = got.erased ? want.ch == ' ' && (want.attr & 0xF0) == (got.attr & 0xF0)
                                : got.glyph == cp437::ToUnicode(want.ch) && got.attr == want.attr;
        if (!shows)
          out.push_back("(" + std::to_string(r) + "," + std::to_string(c) + ")");
      }
    return out;
  }

  std::array<ShownCell, kRows * kColumns> grid{};
  int row = 1, column = 1;
  int fg = 7, bg = 0;
  bool blink = false;
  bool cursorVisible = true;
  int cursorStyle = 0;
  int syncDepth = 0;
  int frames = 0;        // synchronized frames ended
  bool backgroundErase = true;
  int cellsWritten = 0;
  std::vector<int> rowsWritten;  // one entry per glyph written
  std::vector<std::string> errors;

 private:
  static int PcColour(int ansi) {
    // ANSI numbers have red in the lowest bit and blue in the highest, and the PC has them
    // swapped: ANSI 1 (red) becomes 4, ANSI 4 (blue) becomes 1.
    constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kPc[ansi];
  }

  Attribute CurrentAttr() const { return Attribute((blink ? 0x80 : 0) | (bg << 4) | fg); }
  ShownCell ErasedCell() const { return ShownCell{U' ', Attribute(backgroundErase ? (bg << 4) | 7 : 7), true}; }
  void Erase(int r, int from, int to) {  // columns from … to
    for (int c = std::max(from, 1); c <= std::min(to, kColumns); ++c) grid[(r - 1) * kColumns + (c - 1)] = ErasedCell();
  }

  std::size_t Glyph(std::string_view bytes, std::size_t i) {
    unsigned char b = bytes[i];
    int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length && i + k < bytes.size(); ++k) cp = (cp << 6) | (bytes[i + k] & 0x3F);
    grid[(row - 1) * kColumns + (column - 1)] = ShownCell{cp, CurrentAttr(), false};
    ++cellsWritten;
    rowsWritten.push_back(row);
    if (column < kColumns) ++column;  // autowrap off: stays on the last column
    return i + length;
  }

  std::size_t Escape(std::string_view bytes, std::size_t i) {
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      errors.push_back("ESC not followed by [");
      return i + 1;
    }
    // Parameters come first, then intermediates, then one final byte, and the result is the index
    // after it, where Feed() goes on.
    std::size_t j = i + 2;
    std::string params, inter;
    while (j < bytes.size() && bytes[j] >= 0x30 && bytes[j] <= 0x3F) params += bytes[j++];
    while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2F) inter += bytes[j++];
    if (j >= bytes.size()) {
      errors.push_back("sequence cut off");
      return j;
    }
    Csi(params, inter, bytes[j]);
    return j + 1;
  }

  static std::vector<int> Numbers(std::string_view p) {
    // Starting with one zero means the list is not empty even for "", so n[0] can be read without
    // a check. ";5" gives 0 and 5.
    std::vector<int> v{0};
    for (char c : p) {
      if (c == ';') v.push_back(0);
      else if (c >= '0' && c <= '9') v.back() = v.back() * 10 + (c - '0');
    }
    return v;
  }

  void Csi(const std::string& params, const std::string& inter, char final) {
    bool priv = !params.empty() && params[0] == '?';
    std::vector<int> n = Numbers(priv ? std::string_view(params).substr(1) : std::string_view(params));
    auto arg = [&](std::size_t k, int fallback) { return k < n.size() && n[k] > 0 ? n[k] : fallback; };
    if (inter == " " && final == 'q') {
      cursorStyle = n[0];
    } else if (!inter.empty()) {
      errors.push_back("unknown intermediate");
    } else if (priv && (final == 'h' || final == 'l')) {
      bool on = final == 'h';
      if (n[0] == 25) cursorVisible = on;
      else if (n[0] == 2026) {
        syncDepth += on ? 1 : -1;
        frames += on ? 0 : 1;
      }
      else errors.push_back("unknown mode " + std::to_string(n[0]));
    } else if (final == 'H') {
      row = std::min(arg(0, 1), kRows);
      column = std::min(arg(1, 1), kColumns);
    } else if (final == 'C') {
      column = std::min(column + arg(0, 1), kColumns);
    } else if (final == 'D') {
      column = std::max(column - arg(0, 1), 1);
    } else if (final == 'G') {
      column = std::min(arg(0, 1), kColumns);
    } else if (final == 'd') {
      row = std::min(arg(0, 1), kRows);
    } else if (final == 'J' && n[0] == 2) {
      grid.fill(ErasedCell());
    } else if (final == 'K' && n[0] == 0) {
      Erase(row, column, kColumns);
    } else if (final == 'X') {
      Erase(row, column, column + arg(0, 1) - 1);
    } else if (final == 'm') {
      Sgr(n);
    } else {
      errors.push_back(std::string("unknown final ") + final);
    }
  }

  void Sgr(const std::vector<int>& n) {
    // Values apply from left to right, so "0;93;41" resets first and then sets both colours; a 0
    // at the end would undo them.
    for (int v : n) {
      if (v == 0) fg = 7, bg = 0, blink = false;
      else if (v >= 30 && v <= 37) fg = PcColour(v - 30);
      else if (v >= 90 && v <= 97) fg = 8 + PcColour(v - 90);
      else if (v >= 40 && v <= 47) bg = PcColour(v - 40);
      else if (v == 5) blink = true;
      else if (v == 25) blink = false;
      else errors.push_back("unknown SGR " + std::to_string(v));
    }
  }
};

}  // namespace tessel::console::replay
