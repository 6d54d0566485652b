// The user starts the manager on a card file of three records: the screen
// shows the status panel, the stack of cards with the first record in the
// middle, the end box above it and the next two records below.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/cp437.h"
#include "support/program_fixture.h"
#include "tessel/editor/record_view.h"
#include "tessel/shell/card_loading.h"

namespace tessel::testing {
namespace {

using console::key::Esc;

class ThreeCards : public ProgramTest {
 protected:
  void SetUp() override {
    // The 10 behind the lines of record 2 is its note number; the other two cards are made without
    // one, which decides the note mark later on.
    WriteFileBytes("ADDRESS.TSL",
                   CardBytes({MakeCard({"Ada Lovelace", "12 Ockham Lane", "London", "", "555-0101"}),
                              MakeCard({"Brian Boole", "3 Logic Road", "Cork", "Ireland", "555-0102"}, 10),
                              MakeCard({"Carla Cantor", "7 Set Street", "Halle", "", "555-0103"})}));
  }
  // Rows and columns count from 1. The length is in columns, while the text comes back as UTF-8,
  // where a frame character takes several bytes.
  std::string Row(int row, int column, int length) { return console.Text(row, column, length); }
  uint8_t Attr(int row, int column) { return console.AttrAt(row, column); }
  // Every cell of a stretch of a row has this attribute.
  void ExpectAttr(int row, int from, int to, uint8_t attr) {
    for (int c = from; c <= to; ++c) EXPECT_EQ(Attr(row, c), attr) << "row " << row << " column " << c;
  }
};

TEST_F(ThreeCards, StatusPanelShowsLabelsFileAndCounters) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // The frame runs from column 66 to 80 and from row 6 to 16, which leaves the 13 columns 67 to 79
  // for the text.
  EXPECT_EQ(Row(6, 66, 15), "┌─────────────╖");
  EXPECT_EQ(Row(16, 66, 15), "╘═════════════╝");
  // The high digit of an attribute is the background and the low digit the text colour: 0x7F is
  // white on grey and 0x71 blue on grey. The left edge is light, the right and lower edges dark.
  EXPECT_EQ(Attr(6, 66), 0x7F);
  EXPECT_EQ(Attr(6, 80), 0x71);
  EXPECT_EQ(Attr(16, 66), 0x7F);
  EXPECT_EQ(Attr(16, 67), 0x71);
  for (int row = 7; row <= 15; ++row) {
    EXPECT_EQ(Row(row, 66, 1), "│");
    EXPECT_EQ(Row(row, 80, 1), "║");
  }
  EXPECT_EQ(Row(7, 68, 12), "Rec# of_#Cl#");
  // The label row changes colour inside its text: "Rec#" is blue, " of_" white, and after that the
  // two # signs are blue with "Cl" in white between them.
  ExpectAttr(7, 68, 71, 0x71);
  ExpectAttr(7, 72, 75, 0x7F);
  EXPECT_EQ(Attr(7, 76), 0x71);
  ExpectAttr(7, 77, 78, 0x7F);
  EXPECT_EQ(Attr(7, 79), 0x71);
  EXPECT_EQ(Row(9, 69, 9), "Drive\\Dir");
  ExpectAttr(9, 69, 77, 0x7F);
  EXPECT_EQ(Row(11, 71, 4), "File");
  EXPECT_EQ(Row(13, 68, 10), "Press For:");
  EXPECT_EQ(Row(14, 68, 10), "[ESC]∙EDIT");
  ExpectAttr(14, 68, 72, 0x7F);
  // The dot between key and word has an attribute of its own. The high bit in 0xF0 makes a text
  // mode screen blink the cell or brighten its background.
  EXPECT_EQ(Attr(14, 73), 0xF0);
  ExpectAttr(14, 74, 77, 0x71);
  EXPECT_EQ(Row(15, 69, 9), "[F1]∙HELP");
  // The colours are the other way round from the row above: here the key with its dot is blue and
  // the word white.
  ExpectAttr(15, 69, 73, 0x71);
  ExpectAttr(15, 74, 77, 0x7F);
  // The file name field is 12 columns wide, enough for a name of eight letters, a point and three
  // more.
  EXPECT_EQ(Row(12, 68, 12), "ADDRESS.TSL ");
  ExpectAttr(12, 68, 79, 0x71);
  // The record number and the count, right-aligned with a leading blank.
  EXPECT_EQ(Row(8, 67, 10), "    1    3");
  ExpectAttr(8, 67, 79, 0x71);
}

TEST_F(ThreeCards, DirectoryIsTheCurrentOneWithHomeAsTilde) {
  const char* home = std::getenv("HOME");
  const std::string savedHome = home != nullptr ? home : "";
  // HOME becomes the parent of the scratch directory, so the directory shown is one level below
  // the tilde. The slash at the end must not lead to a second one after the tilde.
  setenv("HOME", (scratch.path().parent_path().string() + "/").c_str(), 1);
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // The field takes 12 columns: blanks fill a short name and a long one is cut.
  const std::string expected = ("~/" + scratch.path().filename().string() + "            ").substr(0, 12);
  EXPECT_EQ(Row(10, 68, 12), expected);
  // From here the function is called directly, as the panel was drawn with the earlier HOME. When
  // the directory is HOME itself, the tilde stands alone.
  setenv("HOME", scratch.path().c_str(), 1);
  EXPECT_EQ(shell::DisplayDirectory(), "~");
  // HOME is now one letter longer than the current directory, so the two share a beginning without
  // one lying inside the other.
  setenv("HOME", (scratch.path().string() + "x").c_str(), 1);
  EXPECT_EQ(shell::DisplayDirectory(), scratch.path().string()) << "a mere prefix is not the home directory";
  setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(ThreeCards, CardFramesStackAcrossTheScreen) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // The bytes C4 and CD are the single and double horizontal line in code page 437; they are
  // turned into UTF-8 to match what the console returns.
  const std::string top = "┌" + cp437::ToUtf8(std::string(35, '\xC4')) + "╖";
  const std::string bottom = "╘" + cp437::ToUtf8(std::string(35, '\xCD')) + "╝";
  // The cards stand 8 rows apart. A frame takes 7 of them, from top to bottom line, so row 14 is
  // free between the card ending on 13 and the one starting on 15.
  for (int t : {7, 15, 23}) {
    EXPECT_EQ(Row(t, 27, 37), top) << "top " << t;
    ExpectAttr(t, 27, 62, 0x7F);
    EXPECT_EQ(Attr(t, 63), 0x71);
  }
  // The bottom on row 5 belongs to a card whose top lies above the screen; the card starting on
  // row 23 has its bottom below row 25.
  for (int b : {5, 13, 21}) {
    EXPECT_EQ(Row(b, 27, 37), bottom) << "bottom " << b;
    EXPECT_EQ(Attr(b, 27), 0x7F);
    ExpectAttr(b, 28, 63, 0x71);
  }
  for (int row : {1, 2, 3, 4, 8, 12, 16, 20, 24, 25}) {
    EXPECT_EQ(Row(row, 27, 1), "│") << row;
    EXPECT_EQ(Attr(row, 27), 0x7F);
    EXPECT_EQ(Row(row, 63, 1), "║") << row;
    EXPECT_EQ(Attr(row, 63), 0x71);
  }
}

TEST_F(ThreeCards, CurrentCardAndTheTwoBelowShowTheirRecords) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Row(8, 28, 35), "Ada Lovelace                       ");
  EXPECT_EQ(Row(9, 28, 14), "12 Ockham Lane");
  EXPECT_EQ(Row(12, 28, 8), "555-0101");
  EXPECT_EQ(Row(16, 28, 11), "Brian Boole");
  EXPECT_EQ(Row(19, 28, 7), "Ireland");
  EXPECT_EQ(Row(20, 28, 8), "555-0102");
  EXPECT_EQ(Row(24, 28, 12), "Carla Cantor");
  EXPECT_EQ(Row(25, 28, 12), "7 Set Street");
  for (int row : {8, 12, 16, 20, 24, 25}) ExpectAttr(row, 28, 62, 0x71);
}

