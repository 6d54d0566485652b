/*
 * Clicks on menus, pick lists and fields, and checks which clicks count. Clicks and keys share one
 * script on the headless console and are handled in order. A click outside the mouse range is
 * ignored as if it had not happened; a click in range but outside the list window or the field
 * ends the call with a code that asks the caller to call again. Tests for ignored clicks put a key
 * behind the click, so that the result tells which of the two was acted on.
 */
#include <string>
#include <vector>

#include "kit_fixture.h"

namespace tessel::kit::testing {
namespace {

// The first string is the title and does not count as an item: nine items follow, and item n is at
// index n.
const std::vector<std::string> kMenu = {"Main Menu",     "   File Menu",   "  Print Menu",
                                        " Append Record", " Delete Record", " Insert Record",
                                        "  Record Sort ", "  Search Menu",  " Capture Menu",
                                        "   Quit Menu"};

class MouseTest : public KitTest {
 protected:
  // Fixtures derived from this one that have their own SetUp must call this first, or the console
  // has no mouse.
  void SetUp() override { console.mouse = true; }
  // The main menu at the upper left, confined as the menu confines it:
  // item rows 3-11, columns 4-19.
  void RunMenu(int mask) {
    // The ranges are in pixels, eight to a cell, counted from 0: 24 / 8 + 1 = column 4 and 144 / 8
    // + 1 = column 19.
    MouseRangeX(kit, 24, 144);
    MouseRangeY(kit, 16, 80);
    // key goes in as the mask and comes back as the report, so it has to be set again before each
    // call.
    key = mask;
    PickMenu(kit, result, key, 1, 0x1F, 0x1F, 2, 1, 9, kMenu);
  }
  void Click(int row, int column) { console.Push(Key::Click(row, column)); }
  int result = -99;
  // Has the same name as the namespace alias key. Expressions such as key::Enter still work,
  // because a name before :: is not looked up among variables.
  int key = -99;
};

TEST_F(MouseTest, ShowAndHideFollowTheConsolesMouse) {
  ShowMouse(kit);
  EXPECT_TRUE(kit.mouseShown);
  HideMouse(kit);
  EXPECT_FALSE(kit.mouseShown);
  console.mouse = false;
  ShowMouse(kit);
  EXPECT_FALSE(kit.mouseShown);
}

TEST_F(MouseTest, MenuShowsThePointerAndLeavesItShown) {
  Click(5, 10);
  RunMenu(0);
  EXPECT_TRUE(kit.mouseShown);
}

struct MenuClick {
  const char* what;
  int row, column;
  int mask;
  int result;
  int report;
  friend void PrintTo(const MenuClick& c, std::ostream* os) { *os << c.what; }
};

class MenuClickTest : public MouseTest, public ::testing::WithParamInterface<MenuClick> {};

// Clicks that do nothing are followed by Enter, which picks item 1.
TEST_P(MenuClickTest, PicksTheItemUnderThePointer) {
  const MenuClick& c = GetParam();
  Click(c.row, c.column);
  // When the click picks an item this Enter stays unread, so the script is not checked for
  // leftovers. The report is what tells a click on item 1 from an ignored click followed by Enter.
  console.Type({key::Enter});
  RunMenu(c.mask);
  EXPECT_EQ(result, c.result) << c.what;
  EXPECT_EQ(key, c.report) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, MenuClickTest,
    ::testing::Values(
        MenuClick{"on item 3", 5, 10, 0, 3, menukey::ClickReport},
        MenuClick{"on item 1's leading blank", 3, 4, 0, 1, menukey::ClickReport},
        MenuClick{"on item 9's trailing blank", 11, 19, 0, 9, menukey::ClickReport},
        MenuClick{"on the left edge, out of reach", 5, 3, 0, 1, menukey::EnterReport},
        MenuClick{"below the menu, out of reach", 13, 10, 0x1000, 1, menukey::EnterReport}));

TEST_F(MouseTest, ClickOutsideEndsTheMenuOnlyWithItsBit) {
  // Whole screen in reach.
  MouseRangeX(kit, 0, 639);
  // 0 to 639 and 0 to 199 are 80 columns and 25 rows, so the click at (20, 50) is within reach and
  // the mask alone decides.
  MouseRangeY(kit, 0, 199);
  Click(20, 50);
  console.Type({key::Down, key::Enter});
  key = 0;
  PickMenu(kit, result, key, 1, 0x1F, 0x1F, 2, 1, 9, kMenu);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(key, menukey::EnterReport);

  // Two clicks in one run: the first must be passed over and the second must end the menu with
  // result 0.
  Click(2, 10);  // on the frame: not outside
  Click(20, 50);
  key = menukey::ClickOutside;
  PickMenu(kit, result, key, 1, 0x1F, 0x1F, 2, 1, 9, kMenu);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(key, menukey::ClickReport);
  EXPECT_TRUE(console.script.empty());
}

TEST_F(MouseTest, RangeIsKeptInOrderAndOnTheScreen) {
  MouseRangeX(kit, 144, 24);
  // The bounds are put in order and cut to the screen: 5000 and -3 become 0 to 199.
  MouseRangeY(kit, 5000, -3);
  EXPECT_EQ(kit.mouseMinX, 24);
  EXPECT_EQ(kit.mouseMaxX, 144);
  EXPECT_EQ(kit.mouseMinY, 0);
  EXPECT_EQ(kit.mouseMaxY, 199);
}

TEST_F(MouseTest, MaximumInsideACellReachesThatCell) {
  // The file menu: MouseRangeX(376, 606) reaches columns 48-76.
  const std::vector<std::string> items = {" File Menu ", "  Download Font To LaserJet", "x"};
  // 606 / 8 is 75 with a rest, which lies inside column 76, so that column is reached and 77 is
  // not.
  MouseRangeX(kit, 376, 606);
  MouseRangeY(kit, 8, 56);
  Click(3, 77);  // the right edge: out of reach
  Click(3, 76);
  key = 0;
  PickMenu(kit, result, key, 1, 0x1F, 0x1F, 46, 0, 2, items);
  EXPECT_EQ(result, 2);
}

class ListMouseTest : public MouseTest {
 protected:
  void SetUp() override {
    // The mouse has to be on before the list is used.
    MouseTest::SetUp();
    ASSERT_EQ(Open(1, 4, 5, 19, 22, 1, 0x1F, "LOAD"), 1);
    SetWindowAttribute(kit, 1, 0x17);
  }
  // scroll, item and status are members, so a second Run goes on from where the first one ended.
  void Run() { PickList(kit, 1, scroll, 0x17, int(items.size()), items, item, status); }
  std::vector<std::string> items = {"ADDRESS.TSL", "SCHEDULE.TSL", "THINGS.TSL", ""};
  int scroll = 0, item = 0, status = -99;
};

TEST_F(ListMouseTest, ClickOnAnEntryPicksIt) {
  // The window's top edge is row 5, so entry n stands in row 5 + n and row 7 is entry 2.
  Click(7, 12);
  Run();
  EXPECT_EQ(status, liststatus::Picked);
  EXPECT_EQ(item, 2);
}

TEST_F(ListMouseTest, ClicksOnTheFrameOrBelowTheEntriesDoNothing) {
  Click(5, 10);   // frame
  Click(12, 10);  // a row without an entry
  Click(6, 4);    // left edge
  console.Type({key::Enter});
  Run();
  EXPECT_EQ(status, liststatus::Picked);
  // Still the first entry: the three clicks did not move the bar either.
  EXPECT_EQ(item, 1);
}

TEST_F(ListMouseTest, ClickOutsideGoesOnWhenCalledAgain) {
  console.Type({key::Down, key::Down});
  Click(10, 40);
  Run();
  EXPECT_EQ(status, liststatus::GoingOn);
  // Two steps down reached entry 3, and the click leaves it there. The Up in the next call then
  // leads to 2.
  EXPECT_EQ(item, 3);
  console.Type({key::Up, key::Enter});
  Run();
  EXPECT_EQ(status, liststatus::Picked);
  EXPECT_EQ(item, 2);
}

TEST_F(ListMouseTest, ClickOutOfReachIsIgnored) {
  MouseRangeX(kit, 32, 144);
  MouseRangeY(kit, 40, 160);
  // The same click as in the test before, where it ended the call. Columns now reach from 5 to 19,
  // so it is dropped and Esc ends the list.
  Click(10, 40);
  console.Type({key::Esc});
  Run();
  EXPECT_EQ(status, liststatus::Esc);
}

class FieldMouseTest : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    ASSERT_EQ(Open(4, 10, 17, 59, 19, 1, 0x1F), 4);
    // The interior starts in column 11 and the prompt takes six, so the eight characters stand in
    // columns 17 to 24.
    PrintInWindow(kit, 4, "Name: ");  // field at (18, 17)
  }
  void Run() {
    FieldEditor(kit, 4, field, 1, 0x181, exitkey::Esc, "", position, exitCode);
  }
  std::string field = "abcdefgh";
  int position = 0, exitCode = -99;
};

