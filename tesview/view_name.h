// The card file name that the command line names.
#pragma once
#include <string>
#include <string_view>

namespace tessel::tesview {

// The command line upper-cased, cut to 8 characters (a UTF-8 sequence is
// one character) and at the first character of code 47 ("/") or lower (so
// "." and space end it), followed by ".tsl". The result is ".tsl" alone when nothing usable is left, so a path
// or a drive never reaches the file system.
std::string ViewFileName(std::string_view commandLine);

// The command tail as the system hands it over: the arguments joined by
// spaces, leading blanks dropped.
std::string CommandLineText(int argc, const char* const argv[]);

// True when the name is nothing but the extension.
bool IsBareExtension(std::string_view fileName);

}  // namespace tessel::tesview
