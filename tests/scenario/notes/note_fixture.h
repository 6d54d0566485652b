// The manager on ADDRESS.TSL, with helpers to write a note file, open the
// note window on a card from the record editor and leave it through the
// Note Menu.
#pragma once
#include <string>
#include <vector>

#include "common/note_slot.h"
#include "scenario/record_editor/editor_fixture.h"

namespace tessel::testing {

// A slot whose line 1 reads `first` (the rest blank).
inline std::string Slot(const std::string& first) {
  NoteText lines;
  lines[0] = first;
  return EncodeNoteSlot(lines);
}
// Slots whose first lines read "Note A", "Note B", … for each letter.
inline std::string NoteFileOf(const std::string& letters) {
  std::string bytes;
  for (char letter : letters) bytes += Slot(std::string("Note ") + letter);
  return bytes;
}
// Line `line` (1-21) of slot `slot` of note file bytes, without trailing
// blanks.
inline std::string SlotLine(const std::string& bytes, int slot, int line) {
  const std::size_t at = std::size_t(slot - 1) * kNoteSlotSize + std::size_t(line - 1) * kNoteLineSize;
  return TrimRight(std::string_view(bytes).substr(at, kNoteLineWidth));
}

class NoteTest : public RecordEditorTest {
 protected:
  // Into the record editor, then F5 on the first card.
  void OpenNote() { Edit({F5}); }
  // The Note Menu's items, picked with Esc from the note editor.
  void KeepNote() { Keys({Esc, Enter}); }
  void AbandonNote() { Keys({Esc, Down, Enter}); }
  void ImportFromMenu() { Keys({Esc, Up, Enter}); }
  // Note line j (1-21) as the note window shows it, without trailing blanks.
  std::string NoteRow(int line) { return TrimRight(console.Text(line + 2, 3, 75)); }
  // Line j of the note being edited (program.notes.noteLines).
  std::string Editing(int line) { return TrimRight(program.notes.noteLines[std::size_t(line)]); }
  std::string NoteBytes() { return ReadFileBytes("ADDRESS.tsn"); }
  uint8_t NoteNumberOf(int record) { return program.table.records[std::size_t(record)].noteNumber; }
};

}  // namespace tessel::testing
