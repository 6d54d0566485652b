#include <string>

#include "common/cp437.h"
#include "kit_fixture.h"

namespace tessel::kit::testing {
namespace {

TEST_F(KitTest, RemovedWindowRestoresBytesAndAttributesExactly) {
  PaintPattern();
  const Snapshot before = Cells();
  ASSERT_EQ(Open(1, 10, 17, 63, 19), 1);
  EXPECT_NE(Cells(), before);
  PrintInWindow(kit, 1, "   You have created a note & must SAVE your work");
  RemoveWindow(kit, 1);
  EXPECT_EQ(Cells(), before);
  EXPECT_FALSE(WindowOpen(kit, 1));
}

TEST_F(KitTest, FrameAndInteriorOfAThreeRowWindow) {
  PaintPattern();
  ASSERT_EQ(Open(1, 10, 17, 63, 19, 1, 0x1F), 1);
  EXPECT_EQ(console.Text(17, 10, 54), "┌" + Repeat("─", 52) + "┐");
  EXPECT_EQ(console.Text(18, 10, 1), "│");
  EXPECT_EQ(console.Text(18, 11, 52), std::string(52, ' '));
  EXPECT_EQ(console.Text(18, 63, 1), "│");
  EXPECT_EQ(console.Text(19, 10, 1), "└");
  EXPECT_EQ(console.Text(19, 63, 1), "┘");
  for (int c = 10; c <= 63; ++c) EXPECT_EQ(console.AttrAt(18, c), 0x1F) << c;
  // Cells just outside are untouched.
  EXPECT_NE(console.AttrAt(18, 9), 0x1F);
  EXPECT_EQ(console.screen().cursorRow(), 18);
  EXPECT_EQ(console.screen().cursorColumn(), 11);
}

struct FrameCase {
  int style;
  const char* corners;  // top-left, horizontal, top-right, vertical, bottom-left, bottom-right
  friend void PrintTo(const FrameCase& f, std::ostream* os) { *os << "style " << f.style; }
};

class FrameStyleTest : public KitTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameStyleTest, DrawsItsCharacters) {
  const std::string chars = cp437::FromUtf8(GetParam().corners);
  ASSERT_EQ(chars.size(), 6u);
  ASSERT_EQ(Open(3, 5, 5, 9, 8, GetParam().style, 0x17), 3);
  const Screen& s = console.screen();
  EXPECT_EQ(s.At(5, 5).ch, uint8_t(chars[0]));
  EXPECT_EQ(s.At(5, 7).ch, uint8_t(chars[1]));
  EXPECT_EQ(s.At(8, 7).ch, uint8_t(chars[1]));
  EXPECT_EQ(s.At(5, 9).ch, uint8_t(chars[2]));
  EXPECT_EQ(s.At(6, 5).ch, uint8_t(chars[3]));
  EXPECT_EQ(s.At(7, 9).ch, uint8_t(chars[3]));
  EXPECT_EQ(s.At(8, 5).ch, uint8_t(chars[4]));
  EXPECT_EQ(s.At(8, 9).ch, uint8_t(chars[5]));
  EXPECT_EQ(s.At(6, 6).ch, ' ');
}

INSTANTIATE_TEST_SUITE_P(Styles, FrameStyleTest,
                         ::testing::Values(FrameCase{0, "      "}, FrameCase{1, "┌─┐│└┘"},
                                           FrameCase{2, "╔═╗║╚╝"}, FrameCase{3, "╒═╕│╘╛"},
                                           FrameCase{4, "╓─╖║╙╜"}, FrameCase{5, "██████"},
                                           FrameCase{6, "░░░░░░"}, FrameCase{7, "▒▒▒▒▒▒"},
                                           FrameCase{8, "▓▓▓▓▓▓"}));

TEST_F(KitTest, TitleIsCentredOnTheTopEdge) {
  ASSERT_EQ(Open(1, 4, 5, 19, 22, 1, 0x1F, "LOAD"), 1);
  // 14 cells between the corners: 5 lines, LOAD, 5 lines.
  EXPECT_EQ(console.Text(5, 4, 16), "┌─────LOAD─────┐");
}

TEST_F(KitTest, TitleLongerThanTheEdgeIsCut) {
  ASSERT_EQ(Open(1, 1, 1, 6, 3, 1, 0x1F, "ABCDEFGH"), 1);
  EXPECT_EQ(console.Text(1, 1, 6), "┌ABCD┐");
}

struct BadWindow {
  const char* what;
  int left, top, right, bottom, style, number;
  int titleLength;
  friend void PrintTo(const BadWindow& b, std::ostream* os) { *os << b.what; }
};

class BadWindowTest : public KitTest, public ::testing::WithParamInterface<BadWindow> {};

TEST_P(BadWindowTest, GivesMinusOneAndDrawsNothing) {
  PaintPattern();
  const Snapshot before = Cells();
  const BadWindow& b = GetParam();
  int number = b.number;
  MakeWindow(kit, b.left, b.top, b.right, b.bottom, b.style, 0x1F,
             std::string(size_t(b.titleLength), 'T'), number);
  EXPECT_EQ(number, -1) << b.what;
  EXPECT_EQ(Cells(), before) << b.what;
  for (int n = 1; n <= kMaxWindows; ++n) EXPECT_FALSE(WindowOpen(kit, n));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BadWindowTest,
    ::testing::Values(BadWindow{"number 0", 10, 17, 63, 19, 1, 0, 0},
                      BadWindow{"number 33", 10, 17, 63, 19, 1, 33, 0},
                      BadWindow{"number -1", 10, 17, 63, 19, 1, -1, 0},
                      BadWindow{"left 0", 0, 17, 63, 19, 1, 1, 0},
                      BadWindow{"top 0", 10, 0, 63, 19, 1, 1, 0},
                      BadWindow{"right 81", 10, 17, 81, 19, 1, 1, 0},
                      BadWindow{"bottom 26", 10, 17, 63, 26, 1, 1, 0},
                      BadWindow{"no interior column", 10, 17, 11, 19, 1, 1, 0},
                      BadWindow{"no interior row", 10, 17, 63, 18, 1, 1, 0},
                      BadWindow{"corners swapped", 63, 19, 10, 17, 1, 1, 0},
                      BadWindow{"style 9", 10, 17, 63, 19, 9, 1, 0},
                      BadWindow{"style -1", 10, 17, 63, 19, -1, 1, 0},
                      BadWindow{"title of 41", 10, 17, 63, 19, 1, 1, 41}));

TEST_F(KitTest, WholeScreenWindowAndFortyCharacterTitleAreAccepted) {
  EXPECT_EQ(Open(32, 1, 1, 80, 25, 2, 0x1F, std::string(40, 'T')), 32);
  EXPECT_EQ(console.Text(1, 21, 40), std::string(40, 'T'));
}

TEST_F(KitTest, NestedWindowsRemovedInReverseOrder) {
  PaintPattern();
  const Snapshot start = Cells();
  ASSERT_EQ(Open(6, 2, 2, 78, 24), 6);
  const Snapshot withSix = Cells();
  ASSERT_EQ(Open(1, 4, 5, 19, 22), 1);
  const Snapshot withOne = Cells();
  ASSERT_EQ(Open(3, 10, 17, 59, 19, 1, 0x71), 3);
  RemoveWindow(kit, 3);
  EXPECT_EQ(Cells(), withOne);
  RemoveWindow(kit, 1);
  EXPECT_EQ(Cells(), withSix);
  RemoveWindow(kit, 6);
  EXPECT_EQ(Cells(), start);
}

TEST_F(KitTest, RemovingALowerWindowKeepsTheUpperOneOnTop) {
  PaintPattern();
  const Snapshot start = Cells();
  ASSERT_EQ(Open(2, 2, 2, 22, 18, 2, 0x71), 2);  // the key-help window
  PrintInWindow(kit, 2, "under");
  ASSERT_EQ(Open(1, 4, 5, 19, 22, 1, 0x1F, "LOAD"), 1);  // overlaps it
  PrintInWindow(kit, 1, "over");
  const Snapshot both = Cells();
  RemoveWindow(kit, 2);
  // Window 1 still shows whole; what window 2 covered elsewhere is back.
  const Screen& s = console.screen();
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kColumns; ++c) {
      const bool inOne = r >= 5 && r <= 22 && c >= 4 && c <= 19;
      const Cell expected = inOne ? both[(r - 1) * 80 + c - 1] : start[(r - 1) * 80 + c - 1];
      ASSERT_EQ(s.At(r, c), expected) << r << "," << c;
    }
  }
  // Removing window 1 now shows what was there before either window.
  RemoveWindow(kit, 1);
  EXPECT_EQ(Cells(), start);
}

