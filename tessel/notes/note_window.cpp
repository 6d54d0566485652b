/*
 * Takes the current record's note from its slot through the editor and back. Each step depends on
 * the one before: the slot count decides the note number, the number decides the slot, and the
 * slot is read before the table is touched, so a failure up to there leaves the record as it was.
 * The editor then runs in a loop until the slot is written or the changes are abandoned.
 */
#include "tessel/notes/note_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/notes/WRDPRC.h"
#include "tessel/notes/note_file.h"
#include "tessel/program.h"

namespace tessel::notes {
namespace {

constexpr int kStatusRow = 25;

std::string NoteStatusText(int note, int count) {
  char text[32];
  std::snprintf(text, sizeof text, "Note_# %d of %d ", note, count);
  return text;
}

}  // namespace

void OpenNoteWindow(Program& program, std::string_view title) {
  int number = kNoteWindow;
  kit::MakeWindow(program.kit, 2, 2, 78, 24, 1, 0x1F, title, number);
}

void EditNote(Program& program, dosfile::FileOps& ops) {
  store::RecordTable& table = program.table;
  const NoteFile file = OpenNoteFile(table.cardFileName, ops);
  if (!editor::ReportFileStatus(program, file.status)) return;
  const int number = ChooseNoteNumber(table, file.noteCount);
  if (number == 0) {
    editor::PrintAt(program, editor::kMessageRow, editor::kMessageColumn, " Max Notes Reached ");
    editor::Beep(program);
    return;
  }
  const int slot = number - kNoNoteNumber;
  NoteText text;
  std::string raw;
  if (!editor::ReportFileStatus(program, ReadNoteSlot(file, slot, text, raw, ops))) return;

  // The number lives only in the table until the card file is saved.
  if (file.noteCount == 0 || !table.editRecord.HasNote()) program.store.mustSave = true;
  // Both copies are set: ChooseNoteNumber takes a record's own number from editRecord but looks in
  // `records` for those held by others. The cast fits, as new numbers end at 255.
  table.editRecord.noteNumber = uint8_t(number);
  table.records[std::size_t(table.currentRecord)].noteNumber = uint8_t(number);
  NoteLines& lines = program.notes.noteLines;
  SetNoteLines(lines, text);

  std::string title = "NOTE\x1D";
  title += table.editRecord.Line(1);
  // A new note's slot is not yet in the file: with 3 slots on disk and slot 4 chosen, the row
  // reads 4 of 4.
  editor::PrintAt(program, kStatusRow, 2, NoteStatusText(slot, std::max(file.noteCount, slot)),
                  editor::kBackgroundColour);

  std::string message;
  for (;;) {
    bool abandonChanges = false;
    NoteEditor(program, title, lines, abandonChanges, message, ops);
    // Abandoning skips the write, but the record keeps its number; a slot beyond the end of the
    // file goes on reading as blanks.
    if (abandonChanges) break;
    const dosfile::FileStatus status = WriteNoteSlot(file.name, slot, StoredLines(lines), ops);
    if (status) break;
    // Nothing typed is thrown away: back into the note, to try again or
    // to abandon.
    message = status.summary.empty() ? "Notes: not saved" : status.summary;
  }

  editor::PrintAt(program, kStatusRow, 2, std::string(25, ' '), editor::kBackgroundColour);
  editor::PrintAt(program, 15, 79, "\xA5", editor::kLabelColour);  // Ñ
  editor::SetColour(program, editor::kPanelColour);
}

}  // namespace tessel::notes
