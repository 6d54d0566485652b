// Numbered windows: opening, removing, clearing and their settings.
#include <algorithm>

#include "kit/internal.h"

namespace tessel::kit {
namespace {

using detail::InteriorHeight;
using detail::InteriorLeft;
using detail::InteriorTop;
using detail::InteriorWidth;
using detail::OpenWindow;

bool ValidWindow(int left, int top, int right, int bottom, int frameStyle,
                 std::string_view title, int number) {
  using console::Screen;
  // Differences of at least 2 leave one or more interior cells inside the frame, so the smallest
  // window is 3 by 3.
  return number >= 1 && number <= kMaxWindows && left >= 1 && top >= 1 &&
         right <= Screen::kColumns && bottom <= Screen::kRows && right - left >= 2 &&
         bottom - top >= 2 && frameStyle >= 0 && frameStyle <= kMaxFrameStyle &&
         title.size() <= size_t(kMaxTitle);
}

bool Covers(const Window& w, int row, int column) {
  return row >= w.top && row <= w.bottom && column >= w.left && column <= w.right;
}

// Saved cells lie row by row over the whole window, frame included. With left 5, right 9 and top
// 3, row 4 column 7 is 1 * 5 + 2 = 7. The cell must lie within the window.
int SavedIndex(const Window& w, int row, int column) {
  return (row - w.top) * (w.right - w.left + 1) + (column - w.left);
}

// The open windows opened after `below`, lowest first.
int LaterWindows(Kit& kit, const Window& below, std::array<Window*, kMaxWindows>& later) {
  int count = 0;
  for (int n = 1; n <= kMaxWindows; ++n) {
    Window& w = kit.windows[n];
    if (w.open && w.openOrder > below.openOrder) later[size_t(count++)] = &w;
  }
  // Slot numbers say nothing about stacking, so the order of opening decides it. RemoveWindow
  // relies on lowest first.
  std::sort(later.begin(), later.begin() + count,
            [](const Window* a, const Window* b) { return a->openOrder < b->openOrder; });
  return count;
}

void MoveScreenCursor(Kit& kit, const Window& w) {
  // Printing can leave the stored column equal to the width, one past the last cell; the stored
  // value is kept and just the screen position is clamped.
  const int column = w.cursorColumn < InteriorWidth(w) ? w.cursorColumn : InteriorWidth(w) - 1;
  kit.console.screen().MoveCursor(InteriorTop(w) + w.cursorRow, InteriorLeft(w) + column);
}

}  // namespace

// Forgets the windows without restoring the cells beneath them. The mouse range counts 8 units to
// a cell from 0, so 80 columns would give 0 to 639.
void Initialise(Kit& kit, int /*hostCode*/) {
  kit.windows = {};
  kit.nextOrder = 1;
  kit.mouseMinX = 0;
  kit.mouseMaxX = console::Screen::kColumns * 8 - 1;
  kit.mouseMinY = 0;
  kit.mouseMaxY = console::Screen::kRows * 8 - 1;
}

bool WindowOpen(const Kit& kit, int number) {
  return number >= 1 && number <= kMaxWindows && kit.windows[number].open;
}

void MakeWindow(Kit& kit, int left, int top, int right, int bottom, int frameStyle,
                Attribute attr, std::string_view title, int& number) {
  if (!ValidWindow(left, top, right, bottom, frameStyle, title, number)) {
    number = -1;
    return;
  }
  // Reopening a number first takes the old window off the screen, so that its cells are not saved
  // as the background of the new one. A closed number passes through unchanged.
  RemoveWindow(kit, number);
  console::Screen& screen = kit.console.screen();
  Window& w = kit.windows[number];
  w = Window{};
  w.left = left, w.top = top, w.right = right, w.bottom = bottom;
  w.frameStyle = frameStyle;
  w.frameAttribute = attr;
  w.attribute = attr;
  w.title = std::string(title);
  w.saved.reserve(size_t((right - left + 1) * (bottom - top + 1)));
  // Has to run before the frame is drawn; RemoveWindow puts these cells back.
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) w.saved.push_back(screen.At(r, c));
  // Orders keep growing, so a window that is reopened counts as the topmost one.
  w.openOrder = kit.nextOrder++;
  w.open = true;
  detail::DrawFrame(screen, left, top, right, bottom, frameStyle, attr, title);
  screen.Fill(top + 1, left + 1, bottom - 1, right - 1, ' ', attr);
  MoveScreenCursor(kit, w);
}

