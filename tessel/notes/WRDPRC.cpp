/*
 * Runs one editing session over a page of note lines that belong to the caller and are changed in
 * place. Each turn of the loop in Run passes the current line to the line editor, which leaves a
 * key and an exit code in the shared editor state. ActOnKey handles the key first and may replace
 * the exit code; ActOnExitCode then moves the cursor, reshapes the lines or opens the menu. The
 * loop ends when the last key is still Esc after both steps.
 */
#include "tessel/notes/WRDPRC.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "kit/kit.h"
#include "tessel/editor/calculator.h"
#include "tessel/editor/line_commands.h"
#include "tessel/editor/line_editor.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/notes/note_menu.h"
#include "tessel/notes/note_text.h"
#include "tessel/notes/note_window.h"
#include "tessel/program.h"

namespace tessel::notes {
namespace {

using namespace console::key;
using editor::kBackgroundColour;
using editor::kNoteEditColour;
namespace lineexit = editor::lineexit;

constexpr int kFirstRow = 3;
constexpr int kLastRow = 23;
constexpr int kLeft = 3;
constexpr int kRight = 77;
constexpr int kWidth = 75;
constexpr int kStatusRow = 25;
constexpr int kLastLine = kNoteLineCount;

// One run of the note editor.
class NoteSession {
 public:
  NoteSession(Program& program, NoteLines& lines, bool& abandon, dosfile::FileOps& ops)
      : program_(program), lines_(lines), abandon_(abandon), ops_(ops), state_(program.editor) {}

  void Run(std::string_view title, std::string_view message);

 private:
  // Lines count from 1, and the number is used directly as the index. InsertLine and SplitLine
  // also write index kLastLine + 1, so that slot must exist.
  std::string& Line(int line) { return lines_[std::size_t(line)]; }
  int CurrentLine() const { return row_ - 2; }
  std::string& Current() { return Line(CurrentLine()); }

  // The status row has its own colour, so the note colour is set again for whatever is written
  // next.
  void Status(int column, std::string_view text) {
    editor::PrintAt(program_, kStatusRow, column, text, kBackgroundColour);
    editor::SetColour(program_, kNoteEditColour);
  }
  void ShowLineNumber() {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%2d", CurrentLine());
    Status(76, digits);
  }
  // Line `line` on its row, padded to the full width so that nothing of
  // an older text stays behind.
  void WriteLine(int line) {
    std::string text = Line(line).substr(0, kWidth);
    text.resize(kWidth, ' ');
    editor::PrintAt(program_, line + 2, kLeft, text, kNoteEditColour);
  }
  void WriteLinesFrom(int line) {
    for (int i = line; i <= kLastLine; ++i) WriteLine(i);
  }
  void ShowNote();
  void HoldMessage(std::string_view text);
  void TakeHeldMessage();

  void ActOnKey();
  void ActOnExitCode();
  void LineValue();
  void InsertValue();
  void PasteNote();
  void InsertLine();
  void DeleteLine();
  void SplitLine();
  void GoBack();
  void Wrap();
  void RunMenu();

