/*
 * Checks drawing into the in-memory screen through a headless console, which gives text and
 * attributes back by position. The code page 437 table behind that text is tested in both
 * directions.
 */
#include <gtest/gtest.h>

#include "common/console/headless.h"
#include "common/cp437.h"

namespace tessel::console {
namespace {

TEST(ColourRules, BackgroundModuloEightAndBlinkFromForeground) {
  struct Case { int fg, bg; Attribute attr; };
  // For 30 on 1, the foreground is 16 + 14, so blink gives 0x80 and the colour 14, and with
  // background 1 the result is 0x9E.
  for (Case c : {Case{1, 3, 0x31}, Case{15, 7, 0x7F}, Case{1, 11, 0x31}, Case{15, 15, 0x7F},
                 Case{16, 7, 0xF0}, Case{30, 1, 0x9E}, Case{0, 8, 0x00}}) {
    EXPECT_EQ(MakeAttribute(c.fg, c.bg), c.attr) << c.fg << "," << c.bg;
  }
}

TEST(Screen, PrintAtWritesInCurrentColourAndLeavesCursorAfter) {
  HeadlessConsole con;
  Screen& s = con.screen();
  s.SetColour(0x71);
  s.PrintAt(8, 28, "Rec");
  EXPECT_EQ(con.Text(8, 28, 3), "Rec");
  EXPECT_EQ(con.AttrAt(8, 29), 0x71);
  EXPECT_EQ(s.cursorRow(), 8);
  EXPECT_EQ(s.cursorColumn(), 31);
}

TEST(Screen, ClipsAtEdgesWithoutWrapping) {
  HeadlessConsole con;
  Screen& s = con.screen();
  s.PrintAt(1, 78, "ABCDE");
  EXPECT_EQ(con.Text(1, 78, 3), "ABC");
  EXPECT_EQ(con.Text(2, 1, 2), "  ");
  s.PrintAt(26, 1, "X");   // below the screen: nothing drawn
  // X falls on column -1 and Y on column 0, so only Z reaches column 1.
  s.PrintAt(5, -1, "XYZ");  // left of the screen: only the visible part
  EXPECT_EQ(con.Text(5, 1, 1), "Z");
}

TEST(Screen, DrawsControlBytesAsGlyphs) {
  HeadlessConsole con;
  // The length is given because the text contains a zero byte, which would otherwise end it.
  con.screen().PrintAt(3, 1, std::string("\x1b\x0d\x7f\x00\xf9", 5));
  EXPECT_EQ(con.Text(3, 1, 5), "←♪⌂ ∙");
}

TEST(Cp437, RoundTripsEveryGlyph) {
  for (int b = 1; b < 256; ++b) {
    if (b == 32) continue;
    char32_t cp = cp437::ToUnicode(uint8_t(b));
    EXPECT_EQ(cp437::FromUnicode(cp), b < 32 ? b : b) << b;
  }
  EXPECT_EQ("┌─╖é"_cp, std::string("\xDA\xC4\xB7\x82"));
  EXPECT_EQ(cp437::FromUnicode(U'€'), -1);
}

}  // namespace
}  // namespace tessel::console
