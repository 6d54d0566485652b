#include <iostream>
#include <string>
#include <vector>

#include "common/file_ops.h"
#include "tesport/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tessel::tesport::RunTesport(args, std::cin, std::cout, std::cerr, tessel::dosfile::RealFileOps());
}
