#include "tessel/editor/line_end_key.h"

#include "common/console/keys.h"
#include "tessel/editor/line_editor.h"
#include "tessel/program.h"

namespace tessel::editor {
namespace {

using namespace console::key;

// A word longer than this is not carried to the next line.
constexpr std::size_t kLongestWrappedWord = 30;

// The character the pending key types in the field: its text, a
// box-drawing character, or the F12 store; -1 for keys that type nothing
// (cursor and function keys, Alt commands, Esc, control characters).
int TypedCharacter(const Program& program, int key, const std::string& keyText) {
  if (key >= 32 && key <= 254) return static_cast<unsigned char>(keyText.empty() ? char(key) : keyText[0]);
  if (const int box = BoxCharacter(key); box >= 0) return box;
  if (key == F12) return static_cast<unsigned char>(program.editor.charStore);
  return -1;
}

}  // namespace

void LineEndKey(Program& program, LineEditState& state, const std::string& text, std::string& carry) {
  int& key = state.lastKey;
  if (key == ' ' || key == Right) {
    state.exitCode = lineexit::NextLine;
    return;
  }
  const console::Key pending = program.console.GetKey();
  key = pending.code;
  state.keyText = pending.text;
  state.exitCode = lineexit::Wrap;
  if (key == Enter || key == Tab) state.exitCode = lineexit::NextLine;
  if (key == Backspace || key == Left) state.exitCode = lineexit::Back;
  if (key == Del || key == Right || key == ' ') {
    state.exitCode = lineexit::MoveOn;
    return;
  }
  if (key == Ins) {
    state.insertMode = !state.insertMode;
    SetCursorShape(program, state.insertMode);
    state.exitCode = lineexit::MoveOn;
    return;
  }
  const int typed = TypedCharacter(program, key, state.keyText);
  // A key that types nothing leaves the word on its full line: the line
  // editor then acts on it as on any key pressed in the last column (Esc
  // opens the Note Menu, Up goes up, Alt+L marks the line, F5 leaves).
  if (state.exitCode == lineexit::Wrap && typed < 0) {
    state.exitCode = lineexit::None;
    return;
  }
  const std::size_t blank = text.find_last_of(' ');
  const std::string lastWord = blank == std::string::npos ? text : text.substr(blank + 1);
  if (lastWord.size() > kLongestWrappedWord) {
    state.exitCode = lineexit::NextLine;
    return;
  }
  carry = lastWord;
  carry += typed >= 0 ? char(typed) : ' ';
}

}  // namespace tessel::editor
