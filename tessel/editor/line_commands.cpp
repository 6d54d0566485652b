/*
 * Works on text the caller owns: a command changes the string or record it is given, and the
 * caller stores and redraws the result. The insertions share InsertAtCursor and the 1-based cursor
 * column in the editor state. That state also carries valueText and markedLine from one command to
 * a later one.
 */
#include "tessel/editor/line_commands.h"

#include <cstdio>

#include "tessel/editor/calculator.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"

namespace tessel::editor {
namespace {

// The text with `insert` put in before the cursor column, kept to `width`.
std::string InsertAtCursor(const std::string& text, int cursorColumn, const std::string& insert, int width) {
  // Columns below 1 count as 1, and a column past the text means its end. What is pushed beyond
  // `width` is lost: "ABCDEF", column 3, insert "12", width 6 gives "AB12CD".
  const std::size_t at = std::min(std::size_t(std::max(cursorColumn, 1) - 1), text.size());
  std::string result = text.substr(0, at) + insert + text.substr(at);
  result.resize(std::size_t(width), ' ');
  return result;
}

}  // namespace

std::string DateText(const console::Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.year % 100, date.month % 100, date.day % 100);
  return text;
}

void InsertDate(Program& program, std::string& text, int width) {
  const std::string date = DateText(program.console.Today());
  const int column = program.editor.cursorColumn;
  if (column <= 1) {
    text = date + " " + text;
    text.resize(std::size_t(width), ' ');
  } else {
    text = InsertAtCursor(text, column, " " + date + " ", width);
  }
}

void ShowLineValue(Program& program, const std::string& line) {
  EditorState& state = program.editor;
  state.valueText = LineValueText(line);
  SetColour(program, kEditColour);
  ClearMessage(program);
  PrintAt(program, kMessageRow, kMessageColumn, state.valueText);
  SetColour(program, kPanelColour);
  state.cursorColumn = 1;
}

void InsertValue(Program& program, std::string& text, int width) {
  const std::string value = AccumulateText(program.editor.valueText);
  if (value.empty()) return;
  text = InsertAtCursor(text, program.editor.cursorColumn, value, width);
}

void MarkLine(Program& program, const std::string& text) {
  program.editor.markedLine = text;
  program.editor.lineMarked = true;
  ShowMarkedLine(program);
}

void PasteMarkedLine(Program& program, std::string& text) {
  if (!program.editor.lineMarked) {
    Beep(program);
    return;
  }
  text = program.editor.markedLine;
}

void InsertBlankLine(CardRecord& record, int line, int last) {
  for (int n = last; n > line; --n) record.SetLine(n, record.Line(n - 1));
  record.SetLine(line, "");
}

void DeleteLine(CardRecord& record, int line, int last) {
  // Top down here, for the same reason; when `line` equals `last` nothing moves and the line is
  // just blanked.
  for (int n = line; n < last; ++n) record.SetLine(n, record.Line(n + 1));
  record.SetLine(last, "");
}

}  // namespace tessel::editor
