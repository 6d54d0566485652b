// The user edits a note: word wrap at the right margin, long words, moving
// on at the end of a line, splitting and joining, inserting and deleting
// lines, paging, the line value and the Alt+F export.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "note_fixture.h"

namespace tessel::testing {
namespace {

// Keys as codes; Chars spells a text as character keys.
using KeyList = std::vector<int>;
// Each character becomes one int key code. Where char is signed, a byte above 127 would turn into
// a negative code, so the texts spelled this way have to stay plain ASCII.
KeyList Chars(const std::string& text) { return KeyList(text.begin(), text.end()); }
// The left operand is taken by value and extended, so a chain such as Chars(...) + KeyList{Right}
// + Repeat(...) leaves its named operands untouched.
KeyList operator+(KeyList a, const KeyList& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// The parentheses select the count-and-value constructor; braces would mean a list of two elements
// instead.
KeyList Repeat(int key, int times) { return KeyList(std::size_t(times), key); }

// Rows of the table fill this aggregate by position, so a new field belongs at the end with a
// default, as beeps has. Lines and columns count from 1.
struct EditCase {
  // Becomes part of the generated test's name, so it must be unique in the table and hold no
  // blanks or punctuation.
  const char* name;
  std::map<int, std::string> note;  // the note's lines before (others blank)
  KeyList keys;                     // after F5
  std::map<int, std::string> after; // lines expected after (others as before)
  int line;                         // the current line, as row 25 shows it
  int column;                       // the cursor column
  // The exact number of tones over the whole run, so a row that leaves it out also demands
  // silence.
  int beeps = 0;
};

// A blank and "tessel" after these 68 characters end exactly in column 75; one more letter runs
// over the margin and triggers the wrap.
const std::string k68 = std::string(68, 'x');
const std::string k74 = std::string(74, 'a');
// 43 + 1 + 31 = 75 characters: the line is full and its last word is 31 long.
const std::string kLongWord = std::string(43, 'a') + " " + std::string(31, 'b');

// Each line gets a different text, so a line that moved, was lost or was doubled can be told from
// its neighbours.
std::map<int, std::string> Numbered() {
  std::map<int, std::string> lines;
  for (int i = 1; i <= 21; ++i) lines[i] = "L" + std::to_string(i);
  return lines;
}
std::map<int, std::string> Shifted(int by) {
  std::map<int, std::string> lines;
  for (int i = 1; i <= 21; ++i) {
    const int from = i - by;
    lines[i] = from >= 1 && from <= 21 ? "L" + std::to_string(from) : "";
  }
  return lines;
}

const EditCase kEditCases[] = {
    {"TypingOverTheMarginCarriesTheLastWordDown", {}, Chars(k68 + " tessellate card"),
     {{1, k68}, {2, "tessellate card"}}, 2, 16},
    {"TheWrapDropsTheEndOfTheNextLine", {{2, std::string(75, 'n')}}, Chars(k68 + " tessell"),
     {{1, k68}, {2, "tessell" + std::string(68, 'n')}}, 2, 8},
    {"AWordOf31CharactersIsNotCarriedAndTheNextKeyIsLost", {}, Chars(kLongWord + "cd"),
     {{1, kLongWord}, {2, "d"}}, 2, 2},
    {"ABlankTypedIntoColumn75MovesOn", {}, Chars(k74 + " z"), {{1, k74}, {2, "z"}}, 2, 2},
    {"SpaceAfterFillingColumn75MovesOnWithoutTyping", {}, Chars(k74 + "b z"), {{1, k74 + "b"}, {2, "z"}}, 2, 2},
    {"RightAfterFillingColumn75GoesToColumn2", {}, Chars(k74 + "b") + KeyList{Right}, {{1, k74 + "b"}}, 2, 2},
    {"EnterInInsertModeSplitsLine20AndLine21IsGone", {{20, "first halfSECOND"}, {21, "old 21"}},
     KeyList{PgDn, PgDn, Up} + Repeat(Right, 10) + KeyList{Ins, Enter}, {{20, "first half"}, {21, "SECOND"}}, 21, 1},
    {"EnterInInsertModeOnLine21DoesNothing", {{21, "last line"}}, KeyList{PgDn, PgDn, Right, Ins, Enter},
     {{21, "last line"}}, 21, 2},
    {"EnterInOverwriteModeGoesToTheNextLine", {{1, "one"}}, KeyList{Right, Enter}, {{1, "one"}}, 2, 1},
    {"AltInsOnLine1MovesEveryLineDown", Numbered(), KeyList{AltIns}, Shifted(1), 1, 1},
    {"AltDelOnLine1MovesEveryLineUp", Numbered(), KeyList{AltDel}, Shifted(-1), 1, 1},
    // Enter in insert mode at column 1 leaves an empty text, which Del
    // then deletes as a line.
    {"DelOnALineLeftEmptyBySplittingDeletesIt", {{1, "one"}, {2, "two"}}, KeyList{Ins, Enter, Up, Del},
     {{1, "one"}, {2, "two"}}, 1, 1},
    {"BackspaceAtColumn1OfLine5EatsTheEndOfLine4", {{4, k74 + "Z"}, {5, "five"}}, KeyList{Down, Down, Down, Down, Backspace},
     {{4, k74}, {5, "five"}}, 4, 75},
    {"BackspaceAtColumn1OfLine1StaysWithAnErrorTone", {{1, "one"}}, KeyList{Backspace}, {{1, "one"}}, 1, 1, 1},
    {"ShiftTabAtColumn3GoesToColumn75OfTheSameLine", {{5, "five"}}, KeyList{Down, Down, Down, Down, Right, Right, ShiftTab},
     {{5, "five"}}, 5, 75},
    {"ShiftTabAtColumn1GoesToTheEndOfTheLineAbove", {}, KeyList{Down, ShiftTab}, {}, 1, 75},
    {"PgDnFromLine15GoesToLine21", {}, KeyList{PgDn, Down, Down, Down, Down, PgDn}, {}, 21, 1},
    {"PgUpFromLine7GoesToLine1", {}, Repeat(Down, 6) + KeyList{PgUp}, {}, 1, 1},
    {"CtrlEndGoesToColumn75OfLine21", {}, KeyList{CtrlEnd}, {}, 21, 75},
    {"CtrlHomeGoesToColumn1OfLine1", {}, KeyList{PgDn, Right, Right, CtrlHome}, {}, 1, 1},
    {"UpOnLine1IsRefused", {}, KeyList{Up}, {}, 1, 1, 1},
    {"DownOnLine21IsRefused", {}, KeyList{CtrlEnd, Down}, {}, 21, 75, 1},
    {"AWrapOnLine21IsRefused", {}, KeyList{CtrlEnd, Home} + Chars(k68 + " tessell"), {{21, k68 + " tessel"}}, 21, 8, 1},
    {"UpAfterFillingALineLeavesTheWordThere", {}, KeyList{Down} + Chars(k68 + " tessel") + KeyList{Up},
     {{2, k68 + " tessel"}}, 1, 75},
    {"AltEqualsThenAltAPastesTheValue", {{1, "12 x 3"}}, KeyList{AltEquals, End, ' ', '=', ' ', AltA},
     {{1, "12 x 3 = 36"}}, 1, 10},
    {"AltAKeepsTheSignOfANegativeValue", {{1, "2 - 5"}}, KeyList{AltEquals, End, ' ', AltA}, {{1, "2 - 5 -3"}}, 1, 7},
    {"AltAAfterAFailedValueInsertsNothing", {{1, "hello"}}, KeyList{AltEquals, End, AltA}, {{1, "hello"}}, 1, 6},
    {"AltLThenAltCCopiesALine", {{1, "marked"}}, KeyList{AltL, Down, AltC}, {{2, "marked"}}, 2, 1},
    {"AltCWithNothingMarkedIsRefused", {{1, "kept"}}, KeyList{AltC}, {{1, "kept"}}, 1, 1, 1},
    {"AltDInsertsTheDate", {{1, "call"}}, KeyList{AltD}, {{1, "26-12-22 call"}}, 1, 1},
    {"AltDAfterTheFirstColumnHasABlankEitherSide", {{1, "callback"}}, KeyList{Right, Right, Right, Right, AltD},
     {{1, "call 26-12-22 back"}}, 1, 5},
};

// Joins the note fixture's helpers with the table's parameter, so the table test drives the
// program just as the single tests below do.
class NoteEditorKeys : public NoteTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(NoteEditorKeys, LeaveTheNoteLinesAndTheCursorAsTheUserExpects) {
  const EditCase& c = GetParam();
  NoteText start;
  // Table lines count from 1, the note's array from 0.
  for (const auto& [line, text] : c.note) start[std::size_t(line - 1)] = text;
  // Note number 10 stands for the first slot of the note file, so the card opens the note written
  // on the next line.
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", EncodeNoteSlot(start));
  OpenNote();
  for (int key : c.keys) console.Push(console::Key::Code(key));
  // A key without an action hands the line being edited back to the note.
  Keys({F1});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);

  // Expectations start from the old note and are then overridden by the row. An empty `after`
  // therefore asserts that no line changed.
  std::map<int, std::string> expected;
  for (int i = 1; i <= 21; ++i) expected[i] = TrimRight(start[std::size_t(i - 1)]);
  for (const auto& [line, text] : c.after) expected[line] = text;
  // Every line is compared, not just the listed ones, and both in the editor and on the screen, so
  // a stray edit or a row that was not redrawn fails as well.
  for (int i = 1; i <= 21; ++i) {
    EXPECT_EQ(Editing(i), expected[i]) << "line " << i;
    EXPECT_EQ(NoteRow(i), expected[i]) << "row of line " << i;
  }
  char number[4];
  std::snprintf(number, sizeof number, "%2d", c.line);
  EXPECT_EQ(console.Text(25, 76, 2), number);
  EXPECT_EQ(console.screen().cursorRow(), c.line + 2);
  EXPECT_EQ(program.editor.cursorColumn, c.column);
  EXPECT_EQ(console.BeepCount(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Table, NoteEditorKeys, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoteTest, AltEqualsShowsItsTag) {
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", Slot("12 x 3"));
  OpenNote();
  Keys({AltEquals});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(25, 23, 3), "<=>");
  EXPECT_EQ(console.AttrAt(25, 23), 0x31);
}

// Counterpart of the test above: the same three columns show a different tag when the line gives
// no value.
TEST_F(NoteTest, AltEqualsOnALineWithoutASumShowsAQuestionMark) {
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", Slot("no sum here"));
  OpenNote();
  Keys({AltEquals});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(25, 23, 3), "<?>");
}

TEST_F(NoteTest, AltOBeforeAnyAltBBlanksTheNote) {
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", NoteFileOf("A"));
  OpenNote();
  // Nothing was copied before, so the paste brings blanks. F1 then hands the current line back,
  // which Editing(1) relies on.
  Keys({AltO, F1});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteRow(1), "");
  EXPECT_EQ(Editing(1), "");
}

// The paste changes only the note being edited; the file is written when the note is kept, so
// abandoning must leave the old bytes.
TEST_F(NoteTest, AbandoningAfterAltOKeepsTheNoteOnDisk) {
  Cards({MakeCard({"Ann"}, 10)});
  const std::string old = NoteFileOf("A");
  WriteFileBytes("ADDRESS.tsn", old);
  OpenNote();
  Keys({AltO});
  AbandonNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteBytes(), old);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 6));
}