// A cell hidden by later windows must not be written to the screen. The lowest later window
// covering it takes over the saved content instead. With A, B and C opened in that order over one
// cell, removing A hands its saved cell to B, while C still holds what B showed.
void RemoveWindow(Kit& kit, int number) {
  Window* w = OpenWindow(kit, number);
  if (w == nullptr) return;
  console::Screen& screen = kit.console.screen();
  std::array<Window*, kMaxWindows> later{};
  const int laterCount = LaterWindows(kit, *w, later);
  for (int r = w->top; r <= w->bottom; ++r) {
    for (int c = w->left; c <= w->right; ++c) {
      const console::Cell& beneath = w->saved[size_t(SavedIndex(*w, r, c))];
      Window* above = nullptr;
      // The list runs lowest first, so the first match is the window directly above this one at
      // that cell.
      for (int i = 0; i < laterCount && above == nullptr; ++i)
        if (Covers(*later[size_t(i)], r, c)) above = later[size_t(i)];
      if (above != nullptr)
        above->saved[size_t(SavedIndex(*above, r, c))] = beneath;
      else
        screen.At(r, c) = beneath;
    }
  }
  *w = Window{};
}

void ClearWindow(Kit& kit, int number) {
  Window* w = OpenWindow(kit, number);
  if (w == nullptr) return;
  kit.console.screen().Fill(InteriorTop(*w), InteriorLeft(*w), w->bottom - 1, w->right - 1, ' ',
                            w->attribute);
  w->cursorColumn = 0;
  w->cursorRow = 0;
  MoveScreenCursor(kit, *w);
}

// Coordinates count from 0 inside the frame and include both ends. They are clipped to the
// interior: in a width of 10, columns -3 to 20 become 0 to 9. The window cursor stays where it is.
void ClearRegion(Kit& kit, int number, int left, int top, int right, int bottom) {
  Window* w = OpenWindow(kit, number);
  if (w == nullptr) return;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, InteriorWidth(*w) - 1);
  bottom = std::min(bottom, InteriorHeight(*w) - 1);
  // A region wholly outside the interior, or given with its edges reversed, ends up empty here.
  if (left > right || top > bottom) return;
  kit.console.screen().Fill(InteriorTop(*w) + top, InteriorLeft(*w) + left,
                            InteriorTop(*w) + bottom, InteriorLeft(*w) + right, ' ',
                            w->attribute);
}

// Cells already on screen keep their colours; the new attribute applies to later printing,
// scrolling and clearing, and the frame attribute is left alone.
void SetWindowAttribute(Kit& kit, int number, Attribute attr) {
  if (Window* w = OpenWindow(kit, number)) w->attribute = attr;
}

// A flag of 1 turns wrapping off; every other value turns it on.
void SetWrap(Kit& kit, int number, int flag) {
  if (Window* w = OpenWindow(kit, number)) w->noWrap = (flag == 1);
}

// Column and row count from 0 inside the frame. A position outside it is ignored, not clamped.
void SetWindowCursor(Kit& kit, int number, int column, int row) {
  Window* w = OpenWindow(kit, number);
  if (w == nullptr || column < 0 || row < 0 || column >= InteriorWidth(*w) ||
      row >= InteriorHeight(*w))
    return;
  w->cursorColumn = column;
  w->cursorRow = row;
  MoveScreenCursor(kit, *w);
}

void HideWindowCursor(Kit& kit, int number) {
  Window* w = OpenWindow(kit, number);
  if (w == nullptr) return;
  w->cursorHidden = true;
  kit.console.screen().ShowCursor(false);
}

}  // namespace tessel::kit
