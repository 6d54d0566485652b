// The bytes that put a terminal into the mode the console draws in, and
// the bytes that give it back, in matching order.
#pragma once
#include <string>

namespace tessel::console {

struct TerminalModes {
  bool mouse = true;
};

std::string SetUpBytes(const TerminalModes& modes);
std::string RestoreBytes(const TerminalModes& modes);

// The notice shown while the terminal is smaller than the screen.
std::string SmallTerminalBytes(int rows, int columns);

}  // namespace tessel::console
