// Tesview [card file name]: the quick viewer.
#include <cstdio>

#include "common/console/terminal.h"
#include "common/program_info.h"
#include "tesview/view_name.h"
#include "tesview/viewer.h"

namespace {

constexpr const char* kUsage =
    "Usage: Tesview [CARDFILE]\n"
    "Shows the cards of a card file one at a time, pages and searches them, and\n"
    "never changes the file. Without CARDFILE it lists the *.TSL files of the\n"
    "current directory to pick from.\n"
    "\n"
    "Keys: PgDn, PgUp, Home, End page; F3 or Left search; F8 another file;\n"
    "Right moves the window; Esc ends; F7 ends leaving the card on the screen.\n"
    "\n"
    "  Tesview --help      show this text\n"
    "  Tesview --version   show the version\n"
    "See Tesview(1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (const tessel::InfoOption option = tessel::FindInfoOption(argc, argv); option != tessel::InfoOption::None)
    return tessel::AnswerInfoOption(option, "Tesview", kUsage);
  std::string commandLine = tessel::tesview::CommandLineText(argc, argv);
  auto terminal = tessel::console::OpenTerminal();
  if (!terminal) {
    std::fputs("Tesview: needs a terminal on standard input and output\n", stderr);
    return 1;
  }
  tessel::tesview::Viewer viewer(*terminal);
  int status = tessel::tesview::RunTesview(viewer, commandLine);
  // The terminal rings its bell with the next frame; a beep just before the
  // end (a name with nothing to show, no card file to list) goes out here.
  terminal->Flush();
  return status;
}
