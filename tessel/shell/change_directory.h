// "Change Drive \ Directory": the user types a directory (DOS spelling
// accepted) and, once the open file has been dealt with in the quit menu,
// it becomes the current directory.
#pragma once
#include <string>

namespace tessel {
struct Program;
}

namespace tessel::shell {

// Typed text as a path of this system: "\" separates directories, a
// leading "~" is the home directory, and a leading letter and ":" name a
// drive, which cannot be made current here (the rest is still the path).
struct DirectoryTarget {
  bool driveGiven = false;
  std::string path;
};
DirectoryTarget MapDirectoryText(const std::string& typed, const std::string& home);

struct DirectoryChange {
  // The quit menu let the open file go and the change was tried: the card
  // file is to be loaded again, from whatever directory is now current.
  bool fileLeft = false;
  // The drive or directory could not be made current: the error tone
  // sounded and "Bad Driv.\Dir. Name" is to be shown once the screen is
  // rebuilt.
  bool failed = false;
  // The card file in the new directory is loaded by another tessel: the
  // old directory is current again, its file is to be loaded again, and
  // "File In Use" is to be shown.
  bool inUse = false;
};

// Asks for the directory and changes to it; currentDirectory holds the
// typed text afterwards (the old value again after Esc, a blank field, a
// cancelled quit menu, a text naming the current directory, or a new
// directory whose card file another tessel has loaded).
DirectoryChange ChangeDirectory(Program& program);

inline constexpr const char* kBadDirectoryMessage = "Bad Driv.\\Dir. Name";

}  // namespace tessel::shell
