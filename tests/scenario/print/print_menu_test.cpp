// The user opens the print menu from the main menu, passes its headings,
// answers "Limit Print?" and the envelope feed, and meets the
// ready-printer prompt.
#include "print_fixture.h"

namespace tessel::testing {
namespace {

class PrintMenuScenario : public PrintTest {};

TEST_F(PrintMenuScenario, ShowsTheEntriesGroupedByPrinterAndLabelStock) {
  console.Type({Down, Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // Frame corner at row 3, column 3; the entries from row 4, column 5.
  EXPECT_NE(console.RowText(3).find("LASER PRINTERS ────────────"), std::string::npos);
  const char* rows[] = {"│      Envelope", "│      Listing", "│      Deposit", "│      2 x 4 List (phone#)",
                        "│      Address Book", "│┌LASER PRINTER LABEL STOCK", "││     This Label",
                        "││     All Labels", "│┌COPYING MACHINE LABEL STOCK", "││     This Label",
                        "││     All Labels", "┌ D M ┐  Envelope", "│ O A │  This Label",
                        "│ T T │  All Labels", "│   R │  Listing", "│   X │  2 x 4 List (phone#)"};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(console.Text(4 + i, 5, 40).find(rows[i]), 0u) << "entry " << i + 1;
}

TEST_F(PrintMenuScenario, AHeadingShowsTheMenuAgainAndEscPrintsNothing) {
  // Entry 6 is a heading: the menu comes back on entry 1; entry 9 too;
  // then Esc leaves the menu.
  PrintEntry(6);
  for (int i = 1; i < 9; ++i) console.Type({Down});
  console.Type({Enter, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(Exists("printer.out"));
  EXPECT_EQ(console.BeepCount(), 0);
  // The main menu is back.
  EXPECT_TRUE(ScreenShows("Print Menu"));
  EXPECT_FALSE(ScreenShows("LASER PRINTERS"));
}

TEST_F(PrintMenuScenario, AfterAHeadingEnterChoosesTheFirstEntry) {
  PrintEntry(6);
  console.Type({Enter});  // Envelope
  AllFiveLines();
  console.Type({Esc});  // at the feed question
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Printed(), Golden("laser_setup_envelope_no_font_question.bin"));
}

TEST_F(PrintMenuScenario, EscAtLimitPrintMeansThreeLines) {
  PrintEntry(1);
  console.Type({Esc});
  Feed('r');
  StrikeAKey();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(program.print.printAllFiveLines);
  EXPECT_EQ(Printed(), Golden("laser_envelope_three_lines_feed_r.bin"));
}

TEST_F(PrintMenuScenario, TheFeedFieldTakesOnlyCAndRInEitherCase) {
  PrintEntry(1);
  OnlyFirstThree();
  console.Type("x");  // refused with a beep
  Feed('r');
  StrikeAKey();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(program.print.envelopeFeed, "R");
  EXPECT_EQ(Printed(), Golden("laser_envelope_three_lines_feed_r.bin"));
}

TEST_F(PrintMenuScenario, TheFeedQuestionAsksInWindowEight) {
  PrintEntry(1);
  AllFiveLines();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(kit::WindowOpen(program.kit, 8));
  EXPECT_EQ(console.Text(18, 11, 42), "  Center or Right Envelope Feed C or R   C");
}

TEST_F(PrintMenuScenario, TheReadyPromptAsksForAnEnvelopeOrForForms) {
  struct Row {
    int entry;
    bool feed;
    std::string prompt;
  };
  const Row rows[] = {
      {1, true, " Load Envelope & Ready Printer, Strike any key to Continue"},
      {3, true, " Load Forms & Ready Printer, Strike any key to Continue"},
      {7, false, " Load Forms & Ready Printer, Strike any key to Continue"},
      {12, false, " Load Envelope & Ready Printer, Strike any key to Continue"},
  };
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  for (const Row& row : rows) {
    PrintEntry(row.entry);
    AllFiveLines();
    if (row.feed) Feed('c');
    ASSERT_EQ(Continue(), RunEnd::ScriptEnded);  // waiting at the prompt
    EXPECT_TRUE(kit::WindowOpen(program.kit, 3)) << row.entry;
    EXPECT_EQ(StatusText(), row.prompt + std::string(61 - row.prompt.size(), ' ')) << row.entry;
    EXPECT_EQ(console.AttrAt(22, 4), 0x1F) << row.entry;
    kit::RemoveWindow(program.kit, 3);
  }
}

}  // namespace
}  // namespace tessel::testing
