// What happens when typing in a note line has run past its last column:
// the key after it decides between moving on, word wrap and going back.
#pragma once
#include <string>

#include "tessel/editor/editor_state.h"

namespace tessel {
struct Program;
}

namespace tessel::editor {

// Called by the line editor in note mode once the typed character stands in
// the last column (and the cursor is on the next row). Sets
// `state.exitCode` for the note editor: NextLine, Back, MoveOn (without
// typing), Wrap with `carry` (the line's last word and the pending key's
// character), and None for a key that types nothing: the line editor then
// acts on that key (`state.lastKey`) in the last column.
void LineEndKey(Program& program, LineEditState& state, const std::string& text, std::string& carry);

}  // namespace tessel::editor
