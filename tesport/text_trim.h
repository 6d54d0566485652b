// Cutting white space off the ends of a text, in the meanings the readers
// and the card layout need, and the byte-order mark a file may start with.
#pragma once
#include <string_view>

namespace tessel::tesport {

// Spaces and tabs off both ends: a vCard or CSV value.
std::string_view TrimBlanks(std::string_view s);
// Spaces and tabs off both ends and CRs off the end: a line of a text file
// that may end in CR LF.
std::string_view TrimLine(std::string_view s);
// Spaces only: a card line, padded with spaces.
std::string_view TrimSpaces(std::string_view s);
// Spaces and LFs: a card text made of lines.
std::string_view TrimSpacesAndLineEnds(std::string_view s);

// The bytes after a UTF-8 byte-order mark, or all of them.
std::string_view SkipBom(std::string_view bytes);

}  // namespace tessel::tesport
