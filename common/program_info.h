// The two options every program of the family answers: --help and
// --version. Only a command line of exactly one of these words counts, so
// every other command line (a card file named "-x", a colour number) keeps
// its meaning. Both are answered on standard output before the terminal is
// touched.
#pragma once
#include <string_view>

namespace tessel {

enum class InfoOption { None, Help, Version };

InfoOption FindInfoOption(int argc, const char* const argv[]);
// The family's version, from the build.
std::string_view Version();
// "NAME VERSION" and a line end on standard output, or the usage text: the
// answer to `option`. Returns the exit status (0).
int AnswerInfoOption(InfoOption option, std::string_view name, std::string_view usage);

}  // namespace tessel
