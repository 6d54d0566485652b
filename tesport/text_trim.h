// Cutting white space off the ends of a text, in the meanings the readers
// and the card layout need, the byte-order mark a file may start with, and
// ASCII upper case.
#pragma once
#include <string>
#include <string_view>

namespace tessel::tesport {

namespace trim_detail {

// The sets are a few fixed characters, tested inline: the readers and the
// layout trim every value, most of them short.
template <bool (*Front)(char), bool (*Back)(char)>
inline std::string_view TrimEnds(std::string_view s) {
  std::size_t first = 0, last = s.size();
  while (first < last && Front(s[first])) ++first;
  if (first == last) return s.substr(s.size());
  while (last > first && Back(s[last - 1])) --last;
  return s.substr(first, last - first);
}
inline bool Blank(char c) { return c == ' ' || c == '\t'; }
inline bool BlankOrCr(char c) { return c == ' ' || c == '\t' || c == '\r'; }
inline bool Space(char c) { return c == ' '; }
inline bool SpaceOrLf(char c) { return c == ' ' || c == '\n'; }

}  // namespace trim_detail

// Spaces and tabs off both ends: a vCard or CSV value.
inline std::string_view TrimBlanks(std::string_view s) {
  return trim_detail::TrimEnds<trim_detail::Blank, trim_detail::Blank>(s);
}
// Spaces and tabs off both ends and CRs off the end: a line of a text file
// that may end in CR LF.
inline std::string_view TrimLine(std::string_view s) {
  return trim_detail::TrimEnds<trim_detail::Blank, trim_detail::BlankOrCr>(s);
}
// Spaces only: a card line, padded with spaces.
inline std::string_view TrimSpaces(std::string_view s) {
  return trim_detail::TrimEnds<trim_detail::Space, trim_detail::Space>(s);
}
// Spaces and LFs: a card text made of lines.
inline std::string_view TrimSpacesAndLineEnds(std::string_view s) {
  return trim_detail::TrimEnds<trim_detail::SpaceOrLf, trim_detail::SpaceOrLf>(s);
}

// The bytes after a UTF-8 byte-order mark, or all of them.
std::string_view SkipBom(std::string_view bytes);

// The text with the ASCII letters a-z in upper case: property names,
// parameters and column headers, which compare without regard to case.
inline std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

}  // namespace tessel::tesport
