#include "tessel/print/note_printing.h"

#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"

namespace tessel::print {

// Until the printer layer exists there is no printer to reach.
void PrintNoteFromMenu(Program& program, bool, const NoteText&) { editor::Beep(program); }

}  // namespace tessel::print
