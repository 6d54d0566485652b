// The print menu's dot-matrix entries and the address book, chosen from
// the main menu as a user does: each runs its questions and the ready
// prompt in the order of the job sequence, and the printer gets exactly the
// bytes of the job's golden file (tests/unit/print/golden/, made from the
// layout rules by make_golden.py from the same sample cards).
#include "print_fixture.h"
#include "unit/print/print_fixture.h"

namespace tessel::testing {
namespace {

class MenuEntries : public PrintTest {
 protected:
  // ADDRESS.TSL of sample cards 1 … count (card 1 is the shown one).
  void Cards(int count) {
    std::vector<CardRecord> cards;
    for (int n = 1; n <= count; ++n) cards.push_back(print::testing::SampleCard(n));
    WriteFileBytes("ADDRESS.TSL", CardBytes(cards));
  }
  std::string PrintedAfterRun() {
    EXPECT_EQ(Run(), RunEnd::ScriptEnded);
    return Printed();
  }
};

// The laser set-up of the address book: reset, PC-8, top margin, letter
// landscape, 12 pitch, without the font question.
const std::string kLandscapeSetUp = "\x1b" "E\x1b(10U\x1b&l1E\x1b&l 2 a 1 O\x1b(s 12 H";

TEST_F(MenuEntries, DotMatrixEnvelopeWithTheFirstThreeLines) {
  Cards(1);
  PrintEntry(12);
  OnlyFirstThree();
  StrikeAKey();
  EXPECT_EQ(PrintedAfterRun(), print::testing::Golden("dm_envelope_three_lines.bin"));
  EXPECT_TRUE(program.print.envelopeJob);
}

TEST_F(MenuEntries, DotMatrixLabelsOfThisCardAskForTheCopiesBeforeThePrompt) {
  Cards(1);
  PrintEntry(13);
  AllFiveLines();
  console.Type("2");
  console.Type({Enter});
  StrikeAKey();
  EXPECT_EQ(PrintedAfterRun(), print::testing::Golden("dm_labels_two_copies.bin"));
  EXPECT_EQ(program.print.job.labelCopies, 2);
}

TEST_F(MenuEntries, DotMatrixLabelsOfEveryCard) {
  Cards(3);
  PrintEntry(14);
  AllFiveLines();
  console.Type("1");
  console.Type({Enter});
  StrikeAKey();
  EXPECT_EQ(PrintedAfterRun(), print::testing::Golden("dm_labels_each_three_records.bin"));
}

TEST_F(MenuEntries, DotMatrixListingStartsAtPageOneWithoutTheLimitQuestion) {
  Cards(14);
  program.print.job.pageNumber = 7;  // a listing before this one
  PrintEntry(15);
  StrikeAKey();
  EXPECT_EQ(PrintedAfterRun(), print::testing::Golden("listing_dm_14.bin"));
}

TEST_F(MenuEntries, DotMatrixTwoByFourListWithTheDefaultTitle) {
  Cards(111);
  PrintEntry(16);
  StrikeAKey();
  EXPECT_EQ(PrintedAfterRun(), print::testing::Golden("two_by_four_dm_111_default_title.bin"));
}

TEST_F(MenuEntries, AddressBookWithDTypedAtThePromptSendsTheDotMatrixCodes) {
  Cards(17);
  PrintEntry(5);
  console.Type("D");
  EXPECT_EQ(PrintedAfterRun(), kLandscapeSetUp + print::testing::Golden("address_book_17_dm.bin"));
}

}  // namespace
}  // namespace tessel::testing