TEST_F(NoteTest, AltBCopiesAWholeNoteThatAltOPastesIntoAnotherCard) {
  Cards({MakeCard({"Ann"}, 10), MakeCard({"Bob"})});
  WriteFileBytes("ADDRESS.tsn", Slot("shared text"));
  OpenNote();
  Keys({AltB});
  KeepNote();
  // Bob has no note yet, so F5 gives him a new one and the paste fills it. The copied text has to
  // outlive the closing of Ann's note.
  Keys({PgDn, F5, AltO});
  KeepNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(NoteBytes(), Slot("shared text") + Slot("shared text"));
}

TEST_F(NoteTest, TheStatusRowTagsStandWhereTheyBelong) {
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", Slot("tags"));
  OpenNote();
  Keys({AltB, AltL});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // Text counts screen columns, not bytes: these three characters take more than three bytes in
  // UTF-8.
  EXPECT_EQ(console.Text(25, 24, 3), "Σ≈L");
  // The line number fills columns 76 and 77, and the column number ends in column 80.
  EXPECT_EQ(console.Text(25, 76, 5), " 1  1");
}

TEST_F(NoteTest, AltFOfRecord7WritesADDR7N) {
  NumberedCards(7);
  // Six PgDn lead from card 1 to card 7, whose number goes into the file name.
  Edit({PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, F5});
  Text("seven");
  Keys({AltF});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  const std::string bytes = ReadFileBytes("ADDR7N.TXT");
  // The export ends each line with a single newline, 75 + 1 bytes, while a slot in the note file
  // uses a carriage return and a newline, 75 + 2. The note was not closed first, so the text comes
  // from the open editor.
  ASSERT_EQ(bytes.size(), 21u * 76u);
  EXPECT_EQ(bytes.substr(0, 76), "seven" + std::string(70, ' ') + "\n");
  for (int i = 1; i < 21; ++i) EXPECT_EQ(bytes.substr(std::size_t(i) * 76, 76), std::string(75, ' ') + "\n");
  EXPECT_EQ(console.Text(25, 19, 6), "«FILE»");
}

