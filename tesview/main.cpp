// Tesview [card file name]: the quick viewer.
#include <cstdio>

#include "common/console/terminal.h"
#include "tesview/view_name.h"
#include "tesview/viewer.h"

int main(int argc, char** argv) {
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
