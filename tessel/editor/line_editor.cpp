/*
 * Edits one screen row as a fixed-width field, held in a local Edit and copied back to the
 * caller's text when the edit ends. LineEditor pads the text, settles the cursor column and reads
 * keys; Act changes the field, and the key loop stops when Act answers false or the column leaves
 * 1..width. Key, exit code, column and insert mode are references into the caller's LineEditState,
 * so they carry over between calls. In note mode a column past the end goes through LineEndKey,
 * which may hand a key back to be acted on here.
 */
#include "tessel/editor/line_editor.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "tessel/editor/call_outs.h"
#include "tessel/editor/line_end_key.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"

namespace tessel::editor {
namespace {

using namespace console::key;

// The characters F2-F10 and Alt+F2-Alt+F10 type, for drawing boxes on a
// card (code page 437 bytes).
struct BoxKey {
  int code;
  uint8_t character;
};
// F4 and F5 have no entry because Act uses them as commands. Act looks here before its switch, so
// a key added to this table would not reach a case of its own there.
const std::array<BoxKey, 16> kBoxKeys = {{
    {F2, 0xC9},          // ╔
    {F3, 0xCD},          // ═
    {F6, 0xBA},          // ║
    {F7, 0xC8},          // ╚
    {F8, 0xBC},          // ╝
    {F9, 0xBB},          // ╗
    {F10, 0xB1},         // ▒
    {AltF2, 0xDA},       // ┌
    {AltF2 - 1, 0xC4},   // ─  Alt+F3
    {AltF2 - 2, 0xBF},   // ┐  Alt+F4
    {AltF2 - 3, 0xB3},   // │  Alt+F5
    {AltF2 - 4, 0xC0},   // └  Alt+F6
    {AltF2 - 5, 0xD9},   // ┘  Alt+F7
    {AltF2 - 6, 0xB7},   // ╖  Alt+F8
    {AltF2 - 7, 0xD4},   // ╘  Alt+F9
    {AltF10, 0xDB},      // █
}};

// One call of the line editor: the field being edited and where it stands.
struct Edit {
  Program& program;
  int& key;
  std::string& keyText;
  int& exitCode;
  int& column;
  bool& insertMode;
  // Holds exactly `width` characters between keys: an edit that adds characters drops as many from
  // the end, and one that removes them adds blanks.
  std::string field;
  int row;
  int left;
  int width;
  bool note;
  bool textCameEmpty;
  bool exitCodeCameAsEscape;

  console::Screen& screen() { return program.screen(); }
  bool Inside() const { return column >= 1 && column <= width; }

  // The field from the cursor to its end.
  void RewriteFromCursor() {
    if (column < 1 || column > width) return;
    PrintAt(program, row, left + column - 1, std::string_view(field).substr(std::size_t(column - 1)));
  }
  void RewriteAll() { PrintAt(program, row, left, field); }

  // Besides showing the number this selects the edit colour again, which the prints without a
  // colour of their own then use.
  void ShowColumn() {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%3d", column);
    if (note) {
      PrintAt(program, 25, 78, digits, kBackgroundColour);
      SetColour(program, kNoteEditColour);
    } else {
      PrintAt(program, 8, 77, digits, kPanelColour);
      SetColour(program, kEditColour);
    }
  }

  void Type(char character) {
    screen().ShowCursor(false);
    const std::size_t at = std::size_t(column - 1);
    if (insertMode) {
      field.insert(at, 1, character);
      // The last character falls off: in a 5-wide field "abcde", X typed at column 2 gives
      // "aXbcd".
      field.pop_back();
      RewriteFromCursor();
    } else {
      field[at] = character;
      PrintAt(program, row, left + column - 1, std::string_view(&field[at], 1));
    }
    // Typing in the last column leaves width + 1 here, which Inside reports to stop the key loop.
    ++column;
  }

  void DeleteAt(std::size_t at) {
    field.erase(at, 1);
    field.push_back(' ');
  }

