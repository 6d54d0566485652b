// The one letter-case rule of searching and sorting: only a-z fold to A-Z;
// every other byte, code page 437 letters above 127 included, stays.
#pragma once
#include <cstddef>

namespace tessel::recordops {

inline constexpr char FoldLetter(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }

inline void FoldInPlace(char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) text[i] = FoldLetter(text[i]);
}

}  // namespace tessel::recordops
