#include "tessel/recordops/records.h"

#include <algorithm>

#include "tessel/editor/memo_editor.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "tessel/recordops/note_removal.h"

namespace tessel::recordops {
namespace {

using editor::kLabelColour;
using editor::kPanelColour;

bool TableFull(Program& program) {
  if (program.table.recordCount < program.table.maxRecords) return false;
  editor::Beep(program);
  editor::PrintAt(program, editor::kMessageRow, editor::kMessageColumn, "Max Records Reached", kLabelColour);
  return true;
}

// Every note number above `removed` drops by one, so that the numbers
// follow the shortened note file.
void RenumberNotesAbove(store::RecordTable& table, uint8_t removed) {
  for (int n = 1; n <= table.recordCount; ++n) {
    CardRecord& record = table.records[std::size_t(n)];
    if (record.noteNumber > removed) --record.noteNumber;
  }
}

void RewriteMemoWindow(Program& program) {
  if (program.editor.memoVisible) editor::MemoEditor(program, false, 0);
}

}  // namespace

void AppendRecord(Program& program) {
  store::RecordTable& table = program.table;
  if (TableFull(program)) {
    editor::SetColour(program, kPanelColour);
    return;
  }
  ++table.recordCount;
  table.currentRecord = table.recordCount;
  store::InitBlankRecord(table, table.currentRecord);
  editor::GoToRecord(program);
}

void InsertRecord(Program& program) {
  store::RecordTable& table = program.table;
  if (TableFull(program)) {
    program.screen().MoveCursor(editor::kMessageRow + 1, 1);
    editor::SetColour(program, kPanelColour);
    return;
  }
  for (int n = table.recordCount; n >= table.currentRecord; --n)
    table.records[std::size_t(n + 1)] = table.records[std::size_t(n)];
  store::InitBlankRecord(table, table.currentRecord);
  ++table.recordCount;
  RewriteMemoWindow(program);
}

bool DeleteRecord(Program& program, dosfile::FileOps& ops) {
  store::RecordTable& table = program.table;
  const uint8_t noteNumber = table.records[std::size_t(table.currentRecord)].noteNumber;
  NoteRemoval removal = NoteRemoval::Untouched;
  if (noteNumber > kNoNoteNumber) {
    NoteRemovalResult result = RemoveNoteSlot(table.cardFileName, noteNumber - kNoNoteNumber, ops);
    if (result.outcome == NoteRemoval::Failed) {
      editor::ReportFileStatus(program, result.status);
      return false;
    }
    removal = result.outcome;
  }

  if (table.recordCount <= 1) {
    // The last record of a file is never removed: it becomes blank.
    store::InitBlankRecord(table, 1);
    table.recordCount = 1;
    table.currentRecord = 1;
  } else {
    const int last = std::min(table.recordCount + 1, table.Capacity());
    for (int n = table.currentRecord + 1; n <= last; ++n)
      table.records[std::size_t(n - 1)] = table.records[std::size_t(n)];
    if (table.currentRecord == table.recordCount) --table.currentRecord;
    --table.recordCount;
  }
  RewriteMemoWindow(program);
  if (removal == NoteRemoval::Rewritten) RenumberNotesAbove(table, noteNumber);
  // The card file on disk already follows the shortened note file, but the
  // record's deletion reaches it only by a save, which is asked for as
  // with a new note.
  if (removal != NoteRemoval::Untouched) program.store.mustSave = true;
  return true;
}

}  // namespace tessel::recordops
