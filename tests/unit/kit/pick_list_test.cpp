#include <string>
#include <vector>

#include "kit_fixture.h"

namespace tessel::kit::testing {
namespace {

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back("FILE" + std::to_string(i) + ".TSL");
  return items;
}

// n times the key, then Enter.
std::vector<int> Repeated(int code, int n) {
  std::vector<int> keys(size_t(n), code);
  keys.push_back(key::Enter);
  return keys;
}

// The file picker's window: interior rows 6-21, columns 5-18 (14 x 16).
class ListTest : public KitTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Open(1, 4, 5, 19, 22, 1, 0x1F, "LOAD"), 1);
    SetWindowAttribute(kit, 1, 0x17);
  }
  void Run(const std::vector<std::string>& items, int count = -1) {
    PickList(kit, 1, scroll, 0x17, count < 0 ? int(items.size()) : count, items, item, status);
  }
  std::string Row(int screenRow) const { return console.Text(screenRow, 5, 14); }
  int scroll = 0;
  int item = 0;
  int status = -99;
};

TEST_F(ListTest, DrawsEntriesWithTheBarOnTheFirst) {
  EXPECT_THROW(Run({"ADDRESS.TSL", "THINGS.TSL", ""}), console::ScriptEnded);
  EXPECT_EQ(Row(6), "ADDRESS.TSL   ");
  EXPECT_EQ(Row(7), "THINGS.TSL    ");
  EXPECT_EQ(Row(8), std::string(14, ' '));
  EXPECT_EQ(Row(21), std::string(14, ' '));
  for (int c = 5; c <= 18; ++c) {
    EXPECT_EQ(console.AttrAt(6, c), 0x71) << c;  // reverse of 0x17
    EXPECT_EQ(console.AttrAt(7, c), 0x17) << c;
    EXPECT_EQ(console.AttrAt(21, c), 0x17) << c;
  }
  EXPECT_EQ(console.AttrAt(5, 4), 0x1F);  // frame untouched
  EXPECT_EQ(console.Text(5, 4, 16), "┌─────LOAD─────┐");
}

TEST_F(ListTest, OptionGivesTheBarColourWhenItDiffers) {
  const std::vector<std::string> items = {"A", "B"};
  EXPECT_THROW(PickList(kit, 1, scroll, 0x4E, 2, items, item, status), console::ScriptEnded);
  EXPECT_EQ(console.AttrAt(6, 5), 0x4E);
  EXPECT_EQ(console.AttrAt(7, 5), 0x17);
  // Option 0 would be black on black: reverse video instead.
  EXPECT_THROW(PickList(kit, 1, scroll, 0, 2, items, item, status), console::ScriptEnded);
  EXPECT_EQ(console.AttrAt(6, 5), 0x71);
}

struct ListCase {
  const char* what;
  int entries;
  int scrollIn, itemIn;
  std::vector<int> keys;
  int status, item, scroll;
  friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }
};

