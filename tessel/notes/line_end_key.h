// What happens when typing in a note line has run past its last column:
// the key after it decides between moving on, word wrap and going back.
#pragma once
#include <string>

namespace tessel {
struct Program;
}

namespace tessel::notes {

// Called by the line editor in note mode once the typed character stands in
// the last column (and the cursor is on the next row). Sets `exitCode` for
// the note editor: 2 next line, 1 back, 8 move on without typing, 6 wrap
// with `carry` (the line's last word and the pending key's character), and
// 0 for a key that types nothing: the line editor then acts on that key in
// the last column. `bottomLine` is cursorBottomLine.
void LineEndKey(Program& program, int& key, std::string& keyText, const std::string& text, int& exitCode,
                std::string& carry, bool& insertMode, int bottomLine);

}  // namespace tessel::notes
