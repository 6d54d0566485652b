// What the record view keeps between redraws, and the display settings
// fixed at start-up.
#pragma once
#include <cstdint>

namespace tessel::editor {

struct ViewState {
  // Flipped by every end box drawn with captions, so successive redraws
  // at either end of the file alternate between the two captions.
  bool captionToggle = false;
  // Flipped by every redraw of the card arrows, which swaps their colours.
  bool arrowToggle = false;
  // Colour of every pop-up menu and window (only the low 8 bits count).
  int popupAttribute = 0x1F;
  // Bottom scan line of the text cursor: 12 on a monochrome display, else 7.
  int cursorBottomLine = 7;

  uint8_t PopupColour() const { return uint8_t(popupAttribute & 0xFF); }
};

}  // namespace tessel::editor
