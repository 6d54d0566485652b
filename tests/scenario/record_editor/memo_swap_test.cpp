// The user swaps the memo lines into the card lines with Alt+comma from
// the editor, or is told to save first while a new note waits.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace tessel::testing {
namespace {

class MemoSwapKey : public RecordEditorTest {
 protected:
  void SetUp() override { Cards({MakeCard({"Ada", "Street", "", "", "", "memo a", "memo b"})}); }
};

TEST_F(MemoSwapKey, SwapsTheLinesAndWarnsThenEditingGoesOn) {
  Edit({'X', AltComma, ' ', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "Xda") << "the line being edited was stored first";
  EXPECT_EQ(Stored(1, 2), "memo a");
  EXPECT_EQ(Stored(1, 6), "Street");
}

TEST_F(MemoSwapKey, IsRefusedWhileANoteMustBeSaved) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  program.store.mustSave = true;
  Edit({AltComma});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(ShownUtf8(23, 3, 19), "Save Your Work 1st ");
  EXPECT_EQ(Editing(2), "Street");
}

}  // namespace
}  // namespace tessel::testing
