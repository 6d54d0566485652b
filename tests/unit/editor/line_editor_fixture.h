// A fresh program for driving the line editor directly: a field on one
// row, scripted keys, and a console that notes the cursor at each key wait.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/console/headless.h"
#include "support/test_support.h"
#include "tessel/editor/line_editor.h"
#include "tessel/program.h"

namespace tessel::testing {

using namespace console::key;

// Left and right columns of a record line and of a memo line.
constexpr int kRecordLeft = 28, kRecordRight = 62, kRecordRow = 8;
constexpr int kMemoLeft = 3, kMemoRight = 22, kMemoRow = 9;
// Ends every script: a key without an action, which ends the edit as it is.
constexpr int kStop = F1;

inline std::string Trimmed(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

struct Outcome {
  std::string text;
  int column;
  int exitCode;
  int key;

  // One call of the line editor on this text, column, exit code and key,
  // in the program's insert mode; the outcome and the mode come back.
  void Edit(Program& program, std::string& carry, int left, int right) {
    editor::LineEditState state{program.editor.insertMode, column, key, "", exitCode};
    editor::LineEditor(program, state, text, carry, left, right);
    program.editor.insertMode = state.insertMode;
    column = state.cursorColumn;
    key = state.lastKey;
    exitCode = state.exitCode;
  }
};

// Notes how the cursor looked each time a key was waited for.
struct ProbeConsole : console::HeadlessConsole {
  struct Wait {
    console::CursorShape shape;
    bool visible;
    int row, column;
  };
  console::Key GetKey() override {
    waits.push_back({screen().cursorShape(), screen().cursorVisible(), screen().cursorRow(), screen().cursorColumn()});
    return HeadlessConsole::GetKey();
  }
  std::vector<Wait> waits;
};

class LineEditorTest : public ::testing::Test {
 protected:
  // Runs the line editor on `text` at `column`, typing `keys` and then
  // kStop. The cursor starts at the field's first column unless `cursorAt`
  // says otherwise.
  Outcome Edit(const std::string& text, int column, bool insert, const std::vector<int>& keys, int exitIn = 0,
               bool memo = false, int cursorAt = 0) {
    const int left = memo ? kMemoLeft : kRecordLeft;
    const int right = memo ? kMemoRight : kRecordRight;
    const int row = memo ? kMemoRow : kRecordRow;
    return EditField(text, column, insert, keys, exitIn, left, right, row, cursorAt);
  }
  Outcome EditField(const std::string& text, int column, bool insert, const std::vector<int>& keys, int exitIn,
                    int left, int right, int row, int cursorAt = 0) {
    console.screen().MoveCursor(row, cursorAt ? cursorAt : left);
    for (int code : keys) console.Push(console::Key::Code(code));
    console.Push(console::Key::Code(kStop));
    program.editor.insertMode = insert;
    Outcome out{text, column, exitIn, 0};
    carry.clear();
    out.Edit(program, carry, left, right);
    EXPECT_EQ(out.text.size(), std::size_t(right - left + 1));
    out.text = Trimmed(out.text);
    return out;
  }

  std::string carry;  // the note wrap's word, after a note-mode edit
  ScratchDir scratch;  // F4 writes the capture file into the current directory
  ProbeConsole console;
  Program program{console};
};

}  // namespace tessel::testing
