// The note editor: a page of 21 lines of 75 characters in the big window,
// typed through the line editor in note mode, with line moves, split and
// join, line insert and delete, a one-word wrap at the right margin, line
// and whole-note copies, the line value, the date, the Alt+F export and
// the Note Menu on Esc.
#pragma once
#include <string_view>

#include "common/file_ops.h"
#include "tessel/notes/note_state.h"

namespace tessel {
struct Program;
}

namespace tessel::notes {

// Edits `noteLines` 1-21 in window 6 under `title` until the Note Menu's
// first or second item (or F5, Alt+N) ends it; `abandonChanges` says the
// user chose " Return / Abandon Changes". A `message` (a failed save of
// the note) stands in the message slot from the start until the next key.
void NoteEditor(Program& program, std::string_view title, NoteLines& noteLines, bool& abandonChanges,
                std::string_view message = {}, dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::notes
