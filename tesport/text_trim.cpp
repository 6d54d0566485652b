#include "tesport/text_trim.h"

namespace tessel::tesport {
namespace {

// The sets are a few fixed characters: a plain scan is much cheaper than
// find_first_not_of, which searches the set once for every character.
bool In(char c, std::string_view set) {
  for (char s : set)
    if (c == s) return true;
  return false;
}

std::string_view TrimEnds(std::string_view s, std::string_view front, std::string_view back) {
  std::size_t first = 0, last = s.size();
  while (first < last && In(s[first], front)) ++first;
  if (first == last) return s.substr(s.size());
  while (last > first && In(s[last - 1], back)) --last;
  return s.substr(first, last - first);
}

}  // namespace

std::string_view TrimBlanks(std::string_view s) { return TrimEnds(s, " \t", " \t"); }
std::string_view TrimLine(std::string_view s) { return TrimEnds(s, " \t", " \t\r"); }
std::string_view TrimSpaces(std::string_view s) { return TrimEnds(s, " ", " "); }
std::string_view TrimSpacesAndLineEnds(std::string_view s) { return TrimEnds(s, " \n", " \n"); }

std::string_view SkipBom(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

}  // namespace tessel::tesport
