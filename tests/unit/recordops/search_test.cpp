// The record search: which record a search text finds and in what order
// the records are visited, the message it leaves, the search text prompt,
// the record number reading and the Search Menu.
#include <gtest/gtest.h>

#include "recordops_fixture.h"
#include "tessel/recordops/search.h"

namespace tessel::testing {
namespace {

using namespace console::key;
using recordops::FindMatch;
using recordops::ReadRecordNumber;

// Records given as their nine lines (missing lines blank).
using Lines = std::vector<std::string>;

CardRecord CardOf(const Lines& lines) {
  CardRecord record = MakeCard({});
  for (std::size_t n = 0; n < lines.size(); ++n) record.SetLine(int(n + 1), lines[n]);
  return record;
}

// Record numbers count from 1, so an expectedRecord of 0 stands for no match. The name becomes
// part of the generated test name and has to be unique within the suite.
struct MatchCase {
  const char* name;
  std::vector<Lines> records;
  int current;
  std::string text;  // as the prompt leaves it: upper case, no trailing blanks
  int expectedRecord;
  bool expectedMemo;
};

// TableTest already supplies the gtest fixture, so the parameter is mixed in with
// WithParamInterface; TestWithParam would bring in a second Test base.
class FindMatchTable : public TableTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(FindMatchTable, FindsTheFirstRecordAfterTheCurrentOne) {
  const MatchCase& c = GetParam();
  std::vector<CardRecord> records;
  for (const Lines& lines : c.records) records.push_back(CardOf(lines));
  Hold(records, c.current);
  // FindMatch is given the table and the text and reports its answer as a value. The screen, the
  // beep and the move to the record are tested through FindNextMatch further down.
  recordops::SearchMatch match = FindMatch(program.table, c.text);
  EXPECT_EQ(match.record, c.expectedRecord);
  EXPECT_EQ(match.memo, c.expectedMemo);
}

// These are single bytes above 127. Keeping them in named strings also keeps the hex escape apart
// from the letters after it, because an escape takes in as many hex digits as follow.
const std::string kE = "\x82";         // é
const std::string kCapitalE = "\x90";  // É
const std::string kA = "\x84";         // ä
const std::string kCapitalA = "\x8E";  // Ä

INSTANTIATE_TEST_SUITE_P(
    Search, FindMatchTable,
    ::testing::Values(
        MatchCase{"NextRecordFirst", {{"Smith"}, {"Smith"}, {"Smith"}}, 1, "SMITH", 2, false},
        MatchCase{"WrapsFromTheLastRecordToTheFirst", {{"Smith"}, {"Jones"}, {"Smith"}}, 3, "SMITH", 1, false},
        MatchCase{"SkipsRecordsWithoutTheText", {{"Smith"}, {"Jones"}, {"Brown"}, {"Smith"}}, 1, "SMITH", 4, false},
        MatchCase{"TheCurrentRecordIsExaminedLast", {{"Jones"}, {"Smith"}, {"Brown"}}, 2, "SMITH", 2, false},
        MatchCase{"ASingleRecordFindsItselfAgain", {{"Smith"}}, 1, "SMITH", 1, false},
        MatchCase{"NoRecordHoldsTheText", {{"Jones"}, {"Brown"}}, 1, "SMITH", 0, false},
        MatchCase{"LowerCaseInTheRecordMatches", {{"x"}, {"", "", "blacksmith"}}, 1, "SMITH", 2, false},
        MatchCase{"UpperCaseInTheRecordMatches", {{"x"}, {"", "SMITH & CO"}}, 1, "SMITH", 2, false},
        MatchCase{"AccentedLetterMatchesItself", {{"x"}, {"Caf" + kE}}, 1, "CAF" + kE, 2, false},
        MatchCase{"AccentedLetterIsNotFoldedToItsCapital", {{"x"}, {"CAF" + kCapitalE}}, 1, "CAF" + kE, 0, false},
        MatchCase{"AccentedLetterIsNotThePlainLetter", {{"x"}, {"CAFE"}}, 1, "CAF" + kE, 0, false},
        MatchCase{"UmlautMatchesOnlyInItsOwnCase", {{"M" + kCapitalA + "R"}, {"m" + kA + "r"}}, 2, "M" + kA + "R", 2,
                  false},
        MatchCase{"PlainLetterDoesNotMatchUmlaut", {{"x"}, {"m" + kA + "r"}}, 1, "MAR", 0, false},
        MatchCase{"LeadingBlankMatchesInsideALine", {{"x"}, {"JO ANNE"}}, 1, " ANN", 2, false},
        MatchCase{"LeadingBlankDoesNotMatchAtTheLineStart", {{"x"}, {"ANNE"}}, 1, " ANN", 0, false},
        MatchCase{"TrailingPaddingTakesPart", {{"x"}, {"", "ANN"}}, 1, "ANN  ", 2, false},
        MatchCase{"TextDoesNotRunAcrossTwoLines",
                  {{"x"}, {std::string(33, '.') + "SM", "ITH"}}, 1, "SMITH", 0, false},
        MatchCase{"MemoLineOnlyIsAMemoMatch", {{"x"}, {"", "", "", "", "", "", "", "call smith"}}, 1, "SMITH", 2,
                  true},
        MatchCase{"LineAndMemoIsAMemoMatch", {{"x"}, {"", "Smith", "", "", "", "", "Smith"}}, 1, "SMITH", 2, true},
        MatchCase{"LastMemoLineCounts", {{"x"}, {"", "", "", "", "", "", "", "", "smith"}}, 1, "SMITH", 2, true},
        MatchCase{"AFieldIsNotAMemoMatch", {{"x"}, {"", "", "", "", "Smith"}}, 1, "SMITH", 2, false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// A leading blank has to survive, because searching for " ANN" is how a word start inside a line
// is found. The braces and the tilde lie just above z in ASCII and guard the upper end of the
// folding range. A field of blanks alone becomes the empty text.
TEST(SearchText, TheFieldIsFoldedAndLosesOnlyTrailingBlanks) {
  EXPECT_EQ(recordops::NormaliseSearchText("smith               "), "SMITH");
  EXPECT_EQ(recordops::NormaliseSearchText(" jo anne  "), " JO ANNE");
  EXPECT_EQ(recordops::NormaliseSearchText("a{b}~z"), "A{B}~Z");
  EXPECT_EQ(recordops::NormaliseSearchText("                    "), "");
}

struct NumberCase {
  const char* typed;
  int expected;
};

class RecordNumberReading : public ::testing::TestWithParam<NumberCase> {};

// The value is rounded to the nearest whole number and an exact half goes to the even neighbour:
// 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2, while 7.51 is past the half and gives 8.
TEST_P(RecordNumberReading, ReadsAndRoundsHalvesToEven) {
  EXPECT_EQ(ReadRecordNumber(GetParam().typed), GetParam().expected) << "typed '" << GetParam().typed << "'";
}

// Reading stops at the first character that cannot continue the number, so "1 2 " gives 1 and
// "1.2." gives 1. Text without any digits gives 0. A number too large for the result is held at
// 1000000000 and does not overflow the int.
INSTANTIATE_TEST_SUITE_P(Search, RecordNumberReading,
                         ::testing::Values(NumberCase{"12.5", 12}, NumberCase{"13.5", 14}, NumberCase{"2.5 ", 2},
                                           NumberCase{"7.51", 8}, NumberCase{"1.49", 1}, NumberCase{"   7", 7},
                                           NumberCase{"+4  ", 4}, NumberCase{"-3  ", -3}, NumberCase{"abc ", 0},
                                           NumberCase{"0   ", 0}, NumberCase{"    ", 0}, NumberCase{".   ", 0},
                                           NumberCase{".5  ", 0}, NumberCase{".6  ", 1}, NumberCase{"1.5 ", 2},
                                           NumberCase{"-2.5", -2}, NumberCase{"-3.5", -4}, NumberCase{"1 2 ", 1},
                                           NumberCase{"12ab", 12}, NumberCase{"1.2.", 1}, NumberCase{"-   ", 0},
                                           NumberCase{"99999999999999", 1000000000}));

class SearchOnScreen : public TableTest {
 protected:
  void HoldNames(const std::vector<std::string>& names, int current = 1) {
    std::vector<CardRecord> records;
    for (const std::string& name : names) records.push_back(MakeCard({name}));
    Hold(records, current);
  }
  // The message slot is row 23, columns 3 to 21. Reading the full 19 columns means that leftovers
  // of an earlier message would show up in a comparison.
  std::string Slot() const { return console.Text(23, 3, 19); }
};

TEST_F(SearchOnScreen, AMatchShowsTheTextAfterTheMark) {
  HoldNames({"Ann", "Smith", "Bob"});
  program.search.searchText = "SMITH";
  recordops::FindNextMatch(program);
  EXPECT_EQ(program.table.currentRecord, 2);
  EXPECT_EQ(Slot(), "»SMITH             ");
  // Columns 3, 4 and 21 are the mark, the first letter and the last padding blank, so the colour
  // is checked at both ends of the slot.
  EXPECT_EQ(console.AttrAt(23, 3), 0x71);
  EXPECT_EQ(console.AttrAt(23, 4), 0x71);
  EXPECT_EQ(console.AttrAt(23, 21), 0x71);
  EXPECT_EQ(program.screen().colour(), 0x71);
  EXPECT_EQ(console.BeepCount(), 0);
}

// The slot's 19 columns are shared out as one for the mark, 13 for the letters A to M and five for
// "@Memo". The memo mark therefore starts at column 17, and column 16 still carries the text's
// colour. The drawing colour must be back at 0x71 afterwards, or later output would take on the
// memo mark's colour.
TEST_F(SearchOnScreen, AMemoMatchCoversTheTextsEndWithTheMemoMark) {
  Hold({MakeCard({"x"}), MakeCard({"", "", "", "", "", "", "", "abcdefghijklmnopqrst"})});
  program.search.searchText = "ABCDEFGHIJKLMNOPQRST";
  recordops::FindNextMatch(program);
  EXPECT_EQ(program.table.currentRecord, 2);
  EXPECT_EQ(Slot(), "»ABCDEFGHIJKLM@Memo");
  EXPECT_EQ(console.AttrAt(23, 17), 0x1E);
  EXPECT_EQ(console.AttrAt(23, 21), 0x1E);
  EXPECT_EQ(console.AttrAt(23, 16), 0x71);
  EXPECT_EQ(program.screen().colour(), 0x71);
}

TEST_F(SearchOnScreen, ATwentyCharacterTextShowsItsFirstEighteen) {
  HoldNames({"x", "abcdefghijklmnopqrst"});
  program.search.searchText = "ABCDEFGHIJKLMNOPQRST";
  recordops::FindNextMatch(program);
  EXPECT_EQ(Slot(), "»ABCDEFGHIJKLMNOPQR");
  // The mark takes column 3 and the letters A to R take columns 4 to 21, so an S written without
  // the cut would land in column 22.
  EXPECT_NE(console.Text(23, 22, 1), "S") << "nothing beyond the slot";
}

TEST_F(SearchOnScreen, NoMatchBeepsAndKeepsTheRecord) {
  HoldNames({"Ann", "Bob", "Cy"}, 2);
  program.search.searchText = "ZED";
  recordops::FindNextMatch(program);
  EXPECT_EQ(program.table.currentRecord, 2);
  EXPECT_EQ(Slot(), "   No Match Found  ");
  EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
  EXPECT_EQ(console.BeepCount(), 1);
  // The message is drawn in 0x7F, yet the screen's current colour has to be 0x71 again once the
  // call returns.
  EXPECT_EQ(program.screen().colour(), 0x71);
}

// Each search starts from the record the one before it left current. From record 1 it passes Jones
// and stops at 3, then at 4, wraps to 1, and from there reaches 3 again. Goldsmith counts because
// the text may stand anywhere in the line.
TEST_F(SearchOnScreen, RepeatedSearchesWalkTheMatchesAndWrap) {
  HoldNames({"Smith", "Jones", "Smithers", "Goldsmith"});
  program.search.searchText = "SMITH";
  std::vector<int> visited;
  for (int i = 0; i < 4; ++i) {
    recordops::FindNextMatch(program);
    visited.push_back(program.table.currentRecord);
  }
  EXPECT_EQ(visited, (std::vector<int>{3, 4, 1, 3}));
}

TEST_F(SearchOnScreen, NoRecordPastTheCountIsExamined) {
  HoldNames({"Ann", "Bob"}, 2);
  // The record is written straight into the table because Hold would raise the count with it. Slot
  // 3 holds a matching card while the count stays at 2, so a search that runs past the count would
  // find it.
  program.table.records[3] = MakeCard({"Smith"});  // beyond recordCount
  program.search.searchText = "SMITH";
  recordops::FindNextMatch(program);
  EXPECT_EQ(program.table.currentRecord, 2);
  EXPECT_EQ(console.BeepCount(), 1);
}

TEST_F(SearchOnScreen, ThePromptOffersTheTextAndFoldsTheAnswer) {
  std::string text = "ANN";
  // Typing overwrites at the cursor, which starts on the first character of the offered text.
  // Three steps to the right put it behind ANN, so the field ends as "ANNe smith" before it is
  // folded.
  console.Type({Right, Right, Right});
  console.Type("e smith");
  console.Type({Enter});
  program.search.searchText = "HELD";
  recordops::PromptSearchText(program, text);
  EXPECT_EQ(text, "ANNE SMITH");
  EXPECT_EQ(program.search.searchText, "HELD") << "the prompt keeps no search state of its own";
  EXPECT_FALSE(program.screen().cursorVisible());
  EXPECT_FALSE(kit::WindowOpen(program.kit, 1));
}

// Esc ends the prompt just as Enter does: the typed text is taken over and folded, not discarded.
TEST_F(SearchOnScreen, EscKeepsWhatWasTyped) {
  std::string text;
  console.Type("jo");
  console.Type({Esc});
  recordops::PromptSearchText(program, text);
  EXPECT_EQ(text, "JO");
}

TEST_F(SearchOnScreen, ClearingTheFieldGivesTheEmptyText) {
  std::string text = "ANN";
  console.Type({Del, Del, Del, Enter});
  recordops::PromptSearchText(program, text);
  EXPECT_EQ(text, "");
}

TEST_F(SearchOnScreen, ThePromptWindowAndItsField) {
  std::string text = "ANN";
  // The script runs out after one key, so the prompt throws ScriptEnded while waiting for the next
  // and its window is still on the screen to be read. The x has replaced the A and is still lower
  // case, which shows that folding happens after the field is left.
  console.Type("x");
  EXPECT_THROW(recordops::PromptSearchText(program, text), console::ScriptEnded);
  EXPECT_EQ(console.Text(18, 11, 26), "Enter text to search for: ");
  EXPECT_EQ(console.Text(18, 37, 20), "xNN                 ");
  EXPECT_EQ(console.Text(17, 10, 1), "┌");
  EXPECT_EQ(console.Text(19, 63, 1), "┘");
  EXPECT_EQ(console.AttrAt(18, 11), program.view.PopupColour());
}

class RecordNumberPrompt : public SearchOnScreen {
 protected:
  void SetUp() override {
    // Twenty cards with record 5 current: a case that expects 5 shows that the answer moved
    // nothing, since none of the typed numbers is 5.
    std::vector<std::string> names;
    for (int n = 1; n <= 20; ++n) names.push_back("Card " + std::to_string(n));
    HoldNames(names, 5);
  }
  // The keys must be queued before the call, because GoToRecordNumber reads them from the
  // console's script while it runs.
  void Answer(const std::string& typed) {
    console.Type(typed);
    console.Type({Enter});
    recordops::GoToRecordNumber(program);
  }
};

struct GoToCase {
  const char* typed;
  int expectedRecord;
};

class GoToTable : public RecordNumberPrompt, public ::testing::WithParamInterface<GoToCase> {};

TEST_P(GoToTable, MovesToTheRecordOrStays) {
  Answer(GetParam().typed);
  EXPECT_EQ(program.table.currentRecord, GetParam().expectedRecord);
  EXPECT_EQ(console.BeepCount(), 0);
  EXPECT_EQ(Slot(), std::string(19, ' ')) << "no message";
}

// Answers that read as zero or less, such as "abc", "-3" and the empty field, leave record 5
// current without a beep or a message. The bounds 1 and 20 are both accepted, and 13.5 is rounded
// to 14 before the move.
INSTANTIATE_TEST_SUITE_P(Search, GoToTable,
                         ::testing::Values(GoToCase{"12.5", 12}, GoToCase{"13.5", 14}, GoToCase{"-3", 5},
                                           GoToCase{"abc", 5}, GoToCase{"0", 5}, GoToCase{"20", 20},
                                           GoToCase{"1", 1}, GoToCase{"", 5}));

// The smallest number past the end is not simply ignored: it moves to record 20, beeps and leaves
// the message, unlike numbers below 1, which are silent.
TEST_F(RecordNumberPrompt, OneAboveTheCountGoesToTheLastRecord) {
  Answer("21");
  EXPECT_EQ(program.table.currentRecord, 20);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(Slot(), " _# Not Yet Created");
  EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
  EXPECT_EQ(program.screen().colour(), 0x71);
}

TEST_F(RecordNumberPrompt, EscKeepsTheTypedNumber) {
  console.Type("7");
  console.Type({Esc});
  recordops::GoToRecordNumber(program);
  EXPECT_EQ(program.table.currentRecord, 7);
}

TEST_F(RecordNumberPrompt, ThePromptWindow) {
  console.Type("A");
  EXPECT_THROW(recordops::GoToRecordNumber(program), console::ScriptEnded);
  EXPECT_EQ(console.Text(18, 11, 30), "   Find Which Record Number ? ");
  EXPECT_EQ(console.Text(18, 41, 4), "a   ") << "letters end up in lower case";
  EXPECT_EQ(console.Text(19, 46, 1), "┘");
}

class SearchMenuChoices : public SearchOnScreen {
 protected:
  // Record 3 is neither the first, the last nor the one holding Smith, so each choice that moves
  // can be told from one that does nothing.
  void SetUp() override { HoldNames({"Ann", "Smith", "Bob", "Cy"}, 3); }
};

TEST_F(SearchMenuChoices, FirstAndLastRecord) {
  console.Type({Down, Enter});
  recordops::SearchMenu(program);
  EXPECT_EQ(program.table.currentRecord, 1);
  // The menu opens on its first entry each time and does not remember the last choice, so Last
  // Record needs two steps down even though First Record was picked just before.
  console.Type({Down, Down, Enter});
  recordops::SearchMenu(program);
  EXPECT_EQ(program.table.currentRecord, 4);
}

TEST_F(SearchMenuChoices, EscChangesNothing) {
  console.Type({Esc});
  recordops::SearchMenu(program);
  EXPECT_EQ(program.table.currentRecord, 3);
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(SearchMenuChoices, TextSearchAsksAndSearches) {
  // The first Enter picks Text Search, the entry the menu opens on; the keys after it are read by
  // the prompt from the same script.
  console.Type({Enter});
  console.Type("smith");
  console.Type({Enter});
  recordops::SearchMenu(program);
  EXPECT_EQ(program.search.searchText, "SMITH");
  EXPECT_EQ(program.table.currentRecord, 2);
  EXPECT_EQ(Slot(), "»SMITH             ");
}

TEST_F(SearchMenuChoices, AnEmptyTextDoesNoSearch) {
  program.search.searchText = "AN";
  // The stored text is offered in the field, so two Del keys empty it. The empty answer still
  // replaces the stored text, but the search is skipped; otherwise a beep or a message would
  // appear.
  console.Type({Enter, Del, Del, Enter});
  recordops::SearchMenu(program);
  EXPECT_EQ(program.search.searchText, "");
  EXPECT_EQ(program.table.currentRecord, 3);
  EXPECT_EQ(console.BeepCount(), 0);
  EXPECT_EQ(Slot(), std::string(19, ' '));
}

TEST_F(SearchMenuChoices, FindRecordNumber) {
  // End jumps to the last entry, Find Record #, without counting the entries in between.
  console.Type({End, Enter});
  console.Type("2");
  console.Type({Enter});
  recordops::SearchMenu(program);
  EXPECT_EQ(program.table.currentRecord, 2);
}

TEST_F(SearchMenuChoices, TheMenuAtTheTopLeft) {
  console.Type({Down});
  EXPECT_THROW(recordops::SearchMenu(program), console::ScriptEnded);
  EXPECT_EQ(console.Text(1, 1, 1), "┌");
  EXPECT_NE(console.RowText(1).find("Search Menu"), std::string::npos);
  EXPECT_NE(console.RowText(2).find("  Text Search"), std::string::npos);
  EXPECT_NE(console.RowText(5).find(" Find Record #"), std::string::npos);
  EXPECT_EQ(program.kit.mouseMinX, 8);
  EXPECT_EQ(program.kit.mouseMaxX, 128);
  EXPECT_EQ(program.kit.mouseMinY, 8);
  EXPECT_EQ(program.kit.mouseMaxY, 32);
}

}  // namespace
}  // namespace tessel::testing
