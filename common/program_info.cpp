/*
 * Recognises a lone information option on the command line and prints its answer.
 */
#include "common/program_info.h"

#include <cstdio>
#include <string>

#ifndef TESSEL_VERSION
// A build that sets no version reports 0.
#define TESSEL_VERSION "0"
#endif

namespace tessel {

InfoOption FindInfoOption(int argc, const char* const argv[]) {
  if (argc != 2) return InfoOption::None;
  const std::string_view word = argv[1];
  if (word == "--help") return InfoOption::Help;
  if (word == "--version") return InfoOption::Version;
  return InfoOption::None;
}

std::string_view Version() { return TESSEL_VERSION; }

int AnswerInfoOption(InfoOption option, std::string_view name, std::string_view usage) {
  std::string text;
  if (option == InfoOption::Version) {
    text.append(name).append(" ").append(Version()).append("\n");
  } else {
    text.append(usage);
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Output is buffered, so a failed write may show only at this flush; the exit status is then 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace tessel