TEST_F(FieldMouseTest, ClickInTheFieldMovesTheCursorThere) {
  // Column 21 is position 21 - 17 + 1 = 5, so X replaces the e.
  Click(18, 21);
  console.Type({'X', key::Enter});
  Run();
  EXPECT_EQ(field, "abcdXfgh");
  EXPECT_EQ(exitCode, fieldexit::Enter);
}

TEST_F(FieldMouseTest, ClickOutsideTheFieldAsksToGoOn) {
  console.Type({key::Right, 'Y'});
  Click(10, 10);
  Run();
  EXPECT_EQ(exitCode, fieldexit::Continue);
  EXPECT_EQ(field, "aYcdefgh");
  // Right moves to 2 and typing Y there moves on to 3.
  EXPECT_EQ(position, 3);
  // The name prompt calls again while the code is 2.
  console.Type({'Z', key::Enter});
  Run();
  // Run passes 1 as the start, not the position handed back, so Z lands on the a.
  EXPECT_EQ(field, "ZYcdefgh") << "starts again at the given position";
  EXPECT_EQ(exitCode, fieldexit::Enter);
}

TEST_F(FieldMouseTest, ClickOutOfReachIsIgnored) {
  MouseRangeX(kit, 80, 200);
  // Equal bounds leave a single row, 136 / 8 + 1 = 18, the one with the field.
  MouseRangeY(kit, 136, 136);
  Click(10, 10);
  console.Type({key::Enter});
  Run();
  EXPECT_EQ(exitCode, fieldexit::Enter);
}

}  // namespace
}  // namespace tessel::kit::testing
