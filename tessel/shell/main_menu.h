// The main menu: the pop-up list of the nine main commands and the
// function keys that act at once while it is open.
#pragma once
#include <string>
#include <vector>

namespace tessel {
struct Program;
}

namespace tessel::shell {

// menuChoice values beyond the nine items.
inline constexpr int kMenuEsc = 0;
inline constexpr int kMenuDelete = 4;
inline constexpr int kMenuCarousel = 10;
inline constexpr int kMenuFailed = -1;

// The title and the nine items, exactly as the menu shows them.
const std::vector<std::string>& MainMenuItems();

// Shows the menu until an item, Esc, F8 or F9 ends it; returns menuChoice
// (0-10, or -1 when the menu could not be opened).
int MainMenu(Program& program);
// Where the menu opens (upper left, or lower right after Right) and where
// the mouse pointer is confined meanwhile.
void PlaceMenu(Program& program);
// The function-key legend in the lower left, rows 16-23.
void ShowKeyLegend(Program& program);
// The record limit in the message slot, as shown after the calendar.
void ShowMaxRecords(Program& program);
// F6: the command shell; the screen is rebuilt afterwards.
void CommandShell(Program& program);
// F8: saves the open file and moves cardFileName on to the next of
// ADDRESS.TSL, THINGS.TSL, SCHEDULE.TSL. False (nothing changed) when the
// save failed.
bool FileCarousel(Program& program);
inline constexpr const char* kShellNotice =
    "* DOS SHELL MODE - AFTER DOS SESSION, TYPE 'EXIT' & ENTER TO RETURN TO TESSEL *";
// `text` as one word of a POSIX shell command line.
std::string ShellQuote(const std::string& text);
// The command line the shell key runs (through sh -c): the notice, then
// $SHELL, or /bin/sh.
std::string ShellCommand();

}  // namespace tessel::shell
