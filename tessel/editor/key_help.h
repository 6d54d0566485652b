// The key-help window: a small card of the record editor's Alt-key
// commands in the upper left (kit window 2). Editing goes on while it is
// shown; F1 again, Esc, Alt+M, Alt+V and the menus close it.
#pragma once
#include "tessel/window_numbers.h"

namespace tessel {
struct Program;
}

namespace tessel::editor {

inline constexpr int kKeyHelpWindowNumber = windows::kKeyHelp;

// Draws the window and sets helpWindowOpen.
void ShowKeyHelp(Program& program);
// Hides the mouse pointer and removes the window if it is open (the screen
// beneath comes back); clears helpWindowOpen.
void RemoveKeyHelp(Program& program);
// F1 in the record editor: removes an open window, else shows it.
void ToggleKeyHelp(Program& program);

}  // namespace tessel::editor
