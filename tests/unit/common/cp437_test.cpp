#include "common/cp437.h"

#include <gtest/gtest.h>

namespace tessel::cp437 {
namespace {

// The whole-text conversion gives every byte's glyph exactly as the
// one-character encoder does, in any run of bytes and after text already
// there; byte 0 may stand for another glyph.
TEST(Cp437, TextToUtf8MatchesTheGlyphOfEveryByte) {
  std::string all, expected;
  for (int b = 255; b >= 0; --b) {
    all += char(b);
    AppendUtf8(expected, ToUnicode(uint8_t(b)));
    std::string one;
    AppendUtf8(one, ToUnicode(uint8_t(b)));
    EXPECT_EQ(ToUtf8(std::string(1, char(b))), one) << b;
  }
  EXPECT_EQ(ToUtf8(all), expected);
  std::string out = "kept ";
  AppendGlyphsUtf8(out, std::string("A\0B", 3), U'␀');
  EXPECT_EQ(out, "kept A␀B");
  EXPECT_EQ(ToUtf8(std::string("\0\xB3", 2)), " │");
  EXPECT_EQ(ToUtf8(""), "");
}

}  // namespace
}  // namespace tessel::cp437
