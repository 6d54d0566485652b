#include "tessel/notes/line_end_key.h"

#include "common/console/keys.h"
#include "tessel/editor/line_editor.h"
#include "tessel/program.h"

namespace tessel::notes {
namespace {

using namespace console::key;

// A word longer than this is not carried to the next line.
constexpr std::size_t kLongestWrappedWord = 30;

// The character the pending key types in the field: its text, a
// box-drawing character, or the F12 store; -1 for keys that type nothing
// (cursor and function keys, Alt commands, Esc, control characters).
int TypedCharacter(const Program& program, int key, const std::string& keyText) {
  if (key >= 32 && key <= 254) return static_cast<unsigned char>(keyText.empty() ? char(key) : keyText[0]);
  if (const int box = editor::BoxCharacter(key); box >= 0) return box;
  if (key == F12) return static_cast<unsigned char>(program.editor.charStore);
  return -1;
}

}  // namespace

void LineEndKey(Program& program, int& key, std::string& keyText, const std::string& text, int& exitCode,
                std::string& carry, bool& insertMode, int bottomLine) {
  if (key == ' ' || key == Right) {
    exitCode = 2;
    return;
  }
  const console::Key pending = program.console.GetKey();
  key = pending.code;
  keyText = pending.text;
  exitCode = 6;
  if (key == Enter || key == Tab) exitCode = 2;
  if (key == Backspace || key == Left) exitCode = 1;
  if (key == Del || key == Right || key == ' ') {
    exitCode = 8;
    return;
  }
  if (key == Ins) {
    insertMode = !insertMode;
    program.screen().SetCursorShape(insertMode ? bottomLine / 2 : bottomLine - 1, bottomLine);
    exitCode = 8;
    return;
  }
  const int typed = TypedCharacter(program, key, keyText);
  // A key that types nothing leaves the word on its full line: the line
  // editor then acts on it as on any key pressed in the last column (Esc
  // opens the Note Menu, Up goes up, Alt+L marks the line, F5 leaves).
  if (exitCode == 6 && typed < 0) {
    exitCode = 0;
    return;
  }
  const std::size_t blank = text.find_last_of(' ');
  const std::string lastWord = blank == std::string::npos ? text : text.substr(blank + 1);
  if (lastWord.size() > kLongestWrappedWord) {
    exitCode = 2;
    return;
  }
  carry = lastWord;
  carry += typed >= 0 ? char(typed) : ' ';
}

}  // namespace tessel::notes