  // Returns false when the key ends the edit.
  bool Act();
  bool Backspace();
  bool Tab();
  bool ShiftTab();
  bool Left();
  void Right();
  bool Enter();
  void End();
  void Capture();
};

bool Edit::Backspace() {
  --column;
  if (column < 1) {
    if (note) exitCode = lineexit::Back;
    return false;
  }
  if (insertMode) {
    DeleteAt(std::size_t(column - 1));
  } else {
    field[std::size_t(column - 1)] = ' ';
  }
  RewriteFromCursor();
  return true;
}

bool Edit::Tab() {
  if (column >= width) {
    // The record and memo editors do not count Tab as an ending key, so they call again and typing
    // resumes at column 4 of the same line.
    column = 4;
    if (note) exitCode = lineexit::NextLine;
    return false;
  }
  if (insertMode) {
    const std::size_t at = std::size_t(column - 1);
    field.insert(at, 5, ' ');
    field.resize(std::size_t(width));
    RewriteFromCursor();
  } else {
    // The first step is one shorter, so the stops from column 1 are 5, 10, 15 and so on.
    column += column == 1 ? 4 : 5;
    if (column > width) column = width;
  }
  return true;
}

bool Edit::ShiftTab() {
  if (column >= 6) {
    column -= 5;
    return true;
  }
  if (note) {
    exitCode = lineexit::Back;
    return false;
  }
  column = 1;
  return true;
}

bool Edit::Left() {
  if (column > 1) {
    --column;
    return true;
  }
  column = 1;
  if (note) {
    exitCode = lineexit::Back;
  } else {
    // At the left edge Left stands in for Alt+M: it opens the memo lines from a record line and
    // ends memo editing from a memo line.
    key = AltM;
  }
  return false;
}

void Edit::Right() {
  ++column;
  // The memo field is 20 wide, so column 21 is the first one past it; the key is changed before
  // Inside stops the loop.
  if (exitCodeCameAsEscape && column == 21) key = Esc;
  if (note && column > width) exitCode = lineexit::NextLine;
}

bool Edit::Enter() {
  if (note) {
    exitCode = insertMode ? lineexit::Split : lineexit::NextLine;
  } else {
    // Zero makes the next call take its column from the screen cursor, which the callers put at
    // the start of the line.
    column = 0;
  }
  return false;
}

void Edit::End() {
  const std::size_t last = field.find_last_not_of(' ');
  // Index to column adds 1 and stepping past the character another 1: text ending at index 4 gives
  // column 6. A full field stops at its last column.
  column = last == std::string::npos ? 1 : std::min(int(last) + 2, width);
}

void Edit::Capture() {
  for (int hertz = 5000; hertz >= 1000; hertz -= 500) program.console.Tone(hertz, 0.1);
  ShowMessage(program, " F4/Record Capture ");
  CaptureFromEditor(program);
  screen().MoveCursor(row, left + column - 1);
  SetColour(program, kEditColour);
}

bool Edit::Act() {
  if (key >= 32 && key <= 254) {
    Type(keyText.empty() ? char(key) : keyText[0]);
    return true;
  }
  if (const int box = BoxCharacter(key); box >= 0) {
    Type(char(box));
    return true;
  }
  switch (key) {
    case console::key::Backspace: return Backspace();
    case console::key::Del:
      if (note && textCameEmpty) {
        exitCode = lineexit::DeleteLine;
        return false;
      }
      DeleteAt(std::size_t(column - 1));
      RewriteFromCursor();
      return true;
    case console::key::Tab: return Tab();
    case console::key::ShiftTab: return ShiftTab();
    case console::key::Home: column = 1; return true;
    case console::key::End: End(); return true;
    case console::key::Left: return Left();
    case console::key::Right: Right(); return !(note && column > width);
    case console::key::Ins:
      insertMode = !insertMode;
      SetCursorShape(program, insertMode);
      return true;
    case CtrlY:
      field.assign(std::size_t(width), ' ');
      column = 1;
      RewriteAll();
      return true;
    case AltK:
      field.replace(std::size_t(column - 1), std::string::npos, std::size_t(width - column + 1), ' ');
      RewriteFromCursor();
      return true;
    case Up: exitCode = lineexit::Up; return false;
    case Down: exitCode = lineexit::Down; return false;
    case console::key::Enter: return Enter();
    case Esc: exitCode = lineexit::Escape; return false;
    // F4 ends this call, but the record and memo editors do not list it as an ending key and start
    // the line editor again, which redraws the field.
    case F4: Capture(); return false;
    case F5:
    case AltN:
      if (note) {
        // The note editor gets Esc as the key, with NextLine rather than Escape as the exit code
        // to tell the two apart.
        key = Esc;
        keyText = std::string(1, char(Esc));
        exitCode = lineexit::NextLine;
      }
      return false;
    case F12: {
      EditorState& state = program.editor;
      // A blank store picks up the character under the cursor; later presses repeat it until
      // Alt+F12 empties the store. Picking up a blank leaves the store empty.
      if (state.charStore == ' ') state.charStore = field[std::size_t(column - 1)];
      Type(state.charStore);
      return true;
    }
    case AltF12: program.editor.charStore = ' '; return true;
    default: return false;
  }
}

}  // namespace

int BoxCharacter(int code) {
  for (const BoxKey& box : kBoxKeys)
    if (box.code == code) return box.character;
  return -1;
}

console::CursorShape InsertCursor(int bottomLine) { return {bottomLine / 2, bottomLine}; }
console::CursorShape OverwriteCursor(int bottomLine) { return {bottomLine - 1, bottomLine}; }

void SetCursorShape(Program& program, bool insertMode) {
  const int bottom = program.view.cursorBottomLine;
  const console::CursorShape shape = insertMode ? InsertCursor(bottom) : OverwriteCursor(bottom);
  program.screen().SetCursorShape(shape.start, shape.end);
}

void LineEditor(Program& program, LineEditState& state, std::string& text, std::string& carry, int left, int right) {
  int& key = state.lastKey;
  std::string& keyText = state.keyText;
  int& exitCode = state.exitCode;
  int& cursorColumn = state.cursorColumn;
  bool& insertMode = state.insertMode;
  console::Screen& screen = program.screen();
  const int width = right - left + 1;
  Edit edit{program, key,  keyText, exitCode, cursorColumn, insertMode, text, screen.cursorRow(),
            left,    width, program.editor.noteMode, text.empty(), exitCode == lineexit::Escape};
  edit.field.resize(std::size_t(width), ' ');

  if (cursorColumn == 0) cursorColumn = screen.cursorColumn() - left + 1;
  if (cursorColumn < 1) {
    cursorColumn = 1;
    Beep(program);
  } else if (cursorColumn > width) {
    cursorColumn = width;
    Beep(program);
  }
  screen.ShowCursor(false);
  edit.RewriteAll();
  SetCursorShape(program, insertMode);

  // Taken out of the state as it is read, so a waiting key acts once, ahead of the keyboard.
  std::optional<console::Key> next = std::exchange(program.editor.pendingKey, std::nullopt);
  for (;;) {
    for (;;) {
      edit.ShowColumn();
      screen.MoveCursor(edit.row, left + cursorColumn - 1);
      screen.ShowCursor(true);
      const console::Key pressed = next ? *next : program.console.GetKey();
      next.reset();
      key = pressed.code;
      keyText = pressed.text;
      if (!edit.Act() || !edit.Inside()) break;
    }
    // A column left outside the field stays where the cursor shows it, so
    // the next call brings it back into the field with the error tone.
    if (!edit.Inside()) screen.MoveCursor(edit.row, left + cursorColumn - 1);

    for (char& c : edit.field)
      if (c == '\0') c = ' ';
    text = edit.field;
    if (!edit.note) {
      // Only the shape goes back to overwrite; insertMode keeps its value for the next call.
      SetCursorShape(program, false);
      return;
    }
    if (cursorColumn <= width) return;
    if (edit.row <= 22) screen.MoveCursor(edit.row + 1, left);
    LineEndKey(program, state, text, carry);
    if (exitCode != lineexit::None) return;
    // The key after the full line types nothing: the line keeps its last
    // word, and the key does what it does with the cursor on the last
    // column.
    cursorColumn = width;
    next = console::Key{key, keyText};
  }
}

}  // namespace tessel::editor
