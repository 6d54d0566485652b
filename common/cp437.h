// Code page 437: the single-byte character set of every card, note and
// help file, and of every text the programs draw.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tessel::cp437 {

// The Unicode code point of the glyph that a byte shows on screen. Control
// codes 0-31 and 127 map to their PC glyphs (☺, ♪, ⌂ …), 0 to a blank.
char32_t ToUnicode(uint8_t byte);

// The byte for a Unicode code point, or -1 when code page 437 has no such
// character. Plain ASCII control codes map to themselves.
int FromUnicode(char32_t codePoint);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// Code page 437 bytes to UTF-8 (every byte as its glyph).
std::string ToUtf8(std::string_view bytes);
// The same appended to `out`; byte 0 may be drawn as another glyph.
void AppendGlyphsUtf8(std::string& out, std::string_view bytes, char32_t nulGlyph = U' ');

// UTF-8 text (as written in source code and tests) to code page 437 bytes;
// characters the code page lacks become '?'. Control codes stay as they are.
std::string FromUtf8(std::string_view utf8);

}  // namespace tessel::cp437

// "┌──┐"_cp: a code page 437 string from a UTF-8 literal.
inline std::string operator""_cp(const char* text, std::size_t length) {
  return tessel::cp437::FromUtf8(std::string_view(text, length));
}
