#include <string>
#include <vector>

#include "common/cp437.h"
#include "kit_fixture.h"

namespace tessel::kit::testing {
namespace {

const std::vector<std::string> kMainMenu = {
    "Main Menu",      "   File Menu",   "  Print Menu",  " Append Record", " Delete Record",
    " Insert Record", "  Record Sort ", "  Search Menu", " Capture Menu",  "   Quit Menu"};

class MenuTest : public KitTest {
 protected:
  // The main menu at its upper-left place: frame corner at (2, 3).
  void RunMain(int mask, console::Attribute highlight = 0x1F) {
    key = mask;
    PickMenu(kit, result, key, 1, 0x1F, highlight, 2, 1, 9, kMainMenu);
  }
  void Script(std::initializer_list<int> keys) { console.Type(keys); }
  int result = -99;
  int key = -99;
};

TEST_F(MenuTest, MainMenuDrawsFrameTitleAndPaddedItems) {
  EXPECT_THROW(RunMain(0), console::ScriptEnded);  // look while it waits
  EXPECT_EQ(console.Text(2, 3, 18), "┌───Main Menu────┐");
  EXPECT_EQ(console.Text(3, 3, 18), "│    File Menu   │");
  EXPECT_EQ(console.Text(6, 3, 18), "│  Delete Record │");
  EXPECT_EQ(console.Text(11, 3, 18), "│    Quit Menu   │");
  EXPECT_EQ(console.Text(12, 3, 18), "└────────────────┘");
  // The bar covers the whole item row, in reverse video of the one colour.
  for (int c = 4; c <= 19; ++c) {
    EXPECT_EQ(console.AttrAt(3, c), 0x71) << c;
    EXPECT_EQ(console.AttrAt(4, c), 0x1F) << c;
  }
  EXPECT_EQ(console.AttrAt(3, 3), 0x1F);
  EXPECT_FALSE(console.screen().cursorVisible());
}

TEST_F(MenuTest, HighlightAttributeIsUsedWhenItDiffers) {
  Script({key::Down});
  EXPECT_THROW(RunMain(0, 0x4E), console::ScriptEnded);
  EXPECT_EQ(console.AttrAt(3, 10), 0x1F);
  EXPECT_EQ(console.AttrAt(4, 10), 0x4E);
}

struct Placement {
  const char* what;
  int column, row;
  std::vector<std::string> items;
  int left, top, right, bottom;
  friend void PrintTo(const Placement& p, std::ostream* os) { *os << p.what; }
};

class PlacementTest : public MenuTest, public ::testing::WithParamInterface<Placement> {};

// The callers' mouse ranges cover exactly the item rows found here.
TEST_P(PlacementTest, FrameSitsOneRowAndColumnBeyondThePosition) {
  const Placement& p = GetParam();
  const int count = int(p.items.size()) - 1;
  PaintPattern();
  const Snapshot before = Cells();
  key = 0;
  EXPECT_THROW(PickMenu(kit, result, key, 1, 0x1F, 0x1F, p.column, p.row, count, p.items),
               console::ScriptEnded);
  const Screen& s = console.screen();
  EXPECT_EQ(s.At(p.top, p.left).ch, 0xDA) << p.what;
  EXPECT_EQ(s.At(p.top, p.right).ch, 0xBF) << p.what;
  if (p.bottom <= Screen::kRows) {
    EXPECT_EQ(s.At(p.bottom, p.left).ch, 0xC0) << p.what;
    EXPECT_EQ(s.At(p.bottom, p.right).ch, 0xD9) << p.what;
  }
  EXPECT_EQ(s.At(p.top + count, p.left + 2).ch, uint8_t(p.items[size_t(count)][0])) << p.what;
  EXPECT_EQ(s.At(p.top + 1, p.left + 2).ch, uint8_t(p.items[1][0])) << p.what;
  // Nothing outside the frame changed.
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kColumns; ++c) {
      if (r < p.top || r > p.bottom || c < p.left || c > p.right) {
        ASSERT_EQ(s.At(r, c), before[(r - 1) * 80 + c - 1]) << p.what << " " << r << "," << c;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Menus, PlacementTest,
    ::testing::Values(
        Placement{"main menu, top", 2, 1, kMainMenu, 3, 2, 20, 12},
        // Its last item is on row 25: the bottom edge falls off the screen.
        Placement{"main menu, bottom", 62, 15, kMainMenu, 63, 16, 80, 26},
        Placement{"file menu",
                  46,
                  0,
                  {" File Menu ", "    Open An Existing File", "      New File Creation",
                   "  Name A Default Data File", "       Delete A File", "  Change Drive \\ Directory",
                   "  Download Font To LaserJet", "   Save File and Continue"},
                  47,
                  1,
                  77,
                  9},
        Placement{"quit menu",
                  41,
                  2,
                  {"Select", " Save Current File with Changes", "  Do Not Save / Ignore Changes",
                   "  Save File With New File Name"},
                  42,
                  3,
                  76,
                  7},
        Placement{"search menu",
                  0,
                  0,
                  {"Search Menu", "  Text Search", " First Record", "  Last Record ", " Find Record #"},
                  1,
                  1,
                  18,
                  6},
        Placement{"title wider than the items", 10, 10, {"A Long Title Here", "x", "y"}, 11, 11, 31,
                  14}));

TEST_F(MenuTest, SixteenItemsAreTheMost) {
  std::vector<std::string> items = {"LASER PRINTERS ────────────"_cp};
  for (int i = 1; i <= 16; ++i) items.push_back("│      Entry "_cp + std::to_string(i));
  console.Type({key::Up, key::Enter});
  key = 0;
  PickMenu(kit, result, key, 1, 0x1F, 0x1F, 2, 2, 16, items);
  EXPECT_EQ(result, 16);
  items.push_back("one more");
  key = 0;
  PickMenu(kit, result, key, 1, 0x1F, 0x1F, 2, 2, 17, items);
  EXPECT_EQ(result, -1);
}

struct NavCase {
  const char* what;
  std::vector<int> keys;
  int result;
  int report;
  friend void PrintTo(const NavCase& n, std::ostream* os) { *os << n.what; }
};

class NavigationTest : public MenuTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(NavigationTest, EndsWithItemAndKey) {
  for (int k : GetParam().keys) console.Push(Key::Code(k));
  RunMain(0x0FEF);
  EXPECT_EQ(result, GetParam().result) << GetParam().what;
  EXPECT_EQ(key, GetParam().report) << GetParam().what;
  EXPECT_TRUE(console.script.empty()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NavigationTest,
    ::testing::Values(NavCase{"Enter on the first item", {key::Enter}, 1, 0x1C00},
                      NavCase{"Down twice", {key::Down, key::Down, key::Enter}, 3, 0x1C00},
                      NavCase{"Up wraps to the last", {key::Up, key::Enter}, 9, 0x1C00},
                      NavCase{"Down wraps to the first",
                              {key::End, key::Down, key::Enter}, 1, 0x1C00},
                      NavCase{"Home", {key::Down, key::Down, key::Home, key::Enter}, 1, 0x1C00},
                      NavCase{"Esc", {key::Down, key::Esc}, 0, 0x0100},
                      NavCase{"F1", {key::Down, key::F1}, 0, 0x3B00},
                      NavCase{"F2", {key::F2}, 0, 0x3C00},
                      NavCase{"F3", {key::F3}, 0, 0x3D00},
                      NavCase{"F4", {key::F4}, 0, 0x3E00},
                      NavCase{"F5 does nothing", {key::F5, key::Enter}, 1, 0x1C00},
                      NavCase{"F6", {key::F6}, 0, 0x4000},
                      NavCase{"F7", {key::F7}, 0, 0x4100},
                      NavCase{"F8", {key::F8}, 0, 0x4200},
                      NavCase{"F9", {key::F9}, 0, 0x4300},
                      NavCase{"F10", {key::F10}, 0, 0x4400},
                      NavCase{"Left", {key::Left}, 0, 0x4B00},
                      NavCase{"Right", {key::Right}, 0, 0x4D00},
                      NavCase{"other keys do nothing",
                              {'x', key::PgDn, key::F11, key::Tab, key::Down, key::Enter}, 2, 0x1C00}));

TEST_F(MenuTest, WithoutExitKeysFunctionKeysDoNothing) {
  console.Type({key::F1, key::F10, key::Left, key::Right, key::Down, key::Enter});
  RunMain(0);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(key, 0x1C00);
}

TEST_F(MenuTest, HighlightFollowsTheKeys) {
  console.Type({key::Down, key::Down, key::Up});
  EXPECT_THROW(RunMain(0), console::ScriptEnded);
  EXPECT_EQ(console.AttrAt(3, 5), 0x1F);
  EXPECT_EQ(console.AttrAt(4, 5), 0x71);
  EXPECT_EQ(console.AttrAt(5, 5), 0x1F);
}

TEST_F(MenuTest, ScreenAndCursorComeBackWhenTheMenuEnds) {
  PaintPattern();
  console.screen().MoveCursor(20, 30);
  console.screen().ShowCursor(true);
  const Snapshot before = Cells();
  console.Type({key::Down, key::F3});
  RunMain(0x0FEF);
  EXPECT_EQ(Cells(), before);
  EXPECT_EQ(console.screen().cursorRow(), 20);
  EXPECT_EQ(console.screen().cursorColumn(), 30);
  EXPECT_TRUE(console.screen().cursorVisible());
}

TEST_F(MenuTest, MenuOverAnOpenWindowLeavesTheWindowIntact) {
  ASSERT_EQ(Open(6, 2, 2, 78, 24, 1, 0x1F, "Note"), 6);
  const Snapshot withWindow = Cells();
  console.Type({key::Esc});
  key = 0x10;
  PickMenu(kit, result, key, 1, 0x1F, 0x1F, 2, 2, 2, {"Note Menu", "  Return", "  Abandon"});
  EXPECT_EQ(Cells(), withWindow);
  RemoveWindow(kit, 6);
  EXPECT_EQ(Cells(), Snapshot{});
}

struct RefusedMenu {
  const char* what;
  int column, row, count, style;
  size_t itemCount;  // elements given, title included
  friend void PrintTo(const RefusedMenu& m, std::ostream* os) { *os << m.what; }
};

class RefusedMenuTest : public MenuTest, public ::testing::WithParamInterface<RefusedMenu> {};

TEST_P(RefusedMenuTest, GivesMinusOneWithoutDrawingOrReading) {
  const RefusedMenu& m = GetParam();
  PaintPattern();
  const Snapshot before = Cells();
  std::vector<std::string> items(m.itemCount, "An Item Of Twenty Ch");
  console.Type({key::Enter});
  key = 0x0FEF;
  PickMenu(kit, result, key, m.style, 0x1F, 0x1F, m.column, m.row, m.count, items);
  EXPECT_EQ(result, -1) << m.what;
  EXPECT_EQ(key, 0) << m.what;
  EXPECT_EQ(Cells(), before) << m.what;
  EXPECT_EQ(console.script.size(), 1u) << m.what;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedMenuTest,
    ::testing::Values(RefusedMenu{"no items", 2, 1, 0, 1, 1},
                      RefusedMenu{"seventeen items", 2, 1, 17, 1, 18},
                      RefusedMenu{"fewer texts than the count", 2, 1, 5, 1, 5},
                      RefusedMenu{"too far right", 58, 1, 3, 1, 4},
                      RefusedMenu{"too far down", 2, 20, 5, 1, 6},
                      RefusedMenu{"top edge off the screen", 2, -1, 3, 1, 4},
                      RefusedMenu{"negative column", -2, 1, 3, 1, 4},
                      RefusedMenu{"frame style 9", 2, 1, 3, 9, 4}));

TEST_F(MenuTest, RightmostMenuThatFitsIsAccepted) {
  std::vector<std::string> items(4, "An Item Of Twenty Ch");  // frame 24 wide
  console.Type({key::Enter});
  key = 0;
  PickMenu(kit, result, key, 2, 0x1F, 0x1F, 56, 20, 3, items);
  EXPECT_EQ(result, 1);
}

}  // namespace
}  // namespace tessel::kit::testing
