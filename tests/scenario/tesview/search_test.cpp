// Searching: the prompt, the order in which records are looked at, and a
// match running across the end of a line.
#include "tesview_fixture.h"

namespace tessel::tesview {
namespace {

struct SearchStory : TesviewStory {
  void SetUp() override {
    std::vector<CardRecord> records = StoryRecords(8);
    records[2].SetLine(4, "only here: zanzibar");  // record 3 alone
    // Record 6: "HARBOUR" split over the end of line 1 into line 2.
    std::string line1(35, ' ');
    line1.replace(31, 4, "harb");
    records[5].SetLine(1, line1);
    records[5].SetLine(2, "our road");
    WriteCards("ADDRESS.TSL", records);
  }
};

TEST_F(SearchStory, ThePromptAsksInItsOwnWindowAndGivesTheScreenBack) {
  con.Type({key::F3});
  con.Type("abc");
  // Looked at while the prompt waits for the next key: no more script.
  EXPECT_THROW(Run("address"), console::ScriptEnded);
  // The exception left the prompt on the screen. Its corner is at row 17, column 12, so the text
  // starts one cell further in: 26 characters of question and 3 typed.
  EXPECT_EQ(con.Text(17, 12, 1), "┌");
  EXPECT_EQ(con.Text(18, 13, 29), "Enter text to search for: abc");
  EXPECT_EQ(con.AttrAt(18, 13), 0x3F);
}

TEST_F(SearchStory, FindsTheTextWhereverItIsAndKeepsTheRecordOtherwise) {
  struct Case { const char* story; std::vector<int> before; const char* typed; const char* label; };
  // A search starts at the record after the current one, wraps past the last, and comes to the
  // current one at the end. From record 3, "zanzibar" is looked for in 4 to 8, 1 and 2 before 3
  // itself. An empty text matches the first record looked at, hence 2 to 3.
  const Case cases[] = {
      {"forward to the next match", {}, "name 4", "           # 4"},
      {"case does not matter", {}, "ZanZiBar", "           # 3"},
      {"across the end of line 1 into line 2", {}, "harbour", "           # 6"},
      {"round from the last record to the first", {key::End}, "name 2", "           # 2"},
      {"only the current record holds it: found last", {key::PgDn, key::PgDn}, "zanzibar",
       "           # 3"},
      {"no match: the record stays", {key::PgDn}, "nowhere", "           # 2"},
      {"an empty text goes to the next record", {key::PgDn}, "", "           # 3"},
      {"memo lines are searched too", {}, "memo 7.4", "           # 7"},
      {"legend texts are not part of a record", {}, "quit esc", "           # 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    console::HeadlessConsole fresh;
    Viewer v(fresh);
    for (int k : c.before) fresh.Type({k});
    fresh.Type({key::F3});
    fresh.Type(c.typed);
    fresh.Type({key::Enter, key::F7});
    RunTesview(v, "address");
    EXPECT_EQ(fresh.Text(17, 44, 14), c.label);
    // Unlike paging past an end, a search without a match makes no sound.
    EXPECT_EQ(fresh.BeepCount(), 0);
  }
}

TEST_F(SearchStory, LeftAsksTooAndTheTextIsKeptForTheNextSearch) {
  con.Type({key::Left});
  con.Type("memo");
  con.Type({key::Enter});     // record 2
  // Enter alone accepts the text kept from the first search. Every record has memo lines, so each
  // search moves on by exactly one.
  con.Type({key::F3, key::Enter});  // the same text again: record 3
  con.Type({key::F7});
  Run("address");
  EXPECT_EQ(Label(), "           # 3");
  EXPECT_EQ(viewer.searchText, "MEMO");
}

TEST_F(SearchStory, EscInThePromptStillSearchesForWhatWasTyped) {
  con.Type({key::F3});
  con.Type("name 5   ");
  con.Type({key::Esc, key::F7});
  Run("address");
  // The text is kept in upper case and without the three trailing blanks typed.
  EXPECT_EQ(viewer.searchText, "NAME 5");
  EXPECT_EQ(Label(), "           # 5");
}

TEST_F(SearchStory, AfterASearchEscGivesTheWholeScreenBack) {
  // Taken before the run, and compared after leaving by Esc; F7 would leave the record window
  // standing.
  std::vector<console::Cell> before = Cells();
  con.Type({key::F3});
  con.Type("x");
  con.Type({key::Enter, key::Esc});
  Run("address");
  EXPECT_EQ(Cells(), before);
}

}  // namespace
}  // namespace tessel::tesview
