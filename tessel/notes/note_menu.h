// The Note Menu, opened by Esc in the note editor: leave keeping or
// abandoning the changes, print the note, or import a text file into it.
#pragma once
#include <string>
#include <vector>

#include "common/file_ops.h"
#include "tessel/notes/note_state.h"
#include "tessel/notes/note_text.h"

namespace tessel {
struct Program;
}

namespace tessel::notes {

// Items 1-5 after the title "Note Menu".
const std::vector<std::string>& NoteMenuItems();

// Runs the menu. `key` comes back as Esc when the editor is to end (the
// first two items, or F5) and 0 when editing goes on; `abandonChanges`
// becomes true for " Return / Abandon Changes". `import` tells how an
// import went, when one was chosen.
void NoteMenu(Program& program, int& key, bool& abandonChanges, NoteLines& noteLines, ImportResult& import,
              dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::notes
