/*
 * Edits the in-memory cell grid and sends nothing to a terminal. Print passes through PrintAt to
 * Put, whose bounds checks keep writes inside cells_.
 */
#include "common/console/screen.h"

namespace tessel::console {

Attribute MakeAttribute(int foreground, int background) {
  // Foreground 20 on background 9 gives 0x10, then 0x80, then 4: 0x94.
  int attr = ((background % 8) & 7) << 4;
  if (foreground >= 16) attr |= 0x80;
  attr |= foreground % 16 & 0x0F;
  return Attribute(attr);
}

Screen::Screen() { cells_.fill(Cell{}); }

void Screen::Put(int row, int column, std::string_view text, Attribute attr) {
  if (row < 1 || row > kRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = column + int(i);
    if (c > kColumns) break;
    // Text starting left of the screen loses its leading characters instead of shifting: from
    // column -1, the third lands in column 1.
    if (c >= 1) cells_[Index(row, c)] = Cell{uint8_t(text[i]), attr};
  }
}

void Screen::PutChar(int row, int column, uint8_t ch, Attribute attr) {
  if (Inside(row, column)) cells_[Index(row, column)] = Cell{ch, attr};
}

void Screen::PrintAt(int row, int column, std::string_view text) {
  Put(row, column, text, colour_);
  cursorRow_ = row;
  // Counts clipped characters too, so a following Print stays aligned.
  cursorColumn_ = column + int(text.size());
}

void Screen::Print(std::string_view text) { PrintAt(cursorRow_, cursorColumn_, text); }

void Screen::Fill(int top, int left, int bottom, int right, uint8_t ch, Attribute attr) {
  for (int r = top < 1 ? 1 : top; r <= bottom && r <= kRows; ++r)
    for (int c = left < 1 ? 1 : left; c <= right && c <= kColumns; ++c)
      cells_[Index(r, c)] = Cell{ch, attr};
}

void Screen::Clear(Attribute attr) { cells_.fill(Cell{' ', attr}); }

}  // namespace tessel::console
