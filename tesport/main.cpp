/*
 * Runs RunTesport on the arguments after the program name, the process's standard streams and the
 * real file operations, returning its result as exit status.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include "common/console/text_stream.h"
#include "common/file_ops.h"
#include "tesport/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  tessel::console::FdIn in(STDIN_FILENO);
  tessel::console::FdOut out(STDOUT_FILENO), err(STDERR_FILENO);
  return tessel::tesport::RunTesport(args, in, out, err, tessel::dosfile::RealFileOps());
}
