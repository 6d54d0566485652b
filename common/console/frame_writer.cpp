#include "common/console/frame_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "common/cp437.h"

namespace tessel::console {
namespace {

// Each code page 437 byte's glyph in UTF-8, built once.
struct GlyphTable {
  // No terminator is stored, so a glyph must be read together with its length.
  char bytes[256][4];
  uint8_t length[256];
  GlyphTable() {
    for (int b = 0; b < 256; ++b) {
      std::string s;
      cp437::AppendUtf8(s, cp437::ToUnicode(uint8_t(b)));
      length[b] = uint8_t(s.size());
      for (std::size_t i = 0; i < s.size(); ++i) bytes[b][i] = s[i];
    }
  }
};

const GlyphTable& Glyphs() {
  static const GlyphTable table;
  return table;
}

// The PC colour numbers (blue 1, red 4 …) in the terminal's order (red 1,
// blue 4 …).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Attribute 0x1E has foreground 14, which gives 90 + kAnsiColour[6] = 93, bright yellow; its
// background 1 gives 40 + 4 = 44, blue.
int Foreground(Attribute a) {
  int fg = a & 0x0F;
  return fg < 8 ? 30 + kAnsiColour[fg] : 90 + kAnsiColour[fg - 8];
}
// Bit 7 means blink, so only three bits are left for the background and it has no bright colours.
int Background(Attribute a) { return 40 + kAnsiColour[(a >> 4) & 7]; }
bool Blinks(Attribute a) { return (a & 0x80) != 0; }

constexpr std::string_view kBeginFrame = "\x1b[?2026h";
constexpr std::string_view kEndFrame = "\x1b[?2026l";

// The colour most blank cells have (not blinking): the colour to clear in.
Attribute CommonestBlank(const Screen& screen) {
  int count[256] = {};
  for (const Cell& cell : screen.cells())
    if (cell.ch == ' ' && !Blinks(cell.attr)) ++count[cell.attr];
  return Attribute(std::max_element(count, count + 256) - count);
}

// Writes a number into buf, returns the length.
int FormatNumber(char* buf, int n) {
  // Digits come out lowest first and are reversed below. The do-while makes 0 give "0"; n must not
  // be negative.
  char digits[8];
  int count = 0;
  do {
    digits[count++] = char('0' + n % 10);
    n /= 10;
  } while (n > 0 && count < 8);
  for (int i = 0; i < count; ++i) buf[i] = digits[count - 1 - i];
  return count;
}

// A cursor move as bytes in a small buffer, so choosing one allocates nothing.
struct Move {
  // Add does not check bounds: a two-field sequence has four fixed bytes, leaving room for twelve
  // digits.
  char bytes[16];
  int length = 0;
  void Add(char c) { bytes[length++] = c; }
  void AddCsi(int a, int b, char final) {  // ESC [ a ; b final; 0 leaves a field out
    Add('\x1b');
    Add('[');
    if (a > 0) length += FormatNumber(bytes + length, a);
    if (b > 0) {
      Add(';');
      length += FormatNumber(bytes + length, b);
    }
    Add(final);
  }
};

// The shortest of the moves that reach (row, column) from the cursor at
// (fromRow, fromColumn) (0 when unknown).
Move CheapestMove(int fromRow, int fromColumn, int row, int column) {
  Move best;
  // The absolute move works from any position, so it is the baseline. Omitted fields default to 1:
  // the top left corner is just ESC [ H, and row 5, column 1 is ESC [ 5 H.
  best.AddCsi(row == 1 && column == 1 ? 0 : row, column == 1 ? 0 : column, 'H');
  auto consider = [&best](const Move& m) {
    if (m.length < best.length) best = m;
  };
  if (fromRow == 0 || fromColumn == 0) return best;
  if (fromRow == row) {
    Move m;
    if (column == 1) {
      m.Add('\r');
    } else if (column == fromColumn - 1) {
      m.Add('\b');
    } else if (column > fromColumn) {
      // From column 10 to 14 in row 5, ESC [ 4 C takes 4 bytes against 7 for ESC [ 5 ; 14 H. A
      // distance of 1 drops the number.
      m.AddCsi(column - fromColumn == 1 ? 0 : column - fromColumn, 0, 'C');
    } else {
      m.AddCsi(fromColumn - column, 0, 'D');
    }
    consider(m);
  } else if (row == fromRow + 1 && column == 1) {
    Move m;
    m.Add('\r');
    m.Add('\n');
    consider(m);
  } else if (column == fromColumn) {
    Move m;
    // This sequence sets the row and keeps the column.
    m.AddCsi(row, 0, 'd');
    consider(m);
  }
  return best;
}

}  // namespace

void AppendGlyph(std::string& out, uint8_t byte) {
  const GlyphTable& g = Glyphs();
  out.append(g.bytes[byte], g.length[byte]);
}

void AppendFullSgr(std::string& out, Attribute attr) {
  char buf[24];
  int n = 0;
  buf[n++] = '\x1b';
  buf[n++] = '[';
  // The leading 0 resets everything, so the result does not depend on the colour or blink set
  // before.
  buf[n++] = '0';
  buf[n++] = ';';
  n += FormatNumber(buf + n, Foreground(attr));
  buf[n++] = ';';
  n += FormatNumber(buf + n, Background(attr));
  if (Blinks(attr)) {
    buf[n++] = ';';
    buf[n++] = '5';
  }
  buf[n++] = 'm';
  out.append(buf, n);
}

// A shape from 0 to 7 gives 2, one from 6 to 7 gives 4.
int CursorStyle(CursorShape shape) { return shape.start * 2 <= shape.end ? 2 : 4; }

void FrameWriter::Invalidate() {
  valid_ = false;
  row_ = column_ = 0;
  // No real value equals -1, so the next Write sends colour, cursor shape and visibility again.
  attr_ = cursorVisible_ = cursorStyle_ = -1;
}

void FrameWriter::Write(const Screen& screen, std::string& out) {
  std::size_t start = out.size();
  rowsChanged_ = 0;
  WriteCells(screen, out);
  WriteCursor(screen, out);
  if (options_.synchronizedUpdate && std::popcount(rowsChanged_) > 1) {
    out.insert(start, kBeginFrame);
    out += kEndFrame;
  }
}

void FrameWriter::WriteCells(const Screen& screen, std::string& out) {
  if (!valid_) {
    valid_ = true;
    if (options_.backgroundErase && fits_) {
      ClearInColour(CommonestBlank(screen), out);
      for (int r = 1; r <= Screen::kRows; ++r) WriteRow(screen, r, false, out);
      return;
    }
    // Clear the whole terminal, which may be larger than the screen, in its
    // own colours; then every cell is sent.
    out += "\x1b[0m\x1b[H\x1b[2J";
    attr_ = -1;
    row_ = column_ = 1;
    for (int r = 1; r <= Screen::kRows; ++r) WriteRow(screen, r, true, out);
    return;
  }
  for (int r = 1; r <= Screen::kRows; ++r) WriteRow(screen, r, false, out);
}

void FrameWriter::ClearInColour(Attribute attr, std::string& out) {
  // The colour first: the clear fills the screen with its background.
  AppendFullSgr(out, attr);
  out += "\x1b[H\x1b[2J";
  attr_ = attr;
  row_ = column_ = 1;
  shown_.fill(Cell{' ', attr});
  rowsChanged_ = ~uint32_t(0);
}

void FrameWriter::WriteRow(const Screen& screen, int row, bool all, std::string& out) {
  const Cell* shown = &shown_[(row - 1) * Screen::kColumns];
  const Cell* wanted = &screen.cells()[(row - 1) * Screen::kColumns];
  static_assert(sizeof(Cell) == 2, "cells compare as bytes");
  if (!all && std::memcmp(wanted, shown, sizeof(Cell) * Screen::kColumns) == 0) return;
  auto same = [&](int c) { return !all && shown[c - 1] == wanted[c - 1]; };
  int c = 1;
  while (c <= Screen::kColumns) {
    if (same(c)) {
      int next = c;
      while (next <= Screen::kColumns && same(next)) ++next;
      if (next > Screen::kColumns) return;
      // A short stretch of unchanged cells right at the cursor may cost
      // less to write again than to move over.
      if (row_ == row && column_ == c) {
        int rewrite = RewriteCost(screen, row, c, next);
        if (rewrite >= 0 && rewrite < CheapestMove(row_, column_, row, next).length) {
          for (; c < next; ++c) WriteCell(row, c, wanted[c - 1], out);
        }
      }
      c = next;
      continue;
    }
    if (int after = EraseRun(screen, row, c, all, out)) {
      c = after;
      continue;
    }
    MoveTo(row, c, out);
    WriteCell(row, c, wanted[c - 1], out);
    ++c;
  }
}

int FrameWriter::EraseRun(const Screen& screen, int row, int column, bool all, std::string& out) {
  if (!options_.backgroundErase) return 0;
  const Cell blank = screen.At(row, column);
  // A blinking blank is left to be written: erased cells do not blink.
  if (blank.ch != ' ' || Blinks(blank.attr)) return 0;
  const Cell* shown = &shown_[(row - 1) * Screen::kColumns];
  const Cell* wanted = &screen.cells()[(row - 1) * Screen::kColumns];
  int end = column;
  int changed = 0;
  for (; end <= Screen::kColumns && wanted[end - 1] == blank; ++end) changed += all || shown[end - 1] != blank;
  char erase[16];
  int length = 0;
  if (end > Screen::kColumns && fits_) {
    // Erase to the end of the line: three bytes for any number of blanks.
    if (changed < 3) return 0;
    length = 3;
    std::memcpy(erase, "\x1b[K", 3);
  } else {
    // Erase characters leaves the cursor at the run's start, so a move
    // over the run usually follows: worth it for long runs only.
    if (changed < 10) return 0;
    erase[length++] = '\x1b';
    erase[length++] = '[';
    length += FormatNumber(erase + length, end - column);
    erase[length++] = 'X';
  }
  MoveTo(row, column, out);
  SetAttribute(blank.attr, out);
  out.append(erase, std::size_t(length));
  Cell* shownRow = &shown_[(row - 1) * Screen::kColumns];
  std::fill(shownRow + (column - 1), shownRow + (end - 1), blank);
  rowsChanged_ |= uint32_t(1) << (row - 1);
  return end;
}

int FrameWriter::RewriteCost(const Screen& screen, int row, int from, int to) const {
  const GlyphTable& g = Glyphs();
  int cost = 0;
  for (int c = from; c < to; ++c) {
    const Cell& cell = screen.At(row, c);
    // An unknown colour (-1) matches no cell, so it also rules out rewriting.
    if (cell.attr != attr_) return -1;
    cost += g.length[cell.ch];
  }
  return cost;
}

void FrameWriter::WriteCell(int row, int column, Cell cell, std::string& out) {
  MoveTo(row, column, out);
  SetAttribute(cell.attr, out);
  AppendGlyph(out, cell.ch);
  shown_[(row - 1) * Screen::kColumns + (column - 1)] = cell;
  rowsChanged_ |= uint32_t(1) << (row - 1);
  // With autowrap off the cursor stays on the last column; take it as
  // unknown there so that the next move is absolute.
  if (column < Screen::kColumns) {
    column_ = column + 1;
  } else {
    row_ = column_ = 0;
  }
}

void FrameWriter::MoveTo(int row, int column, std::string& out) {
  // Rows and columns start at 1, so an unknown position (0) never matches and a move is sent.
  if (row_ == row && column_ == column) return;
  Move m = CheapestMove(row_, column_, row, column);
  out.append(m.bytes, m.length);
  row_ = row;
  column_ = column;
}

void FrameWriter::SetAttribute(Attribute attr, std::string& out) {
  if (attr_ == attr) return;
  if (attr_ < 0) {
    AppendFullSgr(out, attr);
    attr_ = attr;
    return;
  }
  Attribute old = Attribute(attr_);
  char buf[24];
  int n = 0;
  auto field = [&](int value) {
    if (n == 0) {
      buf[n++] = '\x1b';
      buf[n++] = '[';
    } else {
      buf[n++] = ';';
    }
    n += FormatNumber(buf + n, value);
  };
  // Sends only what differs: 0x07 to 0x0F gives ESC [ 97 m. The three fields cover all attribute
  // bits, so unequal attributes always yield at least one field before the 'm'.
  if (Foreground(old) != Foreground(attr)) field(Foreground(attr));
  if (Background(old) != Background(attr)) field(Background(attr));
  if (Blinks(old) != Blinks(attr)) field(Blinks(attr) ? 5 : 25);
  buf[n++] = 'm';
  out.append(buf, n);
  attr_ = attr;
}

// Must run after the cells, since writing them moves the cursor. A hidden cursor is left where it
// is, which saves the move.
void FrameWriter::WriteCursor(const Screen& screen, std::string& out) {
  int style = CursorStyle(screen.cursorShape());
  if (style != cursorStyle_) {
    out += style == 2 ? "\x1b[2 q" : "\x1b[4 q";
    cursorStyle_ = style;
  }
  int visible = screen.cursorVisible() ? 1 : 0;
  if (visible) {
    int row = std::clamp(screen.cursorRow(), 1, Screen::kRows);
    int column = std::clamp(screen.cursorColumn(), 1, Screen::kColumns);
    MoveTo(row, column, out);
  }
  if (visible != cursorVisible_) {
    out += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorVisible_ = visible;
  }
}

}  // namespace tessel::console
