// Text output into a window: line breaks, wrapping and scrolling.
#include <algorithm>

#include "kit/internal.h"

namespace tessel::kit {
namespace {

using detail::InteriorHeight;
using detail::InteriorLeft;
using detail::InteriorTop;
using detail::InteriorWidth;

void ScrollUp(console::Screen& screen, const Window& w) {
  const int top = InteriorTop(w), left = InteriorLeft(w);
  const int width = InteriorWidth(w), height = InteriorHeight(w);
  // Going from the top down reads each row before it is overwritten. A window one row high copies
  // nothing and is just blanked.
  for (int r = 0; r + 1 < height; ++r)
    for (int c = 0; c < width; ++c) screen.At(top + r, left + c) = screen.At(top + r + 1, left + c);
  screen.Fill(top + height - 1, left, top + height - 1, left + width - 1, ' ', w.attribute);
}

// On the last row the text moves up and the cursor row stays, so it remains inside the window.
void NewLine(console::Screen& screen, Window& w) {
  w.cursorColumn = 0;
  if (w.cursorRow + 1 < InteriorHeight(w))
    ++w.cursorRow;
  else
    ScrollUp(screen, w);
}

bool IsLineBreak(char c) { return c == '~' || c == '\r' || c == '\n'; }

}  // namespace

void PrintInWindow(Kit& kit, int number, std::string_view text) {
  Window* w = detail::OpenWindow(kit, number);
  if (w == nullptr) return;
  console::Screen& screen = kit.console.screen();
  const int width = InteriorWidth(*w);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsLineBreak(c)) {
      // CR LF counts as one break, while LF CR counts as two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      NewLine(screen, *w);
      continue;
    }
    // Wrapping waits for the next character: text that exactly fills the last row does not scroll
    // until more arrives. With wrapping off, the excess is dropped up to the next line break.
    if (w->cursorColumn >= width) {
      if (w->noWrap) continue;
      NewLine(screen, *w);
    }
    screen.PutChar(InteriorTop(*w) + w->cursorRow, InteriorLeft(*w) + w->cursorColumn,
                   uint8_t(c), w->attribute);
    ++w->cursorColumn;
  }
  // After a full row the stored column equals the width, so the visible cursor is held on the last
  // cell.
  const int column = std::min(w->cursorColumn, width - 1);
  screen.MoveCursor(InteriorTop(*w) + w->cursorRow, InteriorLeft(*w) + column);
}

}  // namespace tessel::kit
