// Turns the Screen into the bytes a terminal needs to show it. It keeps
// what the terminal shows (the last frame sent, the terminal's cursor and
// colour) and sends only the cells that changed, choosing the cheapest
// cursor moves and colour changes. Every cell goes out as the UTF-8 form
// of its code page 437 glyph, so no control byte from the data ever
// reaches the terminal.
//
// The terminal is expected to have autowrap off (CSI ?7l), so that
// writing the last column, even of the last row, never wraps or scrolls.
//
// Blank runs may go out as erases (the whole screen cleared in the
// commonest blank colour, erase to the end of the line, erase characters)
// where the terminal erases in the current background colour; an erased
// cell then looks exactly like a blank of that colour.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "common/console/screen.h"

namespace tessel::console {

// The 16 colours, blink, cursor visibility and shape as escape sequences.
void AppendFullSgr(std::string& out, Attribute attr);
void AppendGlyph(std::string& out, uint8_t byte);
// DECSCUSR style: 2 (block) for a tall cursor, the insert shape;
// 4 (underline) for a thin one at the bottom, the overwrite shape.
int CursorStyle(CursorShape shape);

struct FrameOptions {
  // Wraps a frame that changes more than one row in CSI ?2026 h … l, so
  // that the terminal shows it at once. A change within one row cannot
  // tear and goes out without the 16 bytes of marks.
  bool synchronizedUpdate = true;
  // The terminal fills erased cells with the current background colour
  // (back colour erase), so blanks may be sent as erases.
  bool backgroundErase = false;
};

class FrameWriter {
 public:
  explicit FrameWriter(bool synchronizedUpdate = true) : options_{synchronizedUpdate, false} {}
  explicit FrameWriter(const FrameOptions& options) : options_(options) {}

  // Appends the bytes that change what the terminal shows into `screen`
  // (nothing when nothing changed).
  void Write(const Screen& screen, std::string& out);
  // The terminal's contents are unknown (first frame, after a shell
  // command, after a resize): the next Write clears it and sends all.
  void Invalidate();
  // Whether the terminal is exactly as large as the screen. Only then may
  // the whole terminal be cleared in a colour and a line erased to its end:
  // a larger terminal keeps its own colour beside and below the screen.
  void SetTerminalFitsScreen(bool exactly) { fits_ = exactly; }

 private:
  using Cells = std::array<Cell, Screen::kRows * Screen::kColumns>;

  void WriteCells(const Screen& screen, std::string& out);
  void ClearInColour(Attribute attr, std::string& out);
  // `all`: every cell of the row is sent, whatever the terminal shows.
  void WriteRow(const Screen& screen, int row, bool all, std::string& out);
  // Sends the blank run that starts at the changed cell `column` as one
  // erase where that is cheaper; returns the column after the run, or 0.
  int EraseRun(const Screen& screen, int row, int column, bool all, std::string& out);
  void WriteCell(int row, int column, Cell cell, std::string& out);
  void MoveTo(int row, int column, std::string& out);
  void SetAttribute(Attribute attr, std::string& out);
  void WriteCursor(const Screen& screen, std::string& out);
  // Bytes to rewrite the unchanged cells [from, to) of a row in place,
  // or -1 when they need a colour change.
  int RewriteCost(const Screen& screen, int row, int from, int to) const;

  FrameOptions options_;
  bool fits_ = false;
  bool valid_ = false;    // shown_ holds what the terminal shows
  Cells shown_{};
  int row_ = 0;           // the terminal's cursor; 0 when unknown
  int column_ = 0;
  int attr_ = -1;         // the terminal's colour; -1 when unknown
  int cursorVisible_ = -1;
  int cursorStyle_ = -1;
  uint32_t rowsChanged_ = 0;  // bit r - 1 for each row r this frame wrote
};

}  // namespace tessel::console
