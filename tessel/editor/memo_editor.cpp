#include "tessel/editor/memo_editor.h"

#include <algorithm>
#include <string>

#include "tessel/editor/key_help.h"
#include "tessel/editor/line_commands.h"
#include "tessel/editor/line_editor.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"

namespace tessel::editor {
namespace {

using namespace console::key;

constexpr int kMemoLeft = 3;
constexpr int kMemoRight = 22;
constexpr int kFirstMemo = 6;  // record line of memo line 1
constexpr int kLastMemo = 9;

int MemoRow(int memo) { return 8 + memo; }

bool EndsMemoEdit(int key) {
  switch (key) {
    case Enter: case Down: case Up: case Esc: case AltIns: case AltDel: case PgDn: case PgUp:
    case AltL: case AltC: case AltB: case AltO: case AltA: case AltM: case F11: case AltD:
    case F5: case AltN: case AltU:
      return true;
    default:
      return false;
  }
}

// Alt+B: the memo lines (with the one being edited as it stands) into the
// first four buffer texts, blanks into the fifth.
void BufferMemo(Program& program, int memo, const std::string& text) {
  EditorState& state = program.editor;
  const CardRecord& record = program.table.editRecord;
  // The record still holds the old version of line `memo`, since the text is stored only after
  // EditMemoLine returns.
  for (int m = 1; m <= 4; ++m)
    state.recordClipboard[std::size_t(m - 1)] = m == memo ? text : std::string(record.Line(kFirstMemo + m - 1));
  state.recordClipboard[4] = std::string(kMemoWidth, ' ');
  state.recordBuffered = true;
  ShowRecordBuffer(program);
}

// Edits memo line `memo` until a key the memo editor acts on; true when
// the key restarts editing at memo line 1 (Alt+O, Alt+U).
bool EditMemoLine(Program& program, int memo, std::string& text) {
  EditorState& state = program.editor;
  CardRecord& record = program.table.editRecord;
  std::string carry;
  do {
    // Set again for each call, since the line editor may replace it and looks at it on entry.
    state.exitCode = lineexit::Escape;  // Right past the last column ends memo editing
    LineEditor(program, state, text, carry, kMemoLeft, kMemoRight);
  } while (!EndsMemoEdit(state.lastKey));
  switch (state.lastKey) {
    case AltA: InsertValue(program, text, int(kMemoWidth)); break;
    case AltD: InsertDate(program, text, int(kMemoWidth)); break;
    case AltL: MarkLine(program, text); break;
    case AltC: PasteMarkedLine(program, text); break;
    case AltB: BufferMemo(program, memo, text); break;
    case AltO:
      // The lines go straight into the record; returning true keeps the caller from storing `text`
      // over one of them.
      for (int m = 1; m <= 4; ++m) record.SetLine(kFirstMemo + m - 1, state.recordClipboard[std::size_t(m - 1)]);
      ShowMemoLines(program);
      return true;
    case AltU:
      for (int line = kFirstMemo; line <= kLastMemo; ++line) record.SetLine(line, program.table.undoRecord.Line(line));
      ShowMemoLines(program);
      return true;
    default: break;
  }
  return false;
}

void ShowEditorKeys(Program& program) {
  PrintAt(program, 14, 74, "MENU ", kPanelColour);
  PrintAt(program, 15, 69, "[F5]\xF9NOTE");
}

}  // namespace

void MemoEditor(Program& program, bool edit, int startLine) {
  EditorState& state = program.editor;
  CardRecord& record = program.table.editRecord;
  RemoveKeyHelp(program);
  ShowMemoLines(program);
  if (!edit) {
    state.cursorColumn = 1;
    return;
  }
  PrintAt(program, 14, 74, "EDIT");
  const int start = std::max(1, startLine - 1);
  int memo = start;
  for (;;) {
    std::string text(record.Line(kFirstMemo + memo - 1));
    SetColour(program, kEditColour);
    program.screen().MoveCursor(MemoRow(memo), kMemoLeft);
    program.screen().ShowCursor(false);
    if (EditMemoLine(program, memo, text)) {
      SetColour(program, kPanelColour);
      state.cursorColumn = 1;
      memo = 1;
      continue;
    }
    record.SetLine(kFirstMemo + memo - 1, text);
    PrintAt(program, MemoRow(memo), kMemoLeft, record.Line(kFirstMemo + memo - 1), kPanelColour);
    switch (state.lastKey) {
      case Up: memo = std::max(1, memo - 1); break;
      case AltIns:
      case AltDel:
        if (state.lastKey == AltIns) {
          InsertBlankLine(record, kFirstMemo + memo - 1, kLastMemo);
        } else {
          DeleteLine(record, kFirstMemo + memo - 1, kLastMemo);
        }
        ShowMemoLines(program);
        if (state.lastKey == AltDel || memo == 4) state.cursorColumn = 1;
        break;
      case AltL:
      case AltC: break;
      case Esc:
      case AltM:
      case F11:
        // The record editor's Dispatch reads lastKey next and stays on its line for Alt+C; Esc
        // left in place would end record editing too.
        state.lastKey = AltC;
        if (!state.memoVisible) HideMemoWindow(program);
        ShowEditorKeys(program);
        state.cursorColumn = 1;
        return;
      case PgUp:
      case PgDn:
      case F5:
      case AltN:
        // The key stays in lastKey for the record editor to carry out, and the window stays open.
        state.memoVisible = true;
        ShowEditorKeys(program);
        return;
      // After memo 4 it wraps to the line where editing began: with a start of 2 the order is 2,
      // 3, 4, 2.
      default: memo = memo == 4 ? start : memo + 1; break;
    }
  }
}

void ToggleMemoView(Program& program) {
  EditorState& state = program.editor;
  state.memoVisible = !state.memoVisible;
  RemoveKeyHelp(program);
  if (state.memoVisible) {
    DrawMemoWindow(program);
    MemoEditor(program, false, 0);
  } else {
    HideMemoWindow(program);
  }
}

}  // namespace tessel::editor
