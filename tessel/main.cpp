// tessel: the card-file manager. Parses the command line, takes over the
// terminal and runs the shell.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "common/console/terminal.h"
#include "common/cp437.h"
#include "common/program_info.h"
#include "tessel/program.h"
#include "tessel/shell/TSDESIGN.h"

namespace {

constexpr const char* kUsage =
    "Usage: tessel [CARDFILE | COLOUR]\n"
    "The card-file manager for the text screen.\n"
    "\n"
    "  tessel             open the default card file (tessel.dfl, else ADDRESS.TSL)\n"
    "  tessel phone       open PHONE.TSL in the current directory\n"
    "  tessel 78          pop-up windows in colour attribute 78 (1-32000)\n"
    "  tessel --help      show this text\n"
    "  tessel --version   show the version\n"
    "\n"
    "Card files and their companions are read and written in the current directory.\n"
    "TESSEL_PRINTER names the printer: a device or file path, or '|command' for a\n"
    "spooler (default /dev/lp0). ESCDELAY sets the wait for a lone Esc in ms.\n"
    "The help file TESSEL.HLP is looked up in the current directory, then in\n"
    TESSEL_INSTALL_DATA_DIR ".\n"
    "See tessel(1) and tessel(5).\n";

}  // namespace

int main(int argc, char** argv) {
  // Handled before the terminal is opened, so the help and version texts do not need one.
  if (const tessel::InfoOption option = tessel::FindInfoOption(argc, argv); option != tessel::InfoOption::None)
    return tessel::AnswerInfoOption(option, "tessel", kUsage);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  tessel::console::TerminalOptions options;
  // A signal while tessel waits for a key ends it as F10 would.
  options.orderlySignals = true;
  // Declared outside the try block because the handler and the normal path both need it to restore
  // the terminal.
  std::unique_ptr<tessel::console::TerminalConsole> console = tessel::console::OpenTerminal(options);
  if (!console) {
    std::fprintf(stderr, "tessel: standard input and output must be a terminal\n");
    return 1;
  }
  tessel::ProgramEnd end;
  try {
    // Program is built on the console and is destroyed at the end of this block, before Restore
    // runs on either path.
    tessel::Program program(*console);
    end = tessel::shell::RunTessel(program, arguments);
  } catch (const std::exception& error) {
    // Restoring comes first, so that the error text is not written to the screen being taken down.
    console->Restore();
    std::fprintf(stderr, "tessel: %s\n", error.what());
    return 1;
  }
  console->Restore();
  for (const std::string& line : end.farewell) std::printf("%s\n", tessel::cp437::ToUtf8(line).c_str());
  // Dying of the signal itself, instead of returning a status, lets the parent process see what
  // ended the program.
  if (end.signal != 0) {
    // The default action ends the process without flushing stdio, which would lose farewell lines
    // still in the buffer.
    std::fflush(stdout);
    std::signal(end.signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    // A blocked signal would only become pending, and raise would return without ending the
    // process.
    sigaddset(&only, end.signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(end.signal);
  }
  return end.status;
}
