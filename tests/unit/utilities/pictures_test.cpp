/*
 * Checks the drawn pictures by reading characters and colour attributes back from the test
 * console: the banner, the emblem disc, the title screen made of two discs, and the About box.
 * Besides the picture, the tests check what a call leaves behind for the next drawing, such as the
 * current colour, the cursor or the advanced row.
 */
#include "tessel/utilities/pictures.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "support/program_fixture.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"

namespace tessel::utilities {
namespace {

class PicturesTest : public testing::ProgramTest {
 protected:
  std::string Text(int row, int column, int length) { return console.Text(row, column, length); }
};

TEST_F(PicturesTest, BannerIsSixRowsOfNineteenBlockCharacters) {
  ASSERT_EQ(kBannerRows.size(), 6u);
  bool anyInk = false;
  for (std::string_view row : kBannerRows) {
    // The rows are UTF-8, where a block character takes three bytes; in CP437 each is one byte, so
    // the size equals the width on screen.
    const std::string bytes = cp437::FromUtf8(row);
    EXPECT_EQ(bytes.size(), 19u) << row;
    for (char c : bytes) {
      EXPECT_TRUE(c == ' ' || c == '\xDB' || c == '\xDF' || c == '\xDC') << row;
      // Without this, a banner of nothing but spaces would pass.
      anyInk |= c != ' ';
    }
  }
  EXPECT_TRUE(anyInk);
}

TEST_F(PicturesTest, BannerStandsAtRow12Column38LightGreyOnBlue) {
  DrawBanner(program);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Text(12 + i, 38, 19), std::string(kBannerRows[std::size_t(i)]));
    // 0x17 is light grey (7) on blue (1). The banner covers columns 38 to 56, which is 38 + 19 -
    // 1.
    EXPECT_EQ(console.AttrAt(12 + i, 38), 0x17);
    EXPECT_EQ(console.AttrAt(12 + i, 56), 0x17);
  }
  EXPECT_EQ(console.AttrAt(12, 57), 0x07) << "nothing beyond 19 columns";
  EXPECT_EQ(console.screen().colour(), 0x71);
}

TEST_F(PicturesTest, EmblemIsADiscAndAdvancesTheRow) {
  // The emblem takes the current colour, so it is set before drawing.
  editor::SetColour(program, 0x31);
  int row = 3;
  DrawEmblem(program, row, 4);
  // The row is passed by reference and moves past the nine rows drawn, 3 to 11.
  EXPECT_EQ(row, 12);
  EXPECT_EQ(Text(3, 7, 8), " ▄▄▄▄▄▄ ");
  EXPECT_EQ(Text(6, 4, 14), "▐████████████▌");
  EXPECT_EQ(Text(7, 4, 14), "██████████████");
  EXPECT_EQ(Text(9, 5, 12), "████████████");
  EXPECT_EQ(Text(11, 7, 8), " ▀▀▀▀▀▀ ");
  EXPECT_EQ(console.AttrAt(7, 4), 0x31);
  EXPECT_EQ(console.AttrAt(2, 4), 0x07) << "nothing above the first row";
}

TEST_F(PicturesTest, TitleScreenLeavesABlueCrescent) {
  bool shown = false;
  editor::ShowTitleScreen(program, shown);
  // The light disc at (1, 1) covers the blue one at (3, 4) except on its
  // lower right.
  EXPECT_EQ(Text(7, 5, 1), "█");
  // Column 5 lies in both discs and shows the light one. The light disc ends at column 14 and row
  // 9, so column 17 and row 10 below show the blue one.
  EXPECT_EQ(console.AttrAt(7, 5), 0x3B);
  EXPECT_EQ(Text(7, 17, 1), "█");
  EXPECT_EQ(console.AttrAt(7, 17), 0x31);
  EXPECT_EQ(Text(10, 6, 10), "▀████████▀");
  EXPECT_EQ(console.AttrAt(10, 8), 0x31);
}

TEST_F(PicturesTest, AboutBoxShowsOnlyTheProductLineAtFirst) {
  // Moved away from the corner first, so that finding the cursor at (1, 1) afterwards means
  // something.
  console.screen().MoveCursor(5, 5);
  DrawAboutBox(program);
  EXPECT_EQ(Text(15, 2, 21), "┌───────────────────╖");
  EXPECT_EQ(Text(24, 2, 21), "╘═══════════════════╝");
  EXPECT_EQ(Text(19, 3, 19), "Tessel Version 1.2t");
  EXPECT_EQ(console.AttrAt(19, 3), 0x7F);
  // "Tessel" fills columns 3 to 8 in the brighter colour; the version text starts after it.
  EXPECT_EQ(console.AttrAt(19, 8), 0x7F);
  EXPECT_EQ(console.AttrAt(19, 9), 0x71);
  for (int row : {16, 17, 18, 20, 21, 22, 23}) EXPECT_EQ(Text(row, 3, 19), std::string(19, ' ')) << row;
  EXPECT_EQ(console.screen().cursorRow(), 1);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
  EXPECT_EQ(console.screen().colour(), 0x71);
}

TEST_F(PicturesTest, AboutBoxBringsBackTheCopyIndicators) {
  // With a record buffered and a line marked, the box also shows both copy indicators and the
  // marked text, and the product line is gone from row 19.
  program.editor.recordBuffered = true;
  program.editor.lineMarked = true;
  program.editor.markedLine = "marked line";
  DrawAboutBox(program);
  EXPECT_EQ(Text(16, 3, 19), "[COPY↓RECORD Alt-O]");
  EXPECT_EQ(Text(22, 3, 19), "[COPY↓FIELD  Alt-C]");
  EXPECT_EQ(Text(23, 3, 13), "marked line..");
  EXPECT_EQ(Text(19, 3, 19), std::string(17, ' ') + "..");
  EXPECT_EQ(console.screen().colour(), 0x71);
}

}  // namespace
}  // namespace tessel::utilities
