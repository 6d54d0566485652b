// In the record editor the user presses Alt+comma: every record's memo
// lines trade places with lines 2-5, and a warning says not to save.
#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace tessel::testing {
namespace {

using namespace console::key;

class MemoSwapScenario : public ProgramTest {
 protected:
  void SetUp() override {
    WriteFileBytes("ADDRESS.TSL",
                   CardBytes({MakeCard({"Ada", "12 Long Street, Springfield West", "", "", "", "call monday"}),
                              MakeCard({"Bob", "", "", "", "", "owes 20"})}));
  }
};

TEST_F(MemoSwapScenario, AltCommaSwapsShowsTheRecordAndWarns) {
  // Esc leaves the main menu for the record editor, where Alt+comma is pressed.
  console.Type({Esc, AltComma});
  EXPECT_EQ(Run(), RunEnd::ScriptEnded) << "the warning waits for a key";
  EXPECT_TRUE(kit::WindowOpen(program.kit, 9));
  EXPECT_EQ(console.Text(16, 16, 38), "         and DO NOT SAVE !            ");
  EXPECT_EQ(console.Text(9, 28, 35), MakeCard({"", "call monday"}).Line(2)) << "line 2 now holds memo 1";
  // A memo line holds 20 characters, so of the 32 in the address line the last 12 are cut off by
  // the swap.
  EXPECT_EQ(program.table.records[1].Line(6), "12 Long Street, Spri");
  // Record 2 was not on the screen, yet its lines have changed places as well.
  EXPECT_EQ(program.table.records[2].Line(2), MakeCard({"", "owes 20"}).Line(2));
  EXPECT_FALSE(program.store.mustSave);
}

TEST_F(MemoSwapScenario, AltCommaIsRefusedWhileANoteMustBeSaved) {
  // The first run, without keys, loads the cards; the flag is set after that, and Continue goes on
  // with the same program.
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  program.store.mustSave = true;
  console.Type({Esc, AltComma});
  EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 9));
  EXPECT_EQ(console.Text(23, 3, 19), "Save Your Work 1st ");
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(program.table.records[1].Line(6), MakeCard({"", "", "", "", "", "call monday"}).Line(6));
}

}  // namespace
}  // namespace tessel::testing
