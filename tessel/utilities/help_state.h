// Where F1 looks for the help file: the current directory first, then
// where the program is installed (<prefix>/share/tessel), then the build
// tree's data/ (a program run from its build directory). Tests may narrow
// the list.
#pragma once
#include <string>
#include <vector>

namespace tessel::utilities {

struct HelpState {
  // Directories in the order they are tried; "" is the current directory.
  std::vector<std::string> helpDirectories{"", TESSEL_INSTALL_DATA_DIR, TESSEL_SOURCE_DATA_DIR};
};

}  // namespace tessel::utilities
