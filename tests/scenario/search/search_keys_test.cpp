// The user searches from the main menu: Left asks for a text, F3 finds the
// next card holding it and wraps round, the Search Menu jumps to the first
// and last card or to a card by its number.
#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace tessel::testing {
namespace {

using namespace console::key;

class SearchKeys : public ProgramTest {
 protected:
  void SetUp() override {
    // "smith" is on cards 1, 3, 4 and 5 in different capitals; on card 4 it stands in the eighth
    // line, a memo line, and not on the card face.
    WriteFileBytes("ADDRESS.TSL",
                   CardBytes({MakeCard({"Ann Smith"}), MakeCard({"Bob Jones"}), MakeCard({"Cy Smithers"}),
                              MakeCard({"Di Brown", "", "", "", "", "", "", "ring smith"}),
                              MakeCard({"Ed Goldsmith"})}));
  }
  std::string CardLine() const { return console.Text(8, 28, 12); }
  // The 19 columns of the message slot hold the text searched for or the reason why nothing was
  // found.
  std::string Slot() const { return console.Text(23, 3, 19); }
  bool MenuOpen() const { return console.RowText(2).find("Main Menu") != std::string::npos; }
  // Opens "  Search Menu" (item 7) of the main menu, then item `item`.
  void SearchMenuItem(int item) {
    // The highlight starts on item 1, so item 7 takes six presses of Down; the submenu is counted
    // in the same way.
    for (int i = 1; i < 7; ++i) console.Type({Down});
    console.Type({Enter});
    for (int i = 1; i < item; ++i) console.Type({Down});
    console.Type({Enter});
  }
};

TEST_F(SearchKeys, LeftAsksThenF3WalksTheMatchesAndWraps) {
  console.Type({Left});
  console.Type("smith");
  console.Type({Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // Card 1 holds the text as well, but the search begins behind the current card, so card 3 is the
  // first hit. The text is kept in capitals and matches in any case.
  EXPECT_EQ(program.table.currentRecord, 3);
  EXPECT_EQ(CardLine(), "Cy Smithers ");
  EXPECT_EQ(Slot(), "»SMITH             ");
  EXPECT_TRUE(MenuOpen()) << "the main menu is shown again";

  console.Type({F3});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 4);
  // The match on card 4 is in a memo line, which the card does not show, so the slot says @Memo.
  EXPECT_EQ(Slot(), "»SMITH        @Memo");

  // The first F3 goes to card 5; the second passes the end and finds card 1.
  console.Type({F3, F3});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 1) << "after the last match the search wraps to the first";
  EXPECT_EQ(CardLine(), "Ann Smith   ");
  EXPECT_EQ(program.table.editRecord, program.table.records[1]) << "the found record is loaded for editing";
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(SearchKeys, F3WithoutAHeldTextAsksForOne) {
  // No text is held yet, so F3 opens the same question as Left, and the letters typed next are its
  // answer.
  console.Type({F3});
  console.Type("jones");
  console.Type({Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.search.searchText, "JONES");
  EXPECT_EQ(program.table.currentRecord, 2);
}

TEST_F(SearchKeys, F3WithAHeldTextDoesNotAsk) {
  console.Type({Left});
  console.Type("brown");
  // F3 starts behind card 4, goes through card 5 and cards 1 to 3, and ends on card 4 again.
  console.Type({Enter, F3});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 4) << "the only match is found again";
  EXPECT_EQ(console.RowText(18).find("Enter text to search for"), std::string::npos);
}

TEST_F(SearchKeys, LeftAlwaysAsksWithAnEmptyDefault) {
  console.Type({Left});
  console.Type("brown");
  console.Type({Enter, Left});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // The held text "BROWN" is not offered: the field behind the question is blank.
  EXPECT_EQ(console.Text(18, 11, 46), "Enter text to search for:                     ");
}

TEST_F(SearchKeys, ANewSearchLeftEmptyOnlyRedrawsTheCard) {
  console.Type({Left});
  console.Type("bob");
  // Enter on the blank field replaces the held text with an empty one, and the card found before
  // stays current.
  console.Type({Enter, Left, Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.search.searchText, "");
  EXPECT_EQ(program.table.currentRecord, 2);
  EXPECT_TRUE(MenuOpen());
}

TEST_F(SearchKeys, NoMatchBeepsAndStays) {
  console.Type({Left});
  console.Type("zed");
  console.Type({Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 1);
  EXPECT_EQ(Slot(), "   No Match Found  ");
  EXPECT_EQ(console.BeepCount(), 1);
}

TEST_F(SearchKeys, TheSearchTextOutlivesAFileChange) {
  console.Type({Left});
  console.Type("smith");
  // F8 changes to another card file, which replaces the records but not the text held for
  // searching.
  console.Type({Enter, F8});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "THINGS.TSL");
  EXPECT_EQ(program.search.searchText, "SMITH");
}

TEST_F(SearchKeys, TheSearchMenuGoesToTheLastAndFirstCard) {
  SearchMenuItem(3);
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 5);
  EXPECT_EQ(CardLine(), "Ed Goldsmith");
  // Back in the main menu the highlight is on item 1 again, so the same count of Down presses
  // works a second time.
  SearchMenuItem(2);
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 1);
}

TEST_F(SearchKeys, TheSearchMenuFindsACardByNumber) {
  SearchMenuItem(4);
  // 3.5 is rounded to card 4 and not cut to 3.
  console.Type("3.5");
  console.Type({Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 4);
  SearchMenuItem(4);
  // Card 6 is one past the last, so the search stops on card 5 and says so in the slot.
  console.Type("6");
  console.Type({Enter});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 5);
  EXPECT_EQ(Slot(), " _# Not Yet Created");
  EXPECT_EQ(program.table.recordCount, 5) << "no card is created";
}

TEST_F(SearchKeys, TheSearchMenusTextSearchRepeatsWithEnter) {
  SearchMenuItem(1);
  console.Type("smith");
  console.Type({Enter});
  // The first search stopped on card 3. Here the menu offers the held text, unlike Left, which
  // starts blank, so Enter alone goes on to card 4.
  SearchMenuItem(1);
  console.Type({Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 4) << "Enter on the offered text searches on";
}

}  // namespace
}  // namespace tessel::testing