class ListCaseTest : public ListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListCaseTest, EndsWithStatusItemAndScroll) {
  const ListCase& c = GetParam();
  for (int k : c.keys) console.Push(Key::Code(k));
  scroll = c.scrollIn;
  item = c.itemIn;
  Run(Numbered(c.entries));
  EXPECT_EQ(status, c.status) << c.what;
  EXPECT_EQ(item, c.item) << c.what;
  EXPECT_EQ(scroll, c.scroll) << c.what;
  EXPECT_TRUE(console.script.empty()) << c.what;
  // The top row shows the entry at the scroll position, the bar the item.
  EXPECT_EQ(Row(6).substr(0, 4), "FILE") << c.what;
  EXPECT_EQ(console.Text(6 + c.item - 1 - c.scroll, 5, 14),
            ("FILE" + std::to_string(c.item) + ".TSL" + std::string(14, ' ')).substr(0, 14))
      << c.what;
  EXPECT_EQ(console.AttrAt(6 + c.item - 1 - c.scroll, 5), 0x71) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ListCaseTest,
    ::testing::Values(
        ListCase{"Enter on the first", 3, 0, 0, {key::Enter}, 1, 1, 0},
        ListCase{"Down twice", 3, 0, 0, {key::Down, key::Down, key::Enter}, 1, 3, 0},
        ListCase{"Down stops at the last", 3, 0, 0, {key::Down, key::Down, key::Down, key::Enter}, 1, 3, 0},
        ListCase{"Up stops at the first", 3, 0, 0, {key::Up, key::Enter}, 1, 1, 0},
        ListCase{"Esc keeps the highlight", 3, 0, 0, {key::Down, key::Esc}, 0, 2, 0},
        ListCase{"Down past the visible rows scrolls", 30, 0, 0,
                 Repeated(key::Down, 20), 1, 21, 5},
        ListCase{"Up above the top row scrolls back", 30, 10, 11, {key::Up, key::Up, key::Enter}, 1, 9, 8},
        ListCase{"PgDn", 30, 0, 0, {key::PgDn, key::Enter}, 1, 17, 14},
        ListCase{"PgDn then PgUp", 30, 0, 0, {key::PgDn, key::PgUp, key::Enter}, 1, 1, 0},
        ListCase{"End", 30, 0, 0, {key::End, key::Enter}, 1, 30, 14},
        ListCase{"End then Home", 30, 0, 0, {key::End, key::Home, key::Enter}, 1, 1, 0},
        ListCase{"PgDn in a short list", 3, 0, 0, {key::PgDn, key::Enter}, 1, 3, 0},
        ListCase{"scroll in, no item: top row highlighted", 30, 10, 0, {key::Enter}, 1, 11, 10},
        ListCase{"scroll in beyond the end is kept to the last page", 30, 100, 0, {key::Enter}, 1,
                 15, 14},
        ListCase{"negative scroll in", 30, -4, 0, {key::Enter}, 1, 1, 0},
        ListCase{"item in below the page scrolls to it", 30, 0, 25, {key::Enter}, 1, 25, 9},
        ListCase{"item in above the page scrolls to it", 30, 20, 3, {key::Enter}, 1, 3, 2},
        ListCase{"item in out of the list", 30, 5, 31, {key::Enter}, 1, 6, 5},
        ListCase{"other keys do nothing", 3, 0, 0, {key::F1, key::Left, key::Tab, ' ', key::Enter}, 1, 1, 0}));

TEST_F(ListTest, ACharacterJumpsToTheNextEntryBeginningWithIt) {
  const std::vector<std::string> items = {"ADDRESS.TSL", "SCHEDULE.TSL", "SALES.TSL", "THINGS.TSL", ""};
  console.Type({'t'});
  console.Type({key::Enter});
  Run(items);
  EXPECT_EQ(item, 4);
  console.Type({'s', 's', 's', key::Enter});
  item = 0;
  Run(items);
  EXPECT_EQ(item, 2);  // round the end: 2, 3, 2
  console.Type({'z', key::Enter});
  item = 0;
  Run(items);
  EXPECT_EQ(item, 1);
}

TEST_F(ListTest, TheEmptyLastEntryCanBePicked) {
  console.Type({key::Down, key::Enter});
  Run({"ADDRESS.TSL", ""}, 2);
  EXPECT_EQ(status, liststatus::Picked);
  EXPECT_EQ(item, 2);
}

TEST_F(ListTest, CountBelowTheEntriesListsOnlyThatMany) {
  console.Type({key::End, key::Enter});
  Run({"A.TSL", "B.TSL", ""}, 2);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(Row(8), std::string(14, ' '));
}

TEST_F(ListTest, LongEntriesAreCutAtTheRightEdge) {
  console.Type({key::Enter});
  Run({"A-VERY-LONG-FILE-NAME.TSL"});
  EXPECT_EQ(console.Text(6, 5, 15), "A-VERY-LONG-FI│");
}

TEST_F(ListTest, CursorIsHiddenWhileTheListRunsAndComesBack) {
  console.screen().ShowCursor(true);
  EXPECT_THROW(Run({"A"}), console::ScriptEnded);
  EXPECT_FALSE(console.screen().cursorVisible());
  console.Type({key::Esc});
  console.screen().ShowCursor(true);
  Run({"A"});
  EXPECT_TRUE(console.screen().cursorVisible());
}

TEST_F(ListTest, NoEntriesOrNoWindowEndAtOnce) {
  PaintPattern();
  const Snapshot before = Cells();
  console.Type({key::Enter});
  item = 5;
  PickList(kit, 1, scroll, 0x17, 0, {"A"}, item, status);
  EXPECT_EQ(status, liststatus::Esc);
  EXPECT_EQ(item, 0);
  PickList(kit, 9, scroll, 0x17, 1, {"A"}, item, status);
  EXPECT_EQ(status, liststatus::Esc);
  PickList(kit, 1, scroll, 0x17, 3, {}, item, status);
  EXPECT_EQ(status, liststatus::Esc);
  EXPECT_EQ(Cells(), before);
  EXPECT_EQ(console.script.size(), 1u);
}

}  // namespace
}  // namespace tessel::kit::testing
