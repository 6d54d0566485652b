// tessel: the card-file manager. Parses the command line, takes over the
// terminal and runs the shell.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "common/console/terminal.h"
#include "common/cp437.h"
#include "tessel/program.h"
#include "tessel/shell/TSDESIGN.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::unique_ptr<tessel::console::TerminalConsole> console = tessel::console::OpenTerminal();
  if (!console) {
    std::fprintf(stderr, "tessel: standard input and output must be a terminal\n");
    return 1;
  }
  // Declared outside the try block because status and farewell are read after program is gone.
  tessel::ProgramEnd end;
  try {
    tessel::Program program(*console);
    end = tessel::shell::RunTessel(program, arguments);
  } catch (const std::exception& error) {
    // program is already destroyed here, and the terminal is restored first so that the message
    // lands on the ordinary screen.
    console->Restore();
    std::fprintf(stderr, "tessel: %s\n", error.what());
    return 1;
  }
  console->Restore();
  // Farewell lines hold code page bytes and become UTF-8 only here, after Restore.
  for (const std::string& line : end.farewell) std::printf("%s\n", tessel::cp437::ToUtf8(line).c_str());
  return end.status;
}
