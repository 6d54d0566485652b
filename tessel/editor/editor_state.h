// The editors' shared state: the copy buffers, the line editor's mode and
// cursor, and the flags the record view and the note window read. It lives
// for the whole run; buffers keep their contents across records and files.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "common/card.h"
#include "common/console/keys.h"

namespace tessel::editor {

// What a call of the line editor takes and gives back, besides the text:
// the mode, the cursor column, the key that ended the edit and the exit
// code (see lineexit).
struct LineEditState {
  bool insertMode = false;
  // 1-based column in the field; 0 means: take it from the screen cursor.
  int cursorColumn = 0;
  // The key that ended the last line-editor call, and its text.
  int lastKey = 0;
  std::string keyText;
  int exitCode = 0;
};

// The record, memo and note editors keep the line editor's state here
// (the LineEditState part) from one call to the next.
struct EditorState : LineEditState {
  // Lines 1-5 copied by Alt+B (Alt+O pastes them back).
  std::array<std::string, 5> recordClipboard{
      std::string(kFieldWidth, ' '), std::string(kFieldWidth, ' '), std::string(kFieldWidth, ' '),
      std::string(kFieldWidth, ' '), std::string(kFieldWidth, ' ')};
  // The line copied by Alt+L (Alt+C pastes it).
  std::string markedLine;
  // The result text of the last Alt+= (" ?" after an error).
  std::string valueText;
  // The character store of F12; a blank means "pick up the next one".
  char charStore = ' ';
  // A key already read that the line editor acts on before it waits for
  // another (the note editor hands one on after a message it held up).
  std::optional<console::Key> pendingKey;
  // The memo window is shown beside the card.
  bool memoVisible = false;
  // The key-help window is open.
  bool helpWindowOpen = false;
  // The note window runs, so the line editor works for the note editor.
  bool noteMode = false;
  // The record line being edited (1-5).
  int currentLine = 1;
  // Set once Alt+B or Alt+L filled a buffer; the about box then redraws
  // the buffer indicators over itself. Never cleared.
  bool recordBuffered = false;
  bool lineMarked = false;
};

}  // namespace tessel::editor
