// A fresh kit on the headless console, and a screen full of distinct cells
// to prove what comes back after a window is removed.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "common/console/headless.h"
#include "kit/kit.h"

namespace tessel::kit::testing {

using console::Cell;
using console::HeadlessConsole;
using console::Key;
using console::Screen;
namespace key = console::key;

inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

using Snapshot = std::array<Cell, Screen::kRows * Screen::kColumns>;

class KitTest : public ::testing::Test {
 protected:
  // Every cell gets its own byte and attribute, so a misplaced restore shows.
  void PaintPattern() {
    Screen& screen = console.screen();
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kColumns; ++c)
        screen.At(r, c) = Cell{uint8_t((r * 80 + c) % 251 + 1), uint8_t((r * 13 + c * 7) % 256)};
  }
  Snapshot Cells() const { return console.screen().cells(); }
  int Open(int number, int left, int top, int right, int bottom, int style = 1,
           console::Attribute attr = 0x1F, std::string_view title = "") {
    MakeWindow(kit, left, top, right, bottom, style, attr, title, number);
    return number;
  }

  HeadlessConsole console;
  Kit kit{console};
};

}  // namespace tessel::kit::testing
