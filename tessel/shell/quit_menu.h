// The quit menu: before the open card file is left, save it, discard the
// changes, or save it under a new name.
#pragma once
#include <string>
#include <vector>

namespace tessel {
struct Program;
}

namespace tessel::shell {

// Where the quit menu was opened from. The main menu's quit item moves the
// notes and restores the old file when saving under a new name; on the way
// to another file only the records are written under it, unless notes must
// be saved (then the notes move as from the quit item).
enum class QuitFrom { MainMenu, FileChange };

// The title "Select" and the three items.
const std::vector<std::string>& QuitMenuItems();

// Returns quitResult (also kept in the program): 1-3 when the file may be
// left, 0 after Esc, a refusal, no new name, or a save that failed.
int QuitMenu(Program& program, QuitFrom from);

}  // namespace tessel::shell
