// The one letter-case rule of the system: only a-z fold to A-Z; every other
// byte, code page 437 letters above 127 included, stays. Searching, sorting,
// base names and file-name matching all use it.
#pragma once
#include <cstddef>
#include <string>

namespace tessel {

inline constexpr char FoldLetter(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }

inline void FoldInPlace(char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) text[i] = FoldLetter(text[i]);
}

inline void FoldInPlace(std::string& text) { FoldInPlace(text.data(), text.size()); }

}  // namespace tessel
