// Tesview: shows the records of a card file one at a time in a pop-up
// window, pages and searches through them, and never changes the file.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/console/console.h"
#include "kit/kit.h"
#include "tesview/viewed_file.h"

namespace tessel::tesview {

// Window numbers and the record window's look.
constexpr int kRecordWindow = 1;
constexpr int kSearchWindow = 2;
constexpr int kFileListWindow = 3;
constexpr console::Attribute kRecordAttribute = 0x1E;  // yellow on blue

// Everything one run of the viewer holds.
struct Viewer {
  explicit Viewer(console::Console& console) : console(console), kit(console) {}

  console::Console& console;
  kit::Kit kit;
  ViewedFile file;
  std::string fileName;           // as named or picked; the file on disk may differ in case
  int64_t viewRecord = 1;         // the record shown
  std::string record;             // its 256 bytes
  std::array<std::string, 5> texts;
  std::string searchText;         // upper case, no trailing blanks
  std::string searchScratch;      // read buffer of the search
  bool windowAtCorner = false;
  int startRow = 1, startColumn = 1;  // the cursor when the program started
};

// How the key loop ended.
enum class LoopEnd { kNormal, kKeepWindow, kNoFile };

// The whole run: start, the key loop and the ending. The command line is
// the text after the program name (empty for none). Returns the exit status.
int RunTesview(Viewer& viewer, std::string_view commandLine);

// Opens viewer.fileName at record 1; false (after a beep) when there is
// nothing to show, which ends the program.
bool OpenFile(Viewer& viewer);

// Lets the user pick a card file of the current directory; returns
// `currentName` when none is listed or the empty entry is taken.
std::string FileList(Viewer& viewer, const std::string& currentName);

// Window 1 at the middle or at the lower right corner.
void OpenRecordWindow(Viewer& viewer);
// The screen rectangle (frame included) of the record window.
struct Region { int top, left, bottom, right; };
Region RecordWindowRegion(bool atCorner);
void ShowRecord(Viewer& viewer);

// Asks for the search text in window 2.
void SearchPrompt(Viewer& viewer);
// Moves to the next record holding the search text, if any.
void Search(Viewer& viewer);

LoopEnd KeyLoop(Viewer& viewer);

// The two endings: the record window removed, or left on the screen.
void NormalEnd(Viewer& viewer);
void KeepWindowEnd(Viewer& viewer);

}  // namespace tessel::tesview
