// The record window: what it shows of records 1 and 7, where it stands,
// and how bytes of any value are drawn.
#include "common/cp437.h"
#include "tesview_fixture.h"

namespace tessel::tesview {
namespace {

TEST_F(TesviewStory, RecordsOneAndSevenShowTheirNineLinesWithLegendsAndLabel) {
  WriteCards("ADDRESS.TSL", StoryRecords(9));
  struct Case { int record; std::vector<int> keys; const char* label; };
  // The viewer starts at record 1, so six PgDn reach record 7.
  for (const Case& c : {Case{1, {}, "           # 1"},
                        Case{7, {key::PgDn, key::PgDn, key::PgDn, key::PgDn, key::PgDn, key::PgDn},
                             "           # 7"}}) {
    SCOPED_TRACE(c.record);
    // Each case has its own console and viewer, so the second cannot pass on what the first left
    // on the screen.
    console::HeadlessConsole fresh;
    Viewer v(fresh);
    for (int k : c.keys) fresh.Type({k});
    fresh.Type({key::F7});
    ASSERT_EQ(RunTesview(v, "address"), 0);
    std::string n = std::to_string(c.record);
    // The frame's top line is row 8 and its left side column 23, so the window's line r is read
    // from row 8 + r, column 24, over the 35 columns inside.
    auto row = [&](int r) { return fresh.Text(8 + r, 24, 35); };
    // The text is taken by value, so the padding changes only the copy.
    auto padded = [](std::string s, std::size_t width) { s.resize(width, ' '); return s; };
    EXPECT_EQ(row(1), padded("Name " + n, 35));
    EXPECT_EQ(row(2), padded("Street " + n, 35));
    EXPECT_EQ(row(3), padded("Town " + n, 35));
    EXPECT_EQ(row(4), padded("Phone " + n, 35));
    EXPECT_EQ(row(5), padded("Mail " + n, 35));
    EXPECT_EQ(row(6), padded("Memo " + n + ".1", 20) + "[∙∙∙∙Quit Esc] ");
    EXPECT_EQ(row(7), padded("Memo " + n + ".2", 20) + "[∙∙∙∙File  F8] ");
    EXPECT_EQ(row(8), padded("Memo " + n + ".3", 20) + "[∙∙Search  F3] ");
    EXPECT_EQ(row(9), padded("Memo " + n + ".4", 20) + c.label + " ");
    EXPECT_EQ(fresh.Text(9 + 8, 44, 14), c.label);  // 14 characters, ending at column 57
  }
}

TEST_F(TesviewStory, TheWindowIsFramedAndTitledInYellowOnBlue) {
  WriteCards("ADDRESS.TSL", StoryRecords(2));
  con.Type({key::F7});
  Run("address");
  EXPECT_EQ(con.Text(8, 23, 1), "┌");
  EXPECT_EQ(con.Text(18, 59, 1), "┘");
  EXPECT_NE(con.RowText(8).find("Tesview∙1.0a"), std::string::npos);
  for (int row = 8; row <= 18; ++row)
    for (int column : {23, 24, 40, 58, 59}) EXPECT_EQ(con.AttrAt(row, column), 0x1E) << row << "," << column;
  EXPECT_EQ(con.Text(9, 22, 1), " ");  // nothing drawn outside the frame
  EXPECT_EQ(con.AttrAt(9, 60), 0x07);
}

TEST_F(TesviewStory, EveryByteOfACardIsDrawnAsItsGlyphInItsOwnCell) {
  // NUL, control codes, "~", CR and LF are data: none may break a line.
  std::string bytes(256, '\0');
  // The bytes run through 0-30 again and again with "~" in place of 31, so each kind of control
  // byte falls in several places. Byte 255 keeps its NUL, as it lies past the 5 x 35 + 4 x 20 =
  // 255 bytes that are drawn.
  for (int i = 0; i < 255; ++i) bytes[size_t(i)] = char(i % 32 == 31 ? '~' : i % 32);
  bytes[3] = '\r';
  bytes[4] = '\n';
  // Byte 176 is the second cell of the first memo, so a bell byte stands there as well as in the
  // address lines.
  bytes[176] = 7;
  testing::WriteFileBytes("CTRL.TSL", bytes);
  con.Type({key::F7});
  Run("ctrl");
  // The first 175 bytes fill five lines of 35. Byte 36, for one, is expected at row 10, column 25.
  for (int i = 0; i < 175; ++i)
    EXPECT_EQ(con.CharAt(9 + i / 35, 24 + i % 35), uint8_t(bytes[size_t(i)])) << i;
  // The memos follow from byte 175, 20 to a line. The third starts at byte 215 and is drawn on row
  // 16.
  for (int memo = 0; memo < 4; ++memo)
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(con.CharAt(14 + memo, 24 + i), uint8_t(bytes[size_t(175 + memo * 20 + i)]));
  EXPECT_EQ(con.Text(14, 44, 15), "[∙∙∙∙Quit Esc] ");
  EXPECT_EQ(con.Text(17, 44, 14), "           # 1");
  EXPECT_EQ(con.Text(18, 23, 1), "└");  // nothing scrolled
  EXPECT_EQ(con.BeepCount(), 0);        // a bell byte in a card is drawn, not rung
}

TEST_F(TesviewStory, RightMovesTheWindowToTheCornerAndBackKeepingTheRecord) {
  WriteCards("ADDRESS.TSL", StoryRecords(4));
  // The screen is copied before the run, as the only record of what lay beneath the window.
  std::vector<console::Cell> before = Cells();
  con.Type({key::PgDn, key::PgDn, key::Right, key::F7});
  Run("address");
  // The corner place is rows 15-25 and columns 44-80, the same size as the middle place, and the
  // two overlap. The cells compared below, rows 8-14 and columns 23-43, lie outside the corner
  // window, so they must hold the old screen again.
  EXPECT_EQ(con.Text(15, 44, 1), "┌");
  EXPECT_EQ(con.Text(25, 80, 1), "┘");
  EXPECT_EQ(WindowRow(1, true), "Name 3" + std::string(29, ' '));
  EXPECT_EQ(Label(true), "           # 3");
  // The middle place is given back as it was.
  for (int row = 8; row <= 14; ++row)
    for (int column = 23; column <= 43; ++column)
      EXPECT_EQ(con.screen().At(row, column), before[size_t((row - 1) * 80 + column - 1)]);
  EXPECT_EQ(con.keptTop, 15);
  EXPECT_EQ(con.keptLeft, 44);
  EXPECT_EQ(con.keptBottom, 25);
  EXPECT_EQ(con.keptRight, 80);
}

TEST_F(TesviewStory, RightTwiceComesBackToTheMiddle) {
  WriteCards("ADDRESS.TSL", StoryRecords(4));
  std::vector<console::Cell> before = Cells();
  con.Type({key::PgDn, key::Right, key::Right, key::F7});
  Run("address");
  EXPECT_EQ(con.Text(8, 23, 1), "┌");
  EXPECT_EQ(WindowRow(1), "Name 2" + std::string(29, ' '));
  // These rows and columns belong to the corner place only. The middle window ends at row 18,
  // column 59, so nothing of it may show here.
  for (int row = 15; row <= 25; ++row)
    for (int column = 60; column <= 80; ++column)
      EXPECT_EQ(con.screen().At(row, column), before[size_t((row - 1) * 80 + column - 1)]);
  EXPECT_EQ(con.keptTop, 8);
  EXPECT_EQ(con.keptLeft, 23);
}

}  // namespace
}  // namespace tessel::tesview
