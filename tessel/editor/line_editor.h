// The one-line editor shared by the record, memo and note editors. It edits
// a text in a field of one screen row (the row where the cursor stands) and
// returns with the key that ended the edit.
#pragma once
#include <string>

#include "common/console/screen.h"
#include "tessel/editor/editor_state.h"

namespace tessel {
struct Program;
}

namespace tessel::editor {

// exitCode values the editors read after a call.
namespace lineexit {
constexpr int None = 0;
constexpr int Back = 1;        // note editing: Backspace/Left at column 1, Shift+Tab
constexpr int NextLine = 2;    // note editing: Tab at the end, Right past it, Enter (overwrite), F5
constexpr int Down = 3;
constexpr int Up = 4;
constexpr int Wrap = 6;        // note editing: a word carried to the next line
constexpr int Split = 7;       // note editing: Enter in insert mode
constexpr int MoveOn = 8;      // note editing: a key after typing past the end
constexpr int DeleteLine = 9;  // note editing: Del on a line that came in empty
constexpr int Escape = 10;     // Esc; set before a call, Right past column 20 ends as Esc
}  // namespace lineexit

// The character F2-F10 or Alt+F2-Alt+F10 types (a code page 437 byte),
// or -1 for any other key.
int BoxCharacter(int code);

// The cursor's scan lines: the insert shape covers the lower half of the
// cell, the overwrite shape its two bottom lines. `bottomLine` is
// cursorBottomLine.
console::CursorShape InsertCursor(int bottomLine);
console::CursorShape OverwriteCursor(int bottomLine);
// The shape for the mode, set on the screen.
void SetCursorShape(Program& program, bool insertMode);

// Edits `text` in the field from column `left` to column `right` of the
// cursor's row, in the colour the caller selected. `state.lastKey` and
// `keyText` come back as the key that ended the edit, `exitCode` as what
// the editors do next; `cursorColumn` is 1-based in the field (0: take it
// from the screen cursor). With noteMode set the line editor works for
// the note editor; `carry` is the word carried by the note editor's wrap
// step.
void LineEditor(Program& program, LineEditState& state, std::string& text, std::string& carry, int left, int right);

}  // namespace tessel::editor
