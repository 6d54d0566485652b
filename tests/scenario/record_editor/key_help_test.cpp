// The user opens the key-help card with F1 while editing, goes on typing,
// and closes it with F1 again or with the keys that take it away.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "tessel/store/card_lock.h"

namespace tessel::testing {
namespace {

class KeyHelpWindow : public RecordEditorTest {
 protected:
  void SetUp() override { Cards({MakeCard({"Ada", "", "", "", "", "memo"}), MakeCard({"Bob"})}); }
  bool HelpShown() { return ShownUtf8(2, 2, 20) == "┌───┤F1 To Close├───"; }
  // The whole screen of a second run of the program with these keys (the
  // first gives up its hold on the card file, as it would on leaving).
  console::HeadlessConsole& Reference(std::initializer_list<int> keys) {
    store::ReleaseCardLock(program.store);
    reference.Type({Esc});
    reference.Type(keys);
    try {
      shell::StartUp(referenceProgram, "");
      shell::MainLoop(referenceProgram);
    } catch (const console::ScriptEnded&) {
    }
    return reference;
  }
  console::HeadlessConsole reference;
  Program referenceProgram{reference};
};

TEST_F(KeyHelpWindow, F1OpensItAndEditingGoesOn) {
  Edit({F1, 'x'});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(HelpShown());
  EXPECT_TRUE(program.editor.helpWindowOpen);
  // Typing overwrites, so x replaces the A of "Ada" while the help stays open.
  EXPECT_EQ(Shown(1), "xda");
}

TEST_F(KeyHelpWindow, F1TwiceRestoresTheScreenBeneath) {
  Edit({F1, F1});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(program.editor.helpWindowOpen);
  EXPECT_EQ(console.screen().cells(), Reference({}).screen().cells());
}

TEST_F(KeyHelpWindow, F1TwiceOverTheMemoWindowRestoresIt) {
  Edit({AltV, F1, F1});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.screen().cells(), Reference({AltV}).screen().cells());
  EXPECT_EQ(ShownUtf8(9, 3, 4), "memo");
}

TEST_F(KeyHelpWindow, AltVRemovesItBeforeShowingTheMemo) {
  Edit({F1, AltV});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(program.editor.helpWindowOpen);
  EXPECT_FALSE(HelpShown());
  EXPECT_EQ(ShownUtf8(9, 3, 4), "memo");
  EXPECT_EQ(ShownUtf8(8, 2, 1), "┌");
}

TEST_F(KeyHelpWindow, AltMRemovesIt) {
  Edit({F1, AltM});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(program.editor.helpWindowOpen);
  EXPECT_FALSE(HelpShown());
}

TEST_F(KeyHelpWindow, EscRemovesItOnLeavingTheEditor) {
  Edit({F1, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(program.editor.helpWindowOpen);
  EXPECT_FALSE(HelpShown());
}

TEST_F(KeyHelpWindow, PagingWithTheMemoShownRemovesIt) {
  Edit({AltV, F1, PgDn});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(program.editor.helpWindowOpen);
  EXPECT_EQ(ShownUtf8(9, 3, 4), "    ") << "the memo window shows Bob's empty memo";
}

// Nothing has to be drawn in the memo's place here, so the help survives the same PgDn that
// removes it above.
TEST_F(KeyHelpWindow, PagingWithoutTheMemoKeepsIt) {
  Edit({F1, PgDn});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(HelpShown());
}

}  // namespace
}  // namespace tessel::testing
