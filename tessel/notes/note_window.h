// The note window: the big window of the note editor (and of the
// calendar), and the record editor's F5/Alt+N, which reads the current
// record's note from the note file, edits it and writes it back.
#pragma once
#include <string_view>

#include "common/file_ops.h"
#include "tessel/window_numbers.h"

namespace tessel {
struct Program;
}

namespace tessel::notes {

inline constexpr int kNoteWindow = windows::kNote;

// Opens the big window with `title`: kit window 6 from row 2, column 2 to
// row 24, column 78, single frame, white on blue.
void OpenNoteWindow(Program& program, std::string_view title);

// The note window for the current record: gives the record a note number
// if it has none (" Max Notes Reached " when none is left), shows
// "Note_# n of c" on row 25, runs the note editor and, unless the changes
// are abandoned, writes the note into its slot. A failed write is
// reported and the user is back in the note with the lines as typed. A
// note file that cannot be read is reported and nothing changes.
void EditNote(Program& program, dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::notes