TEST_F(ThreeCards, EndBoxStandsAboveTheFirstRecord) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Row(1, 28, 35), "         │Tessel    1.2t│          ");
  ExpectAttr(1, 28, 37, 0x71);
  // Just the 14 columns inside the box are white; its sides on columns 37 and 52 keep the colour
  // of the card.
  ExpectAttr(1, 38, 51, 0x7F);
  ExpectAttr(1, 52, 62, 0x71);
  // The inside of these two rows is left out, because the caption there changes with every redraw.
  for (int row : {2, 3}) {
    EXPECT_EQ(Row(row, 28, 10), "         │");
    EXPECT_EQ(Row(row, 52, 11), "│          ");
    ExpectAttr(row, 28, 62, 0x71);
  }
  EXPECT_EQ(Row(4, 28, 35), "         └──────────────┘          ");
}

TEST_F(ThreeCards, SecondCardShowsThePreviousRecordAboveAndEndBoxesBelow) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // Setting the number does not draw anything; GoToRecord brings the screen in line with it.
  // Record 3 comes first, so the step back to 2 also has to replace what was shown above and
  // below.
  program.table.currentRecord = 3;
  editor::GoToRecord(program);
  EXPECT_EQ(Row(1, 28, 12), "3 Logic Road");  // lines 2-5 of record 2
  EXPECT_EQ(Row(3, 28, 7), "Ireland");
  program.table.currentRecord = 2;
  editor::GoToRecord(program);
  // Twelve columns are read, which cuts "Lane" to "La".
  EXPECT_EQ(Row(1, 28, 12), "12 Ockham La");
  EXPECT_EQ(Row(4, 28, 8), "555-0101");
  EXPECT_EQ(Row(8, 28, 11), "Brian Boole");
  EXPECT_EQ(Row(16, 28, 12), "Carla Cantor");
  // Nothing after record 3: the box top and the product row at the bottom.
  EXPECT_EQ(Row(24, 28, 35), "         ┌──────────────┐          ");
  EXPECT_EQ(Row(25, 28, 35), "         │Tessel    1.2t│          ");
  ExpectAttr(25, 38, 51, 0x7F);
}

