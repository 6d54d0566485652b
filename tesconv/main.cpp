// tesconv: asks for a card file name and turns its NUL bytes into spaces.
#include <iostream>

#include "common/file_ops.h"
#include "common/program_info.h"
#include "tesconv/converter.h"

namespace {

// Temp.@@@ and the exit behaviour are spelled out by hand here, so a change to kTempName or
// RunConverter needs the same change in this text.
constexpr const char* kUsage =
    "Usage: tesconv\n"
    "Asks for a card file name, then rewrites that file with every NUL byte\n"
    "turned into a space; every other byte stays. The new content is flushed to\n"
    "disk through Temp.@@@ before it replaces the file. An empty answer ends\n"
    "without touching anything; a failure ends with the system's error code.\n"
    "\n"
    "  tesconv --help      show this text\n"
    "  tesconv --version   show the version\n"
    "See tesconv(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // Handled first, so that an information option returns before the prompt is printed or an answer
  // is read.
  if (const tessel::InfoOption option = tessel::FindInfoOption(argc, argv); option != tessel::InfoOption::None)
    return tessel::AnswerInfoOption(option, "tesconv", kUsage);
  // The result becomes the exit status: 0 after a conversion or an empty answer, otherwise the
  // errno value, as EBUSY when a running tessel holds the card, or 1 when it lies outside 1 to
  // 255.
  return tessel::tesconv::RunConverter(std::cin, std::cout, std::cerr, tessel::dosfile::RealFileOps());
}
