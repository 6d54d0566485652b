/*
 * Draws text, the bevelled panel and the message slot on the program's screen. The current colour
 * is state these calls share: the plain PrintAt writes in it, and the coloured PrintAt leaves its
 * own colour behind. BevelBox and ShowMessage end in the panel colour, so later plain text matches
 * the panel.
 */
#include "tessel/editor/screen_primitives.h"

#include <string>

#include "common/cp437.h"
#include "tessel/program.h"

namespace tessel::editor {

void SetColour(Program& program, Attribute colour) { program.screen().SetColour(colour); }

void PrintAt(Program& program, int row, int column, std::string_view text) {
  program.screen().PrintAt(row, column, text);
}

void PrintAt(Program& program, int row, int column, std::string_view text, Attribute colour) {
  SetColour(program, colour);
  PrintAt(program, row, column, text);
}

// Height and width count only the interior, and the frame adds one cell on each side: top 8, left
// 2, height 4, width 20 covers rows 8 to 13 and columns 2 to 23.
void BevelBox(Program& program, int top, int left, int height, int width) {
  console::Screen& screen = program.screen();
  screen.ShowCursor(false);
  const std::string across(std::size_t(width), '\xC4');  // ─
  const std::string doubleAcross(std::size_t(width), '\xCD');  // ═
  const std::string blanks(std::size_t(width), ' ');
  screen.Put(top, left, "\xDA" + across, kLabelColour);  // ┌─
  screen.PutChar(top, left + width + 1, 0xB7, kPanelColour);  // ╖
  for (int row = top + 1; row <= top + height; ++row) {
    screen.PutChar(row, left, 0xB3, kLabelColour);  // │
    screen.Put(row, left + 1, blanks + "\xBA", kPanelColour);  // ║
  }
  screen.PutChar(top + height + 1, left, 0xD4, kLabelColour);  // ╘
  screen.Put(top + height + 1, left + 1, doubleAcross + "\xBC", kPanelColour);  // ═╝
  SetColour(program, kPanelColour);
}

void ShowMessage(Program& program, std::string_view text) {
  PrintAt(program, kMessageRow, kMessageColumn, text, kLabelColour);
  SetColour(program, kPanelColour);
}

void ClearMessage(Program& program) {
  PrintAt(program, kMessageRow, kMessageColumn, std::string(kMessageWidth, ' '));
}

void ReportProblem(Program& program, std::string_view text) {
  // ClearMessage writes in the current colour, so the panel colour must be set before it. Clearing
  // keeps the tail of a longer old message from standing behind a shorter one.
  SetColour(program, kPanelColour);
  ClearMessage(program);
  ShowMessage(program, text.substr(0, kMessageWidth));
  Beep(program);
}

bool ReportFileStatus(Program& program, const dosfile::FileStatus& status) {
  if (status.ok()) return true;
  ReportProblem(program, status.summary.empty() ? std::string("File error") : status.summary);
  return false;
}

void Beep(Program& program) { console::Beep(program.console); }

}  // namespace tessel::editor