TEST_F(ThreeCards, CaptionsAlternateOnEveryRedrawAtTheEnd) {
  // Run has drawn the first caption, and each ShowRecord below draws the other of the two, so the
  // third reading equals the first.
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  const std::string first = Row(2, 38, 14) + Row(3, 38, 14);
  editor::ShowRecord(program);
  const std::string second = Row(2, 38, 14) + Row(3, 38, 14);
  editor::ShowRecord(program);
  const std::string third = Row(2, 38, 14) + Row(3, 38, 14);
  EXPECT_NE(first, second);
  EXPECT_EQ(first, third);
  // Without this a blank caption could pass as one of the two.
  EXPECT_NE(first.find_first_not_of(' '), std::string::npos);
}

TEST_F(ThreeCards, ArrowPairsSwapColoursOnEachRedraw) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  struct Arrow {
    int row, column;
    uint8_t glyph;
  };
  // Glyphs 26 and 27 are the right and left arrow of code page 437. A pair lies crosswise: the
  // left arrow position on row 9 goes with the right one on row 11, and the other way round.
  const Arrow pairA[] = {{9, 26, 26}, {11, 64, 27}};
  const Arrow pairB[] = {{11, 26, 26}, {9, 64, 27}};
  for (int redraw = 0; redraw < 3; ++redraw) {
    // The colour is read anew in each round, so the test does not depend on which pair is lit
    // first. The other pair must have the opposite of the two colours.
    const uint8_t a = Attr(9, 26);
    for (const Arrow& arrow : pairA) {
      EXPECT_EQ(console.CharAt(arrow.row, arrow.column), arrow.glyph);
      EXPECT_EQ(Attr(arrow.row, arrow.column), a);
    }
    for (const Arrow& arrow : pairB) {
      EXPECT_EQ(console.CharAt(arrow.row, arrow.column), arrow.glyph);
      EXPECT_EQ(Attr(arrow.row, arrow.column), a == 0x79 ? 0x7F : 0x79);
    }
    EXPECT_TRUE(a == 0x79 || a == 0x7F);
    editor::ShowRecord(program);
    EXPECT_NE(Attr(9, 26), a) << "redraw " << redraw;
  }
}

TEST_F(ThreeCards, NoteMarkFollowsTheRecordsNoteNumber) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Row(15, 79, 1), " ");
  EXPECT_EQ(Attr(15, 79), 0x7F);
  // Record 2 is the one with a note number, so the mark appears when it becomes current; on record
  // 1 the cell was blank.
  program.table.currentRecord = 2;
  editor::GoToRecord(program);
  EXPECT_EQ(Row(15, 79, 1), "Ñ");
  EXPECT_EQ(Attr(15, 79), 0x7F);
  EXPECT_EQ(Row(8, 67, 10), "    2    3");
}

TEST_F(ThreeCards, MainMenuOpensOverTheRecordView) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_NE(console.RowText(2).find("Main Menu"), std::string::npos) << console.RowText(2);
  bool found = false;
  // The item is looked for on every row from 2 to 14, so its place in the menu is left open.
  for (int row = 2; row <= 14; ++row) found |= console.RowText(row).find("   Quit Menu") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(ThreeCards, EscEntersTheEditor) {
  // The script ends inside the editor, so the panel is seen before leaving puts the old keys back.
  console.Type({Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Row(14, 74, 4), "MENU") << "while the editor runs";
  EXPECT_EQ(Row(15, 69, 9), "[F5]∙NOTE");
}

TEST_F(ThreeCards, EscInTheEditorReturnsToTheMenuWithTheHelpKeyShown) {
  // The second Esc is read by the editor and leads back to the menu.
  console.Type({Esc, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Row(14, 74, 4), "EDIT");
  EXPECT_EQ(Row(15, 69, 9), "[F1]∙HELP");
  ExpectAttr(15, 69, 73, 0x71);
  ExpectAttr(15, 74, 77, 0x7F);
  EXPECT_NE(console.RowText(2).find("Main Menu"), std::string::npos);
}

}  // namespace
}  // namespace tessel::testing
