// The manager's top level: start-up, the main loop that alternates between
// the main menu and the record editor, and the two subroutines that reload
// the current card file and leave the program.
#pragma once
#include <string>
#include <vector>

#include "tessel/program.h"

namespace tessel::shell {

// Everything before the main loop: the command line (the arguments joined
// by blanks, as one command tail), the display test, tessel.dfl and the
// first load.
void StartUp(Program& program, const std::string& commandLine);
// Runs until the program ends (ProgramEnd is thrown).
[[noreturn]] void MainLoop(Program& program);
// Start-up and the main loop; returns how the program ended.
ProgramEnd RunTessel(Program& program, const std::vector<std::string>& arguments);

// Reloads cardFileName, rebuilding the whole screen. Callers that could
// lose changes ask or save first.
void ReloadCurrentFile(Program& program);
// The end after a terminating signal that came while the program waited
// (for the printer): as F10 leaves the files (the backups deleted, unless
// a note must still be saved), the screen cleared; status 128 + signal.
ProgramEnd EndOnSignal(Program& program, int signal);
// Shows the title screen once more, pauses, clears the screen and ends.
[[noreturn]] void ExitProgram(Program& program);

// The record editor as the main loop enters it, with the status panel's
// keys switched to the editor's.
void EnterRecordEditor(Program& program);
// Carries out one choice of the main menu.
void Dispatch(Program& program, int menuChoice);

}  // namespace tessel::shell