TEST_F(NoteTest, AltFPadsAShortenedLineTo75) {
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", Slot(""));
  OpenNote();
  Text(k68 + " tessell");  // line 1 is cut to 69 characters by the wrap
  Keys({AltF});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  const std::string bytes = ReadFileBytes("ADDR1N.TXT");
  // 21 lines of 76 bytes. Without padding, the line cut to 69 characters would make the file 6
  // bytes shorter.
  ASSERT_EQ(bytes.size(), 1596u);
  EXPECT_EQ(bytes.substr(0, 76), k68 + std::string(7, ' ') + "\n");
}

TEST_F(NoteTest, LeavingTheMenuWithEscShowsBothDigitsOfLineOne) {
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", Slot(""));
  OpenNote();
  Keys({PgDn, Esc, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(25, 76, 2), " 1") << "not a stale \"11\"";
  EXPECT_EQ(console.screen().cursorRow(), 3);
}

TEST_F(NoteTest, LeavingTheNoteClearsTheLineAndColumnAndRestoresTheCard) {
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", Slot(""));
  OpenNote();
  KeepNote();
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(25, 75, 6), "      ");
  EXPECT_EQ(Shown(1), "Ann");
}

}  // namespace
}  // namespace tessel::testing

namespace tessel::testing {
namespace {

// Keys that type nothing, pressed right after typing into column 75, act
// as they would with the cursor on the full line's last column.
TEST_F(NoteTest, F5RightAfterFillingALineLeavesTheNoteWithTheWordInPlace) {
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", Slot(""));
  OpenNote();
  // 68 + 1 + 6 characters fill the line to column 75 without overflowing, so no wrap has happened
  // when the next key arrives.
  Text(k68 + " tessel");
  Keys({F5});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 6));
  EXPECT_EQ(NoteBytes(), Slot(k68 + " tessel"));
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(NoteTest, EscRightAfterFillingALineOpensTheNoteMenu) {
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", Slot(""));
  OpenNote();
  Text(k68 + " tessel");
  Keys({Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_NE(console.RowText(3).find("Note Menu"), std::string::npos) << console.RowText(3);
  EXPECT_EQ(Editing(1), k68 + " tessel");
  // An empty second line shows that Esc did not carry the word down.
  EXPECT_EQ(Editing(2), "");
}

TEST_F(NoteTest, AnAltFThatCannotWriteSaysSoUntilTheNextKey) {
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", Slot("kept"));
  // A directory under the export's name makes opening the file for writing fail.
  std::filesystem::create_directory("ADDR1N.TXT");
  OpenNote();
  Keys({AltF});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(25, 19, 6), "      ") << "no «FILE» tag";
  // The script ends before another key is read, so the message must still be standing here.
  EXPECT_EQ(console.Text(23, 3, 6), "Alt+F:");
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_TRUE(std::filesystem::is_directory("ADDR1N.TXT"));
}

TEST_F(NoteTest, AfterAFailedAltFTheNextKeyTypesAndTheMessageGoes) {
  Cards({MakeCard({"Ann"}, 10)});
  WriteFileBytes("ADDRESS.tsn", Slot("kept"));
  std::filesystem::create_directory("ADDR1N.TXT");
  OpenNote();
  Keys({AltF, 'K'});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  // The editor starts in overwrite mode, so K replaces the k. The key that dismisses the message
  // is not swallowed.
  EXPECT_EQ(NoteRow(1), "Kept");
  EXPECT_EQ(NoteRow(21), "");
}

}  // namespace
}  // namespace tessel::testing
