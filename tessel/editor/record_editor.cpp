#include "tessel/editor/record_editor.h"

#include <string>

#include "kit/kit.h"
#include "tessel/editor/call_outs.h"
#include "tessel/editor/key_help.h"
#include "tessel/editor/line_commands.h"
#include "tessel/editor/line_editor.h"
#include "tessel/editor/memo_editor.h"
#include "tessel/editor/navigation.h"
#include "tessel/editor/record_text.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"

namespace tessel::editor {
namespace {

using namespace console::key;

constexpr int kFieldLeft = 28;
constexpr int kFieldRight = 62;
constexpr int kLastLine = 5;
constexpr int kLeave = 0;  // the dispatch's answer for Esc

int LineRow(int line) { return 7 + line; }

bool EndsLineEdit(int key) {
  switch (key) {
    case Enter: case Down: case Up: case Esc: case AltIns: case AltDel: case PgDn: case PgUp:
    case F1: case AltL: case AltC: case CtrlHome: case CtrlEnd: case AltB: case AltO:
    case AltEquals: case AltA: case AltM: case F11: case AltV: case AltD: case F5: case AltN:
    case AltComma: case AltF: case AltU:
      return true;
    default:
      return false;
  }
}

// A record the program made and nobody has typed on yet gets line 3
// cleared, on screen too, before typing starts.
void ClearShownPlaceholder(Program& program) {
  if (ClearPlaceholder(program)) PrintAt(program, LineRow(3), kFieldLeft, std::string(kFieldWidth, ' '));
}

// Alt+B: lines 1-5 (with the line being edited as it stands) into the
// record buffer.
void BufferRecord(Program& program, int line, const std::string& text) {
  EditorState& state = program.editor;
  for (int n = 1; n <= kLastLine; ++n)
    state.recordClipboard[std::size_t(n - 1)] = n == line ? text : std::string(program.table.editRecord.Line(n));
  state.recordBuffered = true;
  ShowRecordBuffer(program);
}

// Alt+O: the buffered texts become lines 1-5. Each goes on screen only as
// long as it is, so a row keeps its old tail until the next redraw.
void OutputBuffer(Program& program) {
  SetColour(program, kPanelColour);
  for (int n = 1; n <= kLastLine; ++n) {
    const std::string& buffered = program.editor.recordClipboard[std::size_t(n - 1)];
    program.table.editRecord.SetLine(n, buffered);
    PrintAt(program, LineRow(n), kFieldLeft, buffered);
  }
}

void UndoRecord(Program& program) {
  SetColour(program, kPanelColour);
  store::RecordTable& table = program.table;
  for (int n = 1; n <= kLastLine; ++n) table.editRecord.SetLine(n, table.undoRecord.Line(n));
  ShowRecord(program);
}

void EditMemo(Program& program) {
  EditorState& state = program.editor;
  state.cursorColumn = 1;
  RemoveKeyHelp(program);
  if (!state.memoVisible) DrawMemoWindow(program);
  MemoEditor(program, true, state.currentLine);
}

// Edits line `line` until a key the record editor acts on, and acts on
// the ones that change the text; true when editing restarts at line 1.
bool EditLine(Program& program, int line, std::string& text) {
  EditorState& state = program.editor;
  std::string carry;
  do {
    LineEditor(program, state, text, carry, kFieldLeft, kFieldRight);
  } while (!EndsLineEdit(state.lastKey));
  switch (state.lastKey) {
    case AltA: InsertValue(program, text, int(kFieldWidth)); break;
    case AltD: InsertDate(program, text, int(kFieldWidth)); break;
    case AltL: MarkLine(program, text); break;
    case AltC: PasteMarkedLine(program, text); break;
    case AltB: BufferRecord(program, line, text); break;
    case AltO: OutputBuffer(program); return true;
    case AltU: UndoRecord(program); return true;
    case AltM:
    case F11: EditMemo(program); break;
    default: break;
  }
  return false;
}

void NoteWindow(Program& program) {
  EditorState& state = program.editor;
  state.noteMode = true;
  RunNoteWindow(program);
  state.cursorColumn = 1;
  state.noteMode = false;
}

// Alt+Ins and Alt+Del on line `line`; on line 5 both blank it.
void InsertOrDeleteLine(Program& program, int line, bool insert) {
  CardRecord& record = program.table.editRecord;
  if (insert && line < kLastLine) {
    InsertBlankLine(record, line, kLastLine);
  } else {
    DeleteLine(record, line, kLastLine);
    program.editor.cursorColumn = 1;
  }
  SetColour(program, kPanelColour);
  ShowRecord(program);
}

// Past line 5: Enter and Down go on to the next record, other keys stay on
// this one; either way editing goes on at line 1.
int PastLastLine(Program& program, int key) {
  if (key == Enter || key == Down || key == AltEquals) NextRecord(program);
  if (key != AltEquals) ClearShownPlaceholder(program);
  return 1;
}

// What follows line `line` after the key that ended it: the next line, or
// kLeave.
int Dispatch(Program& program, int line, const std::string& text) {
  const int key = program.editor.lastKey;
  switch (key) {
    case AltV: ToggleMemoView(program); return line;
    case AltA:
    case AltL:
    case AltC: return line;
    case F1: ToggleKeyHelp(program); return line;
    case F5:
    case AltN: NoteWindow(program); return line;
    case AltComma: SwapMemosFromEditor(program); return line;
    case AltF: WriteRecordText(program); return line;
    case Up:
      if (line > 1) return line - 1;
      if (program.table.currentRecord > 1) {
        PreviousRecord(program);
        return kLastLine;
      }
      Beep(program);
      return 1;
    case Esc: return kLeave;
    case AltIns: InsertOrDeleteLine(program, line, true); return line;
    case AltDel: InsertOrDeleteLine(program, line, false); return line;
    case PgUp: PreviousRecord(program); return line;
    case PgDn: NextRecord(program); return line;
    case CtrlHome: FirstRecord(program); return 1;
    case CtrlEnd: LastRecord(program); return 1;
    case AltEquals: ShowLineValue(program, text); break;
    default: break;
  }
  return line < kLastLine ? line + 1 : PastLastLine(program, key);
}

}  // namespace

void RecordEditor(Program& program) {
  EditorState& state = program.editor;
  CardRecord& record = program.table.editRecord;
  kit::HideMouse(program.kit);
  SetColour(program, kPanelColour);
  ClearShownPlaceholder(program);
  int line = 1;
  while (line != kLeave) {
    state.currentLine = line;
    std::string text(record.Line(line));
    SetColour(program, kEditColour);
    program.screen().MoveCursor(LineRow(line), kFieldLeft);
    program.screen().ShowCursor(false);
    const bool restart = EditLine(program, line, text);
    SetColour(program, kPanelColour);
    if (restart) {
      state.cursorColumn = 1;
      line = 1;
      continue;
    }
    record.SetLine(line, text);
    PrintAt(program, LineRow(line), kFieldLeft, record.Line(line));
    line = Dispatch(program, line, text);
  }
  RemoveKeyHelp(program);
  PrintAt(program, 14, 74, "EDIT");
  store::StoreEditBuffer(program.table);
}

}  // namespace tessel::editor
