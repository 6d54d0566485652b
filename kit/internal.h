// Helpers shared by the kit's own files.
#pragma once
#include <string_view>

#include "kit/kit.h"

namespace tessel::kit::detail {

// The window with that number, or nullptr when it is not open.
inline Window* OpenWindow(Kit& kit, int number) {
  if (number < 1 || number > kMaxWindows || !kit.windows[number].open) return nullptr;
  return &kit.windows[number];
}

inline int InteriorLeft(const Window& w) { return w.left + 1; }
inline int InteriorTop(const Window& w) { return w.top + 1; }
inline int InteriorWidth(const Window& w) { return w.right - w.left - 1; }
inline int InteriorHeight(const Window& w) { return w.bottom - w.top - 1; }

// Foreground and background swapped (brightness and blink dropped), so that
// a bar in the text's own colour still stands out.
inline Attribute ReverseVideo(Attribute attr) {
  return Attribute(((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
}

// Draws the frame of the rectangle (outer corners) and its centred title.
void DrawFrame(console::Screen& screen, int left, int top, int right, int bottom,
               int frameStyle, Attribute attr, std::string_view title);

// True when the pointer, confined to the kit's range, can stand on the cell.
bool MouseReaches(const Kit& kit, int row, int column);
// The pointer comes on for the kit's interactive parts.
void ShowPointer(Kit& kit);

// Cursor shapes: with S the bottom scan line (12 without colour, else 7),
// insert covers S/2 … S and overwrite S−1 … S.
void SetInsertShape(Kit& kit, bool insertMode);

}  // namespace tessel::kit::detail
