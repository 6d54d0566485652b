// The print menu and its two questions: how many address lines to print
// and how the envelope is fed.
#pragma once
#include <string>
#include <vector>

namespace tessel {
struct Program;
}

namespace tessel::print {

// The entries of the print menu; element 0 is its title, 6 and 9 are
// headings.
const std::vector<std::string>& PrintMenuEntries();
// True for the entries that ask "Limit Print?".
bool AsksLimitPrint(int entry);
// Shows the menu until a job (or Esc) is chosen; asks "Limit Print?" for
// the entries that print an address. 0 after Esc, else 1-16.
int PrintMenu(Program& program);
// "Limit Print?": printAllFiveLines is true only for "Print All 5 Lines".
void AskLimitPrint(Program& program);
// Window 8: "C" or "R" into `feed` (upper case); anything but Enter sets
// printAborted.
void AskEnvelopeFeed(Program& program, std::string& feed);

}  // namespace tessel::print
