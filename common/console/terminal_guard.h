// Keeps the terminal restorable from anywhere: the saved terminal mode and
// the restore bytes are held where the signal handlers and the exit hook
// can reach them, because signals and exit belong to the whole process.
// Only one terminal is taken over at a time.
#pragma once
#include <string>

namespace tessel::console::guard {

// Saves the mode of the terminal on inFd (set-up and restore bytes go to
// outFd), installs the handlers for every signal that would end the
// process (they restore the terminal first), SIGPIPE (never ends the
// program), SIGWINCH, SIGTSTP and the exit hook. False when a terminal is already
// held or inFd is not a terminal.
bool Take(int inFd, int outFd, const std::string& setUpBytes, const std::string& restoreBytes);
// Raw mode: bytes arrive one by one, unechoed, Ctrl+C and Ctrl+Z are keys.
bool EnterRawMode();
// Gives the terminal back (restore bytes, saved mode); the handlers stay.
void Suspend();
// Gives it back for good and removes the handlers.
void Release();
// Readable when the screen must be sent whole: after the terminal's size
// changed or the program continued after a stop (drain it with DrainResize).
int ResizeFd();
void DrainResize();

}  // namespace tessel::console::guard