  Program& program_;
  NoteLines& lines_;
  bool& abandon_;
  dosfile::FileOps& ops_;
  editor::EditorState& state_;
  int row_ = kFirstRow;
  // Set by Alt+L for Alt+C. It lasts for this session only, unlike the note clipboard, which is
  // kept in the program.
  std::string markedLine_;
  // Empty until the first Alt+=, then the value as text, or "?" after a failed calculation.
  std::string noteValue_;
  std::string carry_;
  // A message stands over line 21 in the message slot until the next key.
  bool messageHeld_ = false;
};

void NoteSession::ShowNote() {
  // Both digits: a one-digit write would leave "11" reading as line 11.
  Status(76, " 1");
  state_.cursorColumn = 1;
  row_ = kFirstRow;
  WriteLinesFrom(1);
}

void NoteSession::HoldMessage(std::string_view text) {
  editor::ReportProblem(program_, text);
  editor::SetColour(program_, kNoteEditColour);
  messageHeld_ = true;
}

// The key after a held message puts line 21 back and then goes to the
// line editor as if it had been pressed there.
void NoteSession::TakeHeldMessage() {
  if (!messageHeld_) return;
  console::Screen& screen = program_.screen();
  screen.MoveCursor(row_, kLeft + std::max(state_.cursorColumn, 1) - 1);
  screen.ShowCursor(true);
  state_.pendingKey = program_.console.GetKey();
  WriteLine(kLastLine);
  messageHeld_ = false;
}

void NoteSession::LineValue() {
  std::string expression = editor::PrepareExpression(Current());
  int error = editor::kCalcOk;
  editor::CalcValue value;
  editor::Calculate(expression, error, value);
  if (error == editor::kCalcOk) {
    noteValue_ = editor::DecimalText(value);
    Status(23, "<=>");
  } else {
    noteValue_ = "?";
    Status(23, "<?>");
  }
}

// Alt+A: the value without the blank of a non-negative number; a negative
// value keeps its sign, and the "?" of a failed Alt+= inserts nothing.
void NoteSession::InsertValue() {
  if (noteValue_.empty() || noteValue_ == "?") return;
  const std::string value = noteValue_[0] == ' ' ? noteValue_.substr(1) : noteValue_;
  std::string& line = Current();
  // The column counts from 1 and may be 0 or past the text, so it is clamped at both ends. Column
  // 5 inserts after the fourth character.
  const std::size_t at = std::min(std::size_t(std::max(state_.cursorColumn, 1) - 1), line.size());
  line = line.substr(0, at) + value + line.substr(at);
}

void NoteSession::PasteNote() {
  const NoteText& clipboard = program_.notes.noteClipboard;
  // The clipboard counts from 0 and the note from 1. A first clipboard line of one character or
  // less counts as nothing copied, and the page is then filled with blanks.
  const bool copied = clipboard[0].size() > 1;
  for (int i = 1; i <= kLastLine; ++i)
    Line(i) = copied ? clipboard[std::size_t(i - 1)] : std::string(kWidth, ' ');
  WriteLinesFrom(1);
}

void NoteSession::InsertLine() {
  for (int i = kLastLine + 1; i > CurrentLine(); --i) Line(i) = Line(i - 1);
  Current().assign(kWidth, ' ');
  WriteLinesFrom(CurrentLine());
}

void NoteSession::DeleteLine() {
  // Runs downward, the opposite of InsertLine, because here each line takes the text of the one
  // below it.
  for (int i = CurrentLine(); i < kLastLine; ++i) Line(i) = Line(i + 1);
  Line(kLastLine).assign(kWidth, ' ');
  WriteLinesFrom(CurrentLine());
}

void NoteSession::SplitLine() {
  if (row_ >= kLastRow) return;
  const int line = CurrentLine();
  // Stops at line + 2, because line + 1 receives the tail of the split line. With the cursor at
  // column 11, ten characters stay and the rest goes down.
  for (int i = kLastLine + 1; i > line + 1; --i) Line(i) = Line(i - 1);
  const std::size_t at = std::min(std::size_t(std::max(state_.cursorColumn, 1) - 1), Current().size());
  Line(line + 1) = Current().substr(at);
  Current().resize(at);
  WriteLinesFrom(line);
  ++row_;
  ShowLineNumber();
  state_.cursorColumn = 1;
}

// Backspace or Left at column 1, Shift+Tab near the start, or Backspace
// and Left right after typing past the end.
void NoteSession::GoBack() {
  int& column = state_.cursorColumn;
  if (row_ == kFirstRow && column < kWidth + 1) {
    if (column > 1) column = 1;
    return;
  }
  if (column <= 1) --row_;
  ShowLineNumber();
  column = kWidth;
  // Current is read after the row may have changed, so Backspace at column 1 shortens the line
  // above. A full line of 75 characters drops its last one.
  if (state_.lastKey == Backspace && Current().size() > std::size_t(kWidth - 1)) Current().resize(kWidth - 1);
}

// The last word of the full line goes down to the start of the next line,
// with the character typed after it; the next line loses as much at its
// end.
void NoteSession::Wrap() {
  state_.cursorColumn = int(carry_.size()) + 1;
  if (row_ == kLastRow) {
    editor::Beep(program_);
    return;
  }
  // The carry is the word plus one character. For a five-letter word it holds six: the line is cut
  // to 70, columns 73 to 77 are blanked, the next line keeps 69 of its own characters, and the
  // cursor goes to column 7.
  const int word = int(carry_.size()) - 1;
  Current().resize(std::size_t(kWidth - word));
  editor::PrintAt(program_, row_, 78 - word, std::string(std::size_t(word), ' '), kNoteEditColour);
  std::string& next = Line(CurrentLine() + 1);
  next = carry_ + next.substr(0, std::size_t(kWidth - (word + 1)));
  ++row_;
  ShowLineNumber();
}

void NoteSession::RunMenu() {
  ImportResult import;
  NoteMenu(program_, state_.lastKey, abandon_, lines_, import, ops_);
  // Run's loop ends on the same test, so the note need not be redrawn.
  if (state_.lastKey == Esc) return;
  // The picker's message stays in view over the redrawn note.
  std::array<console::Cell, editor::kMessageWidth> slot{};
  for (int i = 0; i < editor::kMessageWidth; ++i)
    slot[std::size_t(i)] = program_.screen().At(editor::kMessageRow, editor::kMessageColumn + i);
  ShowNote();
  if (import.outcome == ImportOutcome::NoFiles) {
    for (int i = 0; i < editor::kMessageWidth; ++i)
      program_.screen().At(editor::kMessageRow, editor::kMessageColumn + i) = slot[std::size_t(i)];
    messageHeld_ = true;
  } else if (import.outcome == ImportOutcome::Failed) {
    HoldMessage(import.status.summary);
  }
}

void NoteSession::ActOnKey() {
  int& exitCode = state_.exitCode;
  switch (state_.lastKey) {
    case AltEquals: LineValue(); break;
    case AltA: InsertValue(); break;
    case AltB:
      program_.notes.noteClipboard = StoredLines(lines_);
      Status(24, "\xE4");  // Σ
      break;
    case AltO: PasteNote(); break;
    case AltL:
      markedLine_ = Current();
      Status(25, "\xF7L");  // ≈L
      break;
    case AltC:
      // A marked line of one character or less counts as no mark and gives the error tone.
      if (markedLine_.size() > 1) {
        Current() = markedLine_;
      } else {
        editor::Beep(program_);
      }
      break;
    case AltD: editor::InsertDate(program_, Current(), kWidth); break;
    case AltIns: InsertLine(); break;
    // Only the exit code is set here; ActOnExitCode does the deleting in the same turn, as it does
    // the moves for Up and Down.
    case AltDel: exitCode = lineexit::DeleteLine; break;
    case AltF:
      if (const dosfile::FileStatus status = WriteNoteText(program_, lines_, ops_)) {
        Status(19, "\xAE" "FILE\xAF");  // «FILE»
      } else {
        HoldMessage(status.summary);
      }
      break;
    case Up: exitCode = lineexit::Up; break;
    case Down: exitCode = lineexit::Down; break;
    case PgUp:
      // Moves ten lines but stops at the edge: from row 8 the cursor goes to row 3.
      row_ = std::max(row_ - 10, kFirstRow);
      ShowLineNumber();
      break;
    case PgDn:
      row_ = std::min(row_ + 10, kLastRow);
      ShowLineNumber();
      break;
    case CtrlHome:
      row_ = kFirstRow;
      state_.cursorColumn = 1;
      ShowLineNumber();
      break;
    case CtrlEnd:
      row_ = kLastRow;
      // An empty last line gives column 1, and an overlong one gives column 75.
      state_.cursorColumn = std::clamp(int(Line(kLastLine).size()), 1, kWidth);
      ShowLineNumber();
      break;
    default: break;
  }
}

void NoteSession::ActOnExitCode() {
  switch (state_.exitCode) {
    case lineexit::Back: GoBack(); break;
    case lineexit::NextLine:
      if (row_ < kLastRow) {
        ++row_;
        ShowLineNumber();
        state_.cursorColumn = 1;
      } else if (state_.lastKey != Esc) {
        // Esc on the last row stays silent.
        editor::Beep(program_);
      }
      break;
    case lineexit::Down:
      if (row_ < kLastRow) {
        ++row_;
        ShowLineNumber();
      } else {
        editor::Beep(program_);
      }
      break;
    case lineexit::Up:
      if (row_ == kFirstRow) {
        editor::Beep(program_);
      } else {
        --row_;
        ShowLineNumber();
      }
      break;
    case lineexit::Wrap: Wrap(); break;
    case lineexit::Split: SplitLine(); break;
    case lineexit::MoveOn:
      if (row_ < kLastRow) {
        ++row_;
        ShowLineNumber();
        state_.cursorColumn = state_.lastKey == Right ? 2 : 1;
      } else {
        editor::Beep(program_);
      }
      break;
    case lineexit::DeleteLine: DeleteLine(); break;
    case lineexit::Escape: RunMenu(); break;
    default: break;
  }
}

void NoteSession::Run(std::string_view title, std::string_view message) {
  abandon_ = false;
  OpenNoteWindow(program_, title);
  ShowNote();
  if (!message.empty()) HoldMessage(message);
  console::Screen& screen = program_.screen();
  do {
    // Cleared each turn, so that a code from the previous key is not acted on again.
    state_.exitCode = lineexit::None;
    TakeHeldMessage();
    editor::SetColour(program_, kNoteEditColour);
    // At the cursor's column, so that a column of 0 left by Backspace on
    // line 1 comes back to 1 with the error tone.
    screen.MoveCursor(row_, kLeft + state_.cursorColumn - 1);
    screen.ShowCursor(false);
    editor::LineEditor(program_, state_, Current(), carry_, kLeft, kRight);
    ActOnKey();
    ActOnExitCode();
  } while (state_.lastKey != Esc);
  // Blanks columns 75 to 80 of the status row, which takes the line number away.
  editor::PrintAt(program_, kStatusRow, 75, std::string(6, ' '), kBackgroundColour);
  screen.MoveCursor(1, 1);
  screen.ShowCursor(false);
  kit::RemoveWindow(program_.kit, kNoteWindow);
}

}  // namespace

void NoteEditor(Program& program, std::string_view title, NoteLines& noteLines, bool& abandonChanges,
                std::string_view message, dosfile::FileOps& ops) {
  NoteSession(program, noteLines, abandonChanges, ops).Run(title, message);
}

}  // namespace tessel::notes
