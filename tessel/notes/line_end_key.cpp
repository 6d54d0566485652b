#include "tessel/notes/line_end_key.h"

#include "common/console/keys.h"
#include "tessel/program.h"

namespace tessel::notes {
namespace {

using namespace console::key;

// A word longer than this is not carried to the next line.
constexpr std::size_t kLongestWrappedWord = 30;

bool Printable(int key) { return key >= 32 && key <= 254; }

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
  // Esc keeps its meaning: the note menu, without a wrap.
  if (key == Esc) {
    exitCode = 10;
    return;
  }
  const std::size_t blank = text.find_last_of(' ');
  const std::string lastWord = blank == std::string::npos ? text : text.substr(blank + 1);
  if (lastWord.size() > kLongestWrappedWord) {
    exitCode = 2;
    return;
  }
  // A key without a character (a cursor or function key) still wraps the
  // word, with a blank after it; the note editor then acts on the key.
  carry = lastWord;
  carry += Printable(key) && !keyText.empty() ? keyText[0] : ' ';
}

}  // namespace tessel::notes
