// The note file of the open card file: its slots on disk, how a record
// gets its note number, and the crash-safe write of one slot. The note
// file changes on disk when a note window closes, not when the card file
// is saved.
#pragma once
#include <string>

#include "common/file_names.h"
#include "common/safe_writer.h"
#include "common/note_slot.h"
#include "tessel/store/record_table.h"

namespace tessel::notes {

// The note file as a note window found it.
struct NoteFile {
  std::string name;     // as spelled on disk (or to be created)
  int noteCount = 0;    // whole slots in the file
  dosfile::FileStatus status;
};

// The note file's name for a card file: its last three characters
// replaced by "tsn".
std::string NoteFileName(const std::string& cardFileName);

// Finds (or creates empty) the note file of the card file and counts its
// slots. A directory, a named pipe or a file that cannot be read under that
// name fails, with nothing created or changed.
NoteFile OpenNoteFile(const std::string& cardFileName, dosfile::FileOps& ops = dosfile::RealFileOps());

// The 21 lines of slot `slot` (1-based); a slot beyond the end of the file
// (or cut short by it) reads as blanks. `raw` receives the slot's bytes as
// they stand on disk (fewer than 1617 when the file lacks some).
dosfile::FileStatus ReadNoteSlot(const NoteFile& file, int slot, NoteText& lines, std::string& raw,
                                 dosfile::FileOps& ops = dosfile::RealFileOps());

// The note file's bytes with slot `slot` set to `slotBytes` (1617 bytes).
// A slot beyond the whole slots is reached through blank slots, and a
// short tail after the whole slots stays after them.
std::string WithSlot(const std::string& noteBytes, int slot, const std::string& slotBytes);

// Writes the lines into slot `slot` by replacing the whole note file
// (temp file beside it, flushed, renamed over it). On failure the old note
// file stays whole.
dosfile::FileStatus WriteNoteSlot(const std::string& name, int slot, const NoteText& lines,
                                  dosfile::FileOps& ops = dosfile::RealFileOps());

// The noteNumber the note window gives the current record when the note
// file holds `noteCount` slots, or 0 when no more notes fit (" Max Notes
// Reached "). A record keeps a number it has; a new number is never one
// that another record of the table already holds, so two cards never share
// a slot. With an empty note file the first number (10) is given, unless
// another record holds it.
int ChooseNoteNumber(const store::RecordTable& table, int noteCount);

}  // namespace tessel::notes