TEST_F(KitTest, AnyRemovalOrderOfThreeOverlappingWindowsEndsWithTheStartScreen) {
  const int orders[][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
  for (const auto& order : orders) {
    PaintPattern();
    const Snapshot start = Cells();
    ASSERT_EQ(Open(1, 5, 5, 40, 15, 1, 0x1F), 1);
    ASSERT_EQ(Open(2, 20, 10, 60, 20, 2, 0x2E), 2);
    ASSERT_EQ(Open(3, 30, 3, 50, 22, 1, 0x4F), 3);
    for (int n : order) RemoveWindow(kit, n);
    EXPECT_EQ(Cells(), start) << order[0] << order[1] << order[2];
  }
}

TEST_F(KitTest, RemovingAWindowThatIsNotOpenDoesNothing) {
  PaintPattern();
  ASSERT_EQ(Open(1, 10, 17, 63, 19), 1);
  const Snapshot withOne = Cells();
  for (int n : {-5, 0, 2, 3, 32, 33}) RemoveWindow(kit, n);
  RemoveWindow(kit, 1);
  const Snapshot afterOne = Cells();
  RemoveWindow(kit, 1);  // a second time
  EXPECT_NE(withOne, afterOne);
  EXPECT_EQ(Cells(), afterOne);
}

TEST_F(KitTest, ReopeningAnOpenNumberReplacesTheWindow) {
  PaintPattern();
  const Snapshot start = Cells();
  ASSERT_EQ(Open(3, 3, 21, 65, 23, 1, 0x1F), 3);
  ASSERT_EQ(Open(3, 10, 5, 30, 9, 1, 0x2F), 3);
  // The first window's cells are back; only the second is on screen.
  EXPECT_EQ(console.screen().At(22, 50), start[(22 - 1) * 80 + 50 - 1]);
  RemoveWindow(kit, 3);
  EXPECT_EQ(Cells(), start);
}

TEST_F(KitTest, ClearWindowUsesTheWindowAttributeAndHomesTheCursor) {
  ASSERT_EQ(Open(1, 4, 5, 19, 22, 1, 0x1F, "LOAD"), 1);
  PrintInWindow(kit, 1, "abc~def");
  SetWindowAttribute(kit, 1, 0x17);
  ClearWindow(kit, 1);
  for (int r = 6; r <= 21; ++r)
    for (int c = 5; c <= 18; ++c) {
      ASSERT_EQ(console.CharAt(r, c), ' ');
      ASSERT_EQ(console.AttrAt(r, c), 0x17);
    }
  EXPECT_EQ(console.AttrAt(5, 4), 0x1F);  // the frame keeps its colour
  PrintInWindow(kit, 1, "x");
  EXPECT_EQ(console.Text(6, 5, 1), "x");
}

TEST_F(KitTest, ClearRegionClearsOnlyThatRectangleClippedToTheInterior) {
  ASSERT_EQ(Open(1, 1, 1, 12, 6, 1, 0x1F), 1);  // interior 10 x 4 at (2, 2)
  for (int i = 0; i < 4; ++i) PrintInWindow(kit, 1, "0123456789");
  SetWindowAttribute(kit, 1, 0x4E);
  ClearRegion(kit, 1, 2, 1, 4, 2);
  EXPECT_EQ(console.Text(2, 2, 10), "0123456789");
  EXPECT_EQ(console.Text(3, 2, 10), "01   56789");
  EXPECT_EQ(console.Text(4, 2, 10), "01   56789");
  EXPECT_EQ(console.AttrAt(3, 4), 0x4E);
  EXPECT_EQ(console.AttrAt(3, 7), 0x1F);
  ClearRegion(kit, 1, 8, 3, 50, 50);  // runs past the interior
  EXPECT_EQ(console.Text(5, 2, 11), "01234567  │");
  ClearRegion(kit, 1, 5, 0, 4, 0);  // empty
  EXPECT_EQ(console.Text(2, 2, 10), "0123456789");
}

TEST_F(KitTest, SetWindowCursorMovesTheWindowAndScreenCursor) {
  ASSERT_EQ(Open(10, 19, 4, 76, 22, 1, 0x17), 10);
  SetWindowCursor(kit, 10, 0, 16);
  EXPECT_EQ(console.screen().cursorRow(), 21);
  EXPECT_EQ(console.screen().cursorColumn(), 20);
  PrintInWindow(kit, 10, "last");
  EXPECT_EQ(console.Text(21, 20, 4), "last");
  SetWindowCursor(kit, 10, 56, 0);  // outside: ignored
  SetWindowCursor(kit, 10, 0, 17);
  SetWindowCursor(kit, 10, -1, 0);
  PrintInWindow(kit, 10, "!");
  EXPECT_EQ(console.Text(21, 24, 1), "!");
}

TEST_F(KitTest, HideWindowCursorHidesTheTextCursor) {
  ASSERT_EQ(Open(2, 17, 12, 65, 19, 1, 0x3F), 2);
  console.screen().ShowCursor(true);
  HideWindowCursor(kit, 2);
  EXPECT_FALSE(console.screen().cursorVisible());
}

TEST_F(KitTest, OperationsOnAClosedWindowDrawNothing) {
  PaintPattern();
  const Snapshot before = Cells();
  PrintInWindow(kit, 4, "text");
  ClearWindow(kit, 4);
  ClearRegion(kit, 4, 0, 0, 5, 5);
  SetWindowAttribute(kit, 4, 0x11);
  SetWrap(kit, 4, 1);
  SetWindowCursor(kit, 4, 1, 1);
  EXPECT_EQ(Cells(), before);
}

TEST_F(KitTest, InitialiseForgetsEveryWindowAndTheMouseRange) {
  ASSERT_EQ(Open(5, 10, 10, 20, 12), 5);
  MouseRangeX(kit, 24, 144);
  MouseRangeY(kit, 16, 80);
  Initialise(kit, 5);
  EXPECT_FALSE(WindowOpen(kit, 5));
  EXPECT_EQ(kit.mouseMinX, 0);
  EXPECT_EQ(kit.mouseMaxX, 639);
  EXPECT_EQ(kit.mouseMinY, 0);
  EXPECT_EQ(kit.mouseMaxY, 199);
}

}  // namespace
}  // namespace tessel::kit::testing
