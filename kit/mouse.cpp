// Mouse pointer control. On a terminal the pointer is the terminal's own;
// the kit switches the console's mouse reporting and honours only clicks
// on cells that the confined pointer could reach.
#include <algorithm>

#include "kit/internal.h"

namespace tessel::kit {
namespace {

constexpr int kMaxPixelX = console::Screen::kColumns * 8 - 1;
constexpr int kMaxPixelY = console::Screen::kRows * 8 - 1;

void SetRange(int minimum, int maximum, int limit, int& low, int& high) {
  if (minimum > maximum) std::swap(minimum, maximum);
  low = std::clamp(minimum, 0, limit);
  high = std::clamp(maximum, 0, limit);
}

}  // namespace

void ShowMouse(Kit& kit) {
  if (!kit.console.HasMouse()) return;
  kit.mouseShown = true;
  kit.console.ShowMouse(true);
}

void HideMouse(Kit& kit) {
  if (!kit.console.HasMouse()) return;
  kit.mouseShown = false;
  kit.console.ShowMouse(false);
}

void MouseRangeX(Kit& kit, int minimum, int maximum) {
  SetRange(minimum, maximum, kMaxPixelX, kit.mouseMinX, kit.mouseMaxX);
}

void MouseRangeY(Kit& kit, int minimum, int maximum) {
  SetRange(minimum, maximum, kMaxPixelY, kit.mouseMinY, kit.mouseMaxY);
}

namespace detail {

bool MouseReaches(const Kit& kit, int row, int column) {
  if (!console::Screen::Inside(row, column)) return false;
  const int x = (column - 1) * 8;
  const int y = (row - 1) * 8;
  return x <= kit.mouseMaxX && x + 7 >= kit.mouseMinX && y <= kit.mouseMaxY &&
         y + 7 >= kit.mouseMinY;
}

void ShowPointer(Kit& kit) {
  if (!kit.mouseShown) ShowMouse(kit);
}

void SetInsertShape(Kit& kit, bool insertMode) {
  const int bottom = kit.console.HasColour() ? 7 : 12;
  kit.console.screen().SetCursorShape(insertMode ? bottom / 2 : bottom - 1, bottom);
}

}  // namespace detail
}  // namespace tessel::kit
