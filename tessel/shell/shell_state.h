// The program shell's state: what the command line chose, the main menu's
// placement and the file carousel.
#pragma once
#include <string>

namespace tessel::shell {

struct ShellState {
  // The command line names a card file rather than a colour.
  bool commandLineIsFile = false;
  std::string commandLine;
  // The directory chosen by "Change Drive \ Directory".
  std::string currentDirectory;
  // Last result of the main menu.
  int menuChoice = 0;
  // Position in the file carousel: 0 at start, then 1, 2, 3 in turn.
  int carouselStep = 0;
  // The carousel draws the title screen only on its first use.
  bool carouselTitleShown = false;
  // The main menu stands at the lower right instead of the upper left.
  bool menuAtBottom = false;
  // F9 confirmed the delete in advance (no confirmation window).
  bool deleteConfirmed = false;
  // How long the title screen stays up before the program ends.
  int exitPauseMilliseconds = 300;
};

}  // namespace tessel::shell
