#include "tesport/text_trim.h"

namespace tessel::tesport {
namespace {

std::string_view TrimEnds(std::string_view s, std::string_view front, std::string_view back) {
  const std::size_t first = s.find_first_not_of(front);
  if (first == std::string_view::npos) return s.substr(s.size());
  s.remove_prefix(first);
  const std::size_t last = s.find_last_not_of(back);
  return last == std::string_view::npos ? s.substr(s.size()) : s.substr(0, last + 1);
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
