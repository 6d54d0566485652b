// The text screen: 25 rows by 80 columns of cells, each a code page 437
// byte and an attribute byte, with the current colour and the cursor.
// Rows and columns are 1-based. Writing clips at the edges and never wraps
// or scrolls.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace tessel::console {

// Attribute byte: background in bits 4-6, foreground in bits 0-3, bit 7 blink.
using Attribute = uint8_t;

struct Cell {
  uint8_t ch = ' ';
  Attribute attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Colour rules: a background of 8-15 is taken modulo 8; a foreground of 16
// or more sets the blink bit and is taken modulo 16.
Attribute MakeAttribute(int foreground, int background);

// Cursor shape as the scan lines it covers (0 top … 7 or 12 bottom).
struct CursorShape {
  int start = 6;
  int end = 7;
  bool operator==(const CursorShape&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  Screen();

  // Current colour for later writes.
  Attribute colour() const { return colour_; }
  void SetColour(Attribute attr) { colour_ = attr; }
  void SetColour(int foreground, int background) { colour_ = MakeAttribute(foreground, background); }

  // Moves the cursor to (row, column) and writes text in the current colour;
  // the cursor stays after the text (it may stand one past the last column).
  void PrintAt(int row, int column, std::string_view text);
  // Writes at the cursor and advances it.
  void Print(std::string_view text);
  // Writes text in an explicit attribute without moving the cursor.
  void Put(int row, int column, std::string_view text, Attribute attr);
  void PutChar(int row, int column, uint8_t ch, Attribute attr);
  // Fills a rectangle (inclusive corners) with a character and attribute.
  void Fill(int top, int left, int bottom, int right, uint8_t ch, Attribute attr);
  // Clears the whole screen with blanks in the given attribute.
  void Clear(Attribute attr);

  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  Cell& At(int row, int column) { return cells_[Index(row, column)]; }
  static bool Inside(int row, int column) {
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
  }

  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  void MoveCursor(int row, int column) { cursorRow_ = row; cursorColumn_ = column; }
  bool cursorVisible() const { return cursorVisible_; }
  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  CursorShape cursorShape() const { return cursorShape_; }
  void SetCursorShape(int startLine, int endLine) { cursorShape_ = {startLine, endLine}; }

  const std::array<Cell, kRows * kColumns>& cells() const { return cells_; }

 private:
  static int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }

  std::array<Cell, kRows * kColumns> cells_;
  Attribute colour_ = 0x07;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = true;
  CursorShape cursorShape_;
};

}  // namespace tessel::console
