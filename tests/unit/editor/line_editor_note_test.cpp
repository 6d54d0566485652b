// The line editor working for the note editor (noteMode set): 75-column
// lines at columns 3-77, the exit codes the note editor acts on, the
// column counter in the note status line, and the step after typing past
// the last column.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "unit/editor/line_editor_fixture.h"

namespace tessel::testing {
namespace {

constexpr int kNoteLeft = 3, kNoteRight = 77, kNoteRow = 5;

// 69 letters, a blank and a four-letter word: 74 characters, so the next
// character typed fills column 75.
const std::string kFullLine = std::string(69, 'a') + " word";

// Sets note mode before each test body on the fixture's fresh program, so the line editor takes
// its note paths. Columns given to Note count from 1 at the left edge of the line, not from the
// left edge of the screen.
class NoteLineTest : public LineEditorTest {
 protected:
  void SetUp() override { program.editor.noteMode = true; }
  Outcome Note(const std::string& text, int column, bool insert, const std::vector<int>& keys) {
    return EditField(text, column, insert, keys, 0, kNoteLeft, kNoteRight, kNoteRow);
  }
};

// One row of the table: the line, column and mode before the edit, the keys typed, and what the
// edit must give back.
struct NoteCase {
  const char* name;
  std::string text;
  int column;
  bool insert;
  std::vector<int> keys;
  // 76 means one past the last column: the line was full when the edit ended.
  int columnOut;
  int exitOut;
  // The key that ended the edit. kStop together with exit code 0 shows that the keys before it
  // were handled without leaving the line. F5 and AltN come back as Esc.
  int keyOut;
  // Empty unless a row says otherwise, so rows without a wrap also check that nothing is carried
  // down.
  std::string carryOut = "";
};

// The base already is a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NoteLineKeys : public NoteLineTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(NoteLineKeys, GiveColumnExitCodeKeyAndCarry) {
  const NoteCase& c = GetParam();
  const Outcome out = Note(c.text, c.column, c.insert, c.keys);
  EXPECT_EQ(out.column, c.columnOut);
  EXPECT_EQ(out.exitCode, c.exitOut);
  EXPECT_EQ(out.key, c.keyOut);
  EXPECT_EQ(carry, c.carryOut);
}

// In the rows with kFullLine the s lands in column 75 and completes "words", and the next key
// decides. A character gives exit code 6 and carries the word with that character: "words!". Enter
// and Backspace carry the word with a blank but keep their usual codes, 2 and 1. A blank, Right or
// Del gives 8 and carries nothing. A line of 75 x's has no blank to wrap at, so it gives 2 with an
// empty carry.
const NoteCase kNoteCases[] = {
    {"BackspaceAtColumnOneGoesBack", "abc", 1, false, {Backspace}, 0, 1, Backspace},
    {"LeftAtColumnOneGoesBack", "abc", 1, false, {Left}, 1, 1, Left},
    {"ShiftTabBelowSixGoesBack", "abc", 3, false, {ShiftTab}, 3, 1, ShiftTab},
    {"ShiftTabFurtherRightMoves", "abc", 9, false, {ShiftTab}, 4, 0, kStop},
    {"TabAtTheLastColumnGoesToTheNextLine", "abc", 75, false, {Tab}, 4, 2, Tab},
    {"EnterInInsertModeSplits", "abc", 2, true, {Enter}, 2, 7, Enter},
    {"EnterInOverwriteModeGoesOn", "abc", 2, false, {Enter}, 2, 2, Enter},
    {"RightPastTheEndGoesOn", "abc", 75, false, {Right}, 76, 2, Right},
    {"F5EndsAsEsc", "abc", 4, false, {F5}, 4, 2, Esc},
    {"AltNEndsAsEsc", "abc", 4, false, {AltN}, 4, 2, Esc},
    {"DelOnALineThatCameEmptyDeletesIt", "", 4, false, {Del}, 4, 9, Del},
    {"UpAndDownAsInRecords", "abc", 4, false, {Up}, 4, 4, Up},
    // Typing past column 75: the key after it decides.
    {"TypedBlankMovesOnWithoutWaiting", kFullLine, 75, false, {' '}, 76, 2, ' '},
    {"NextCharacterWrapsTheWord", kFullLine, 75, false, {'s', '!'}, 76, 6, '!', "words!"},
    {"NextBlankMovesOn", kFullLine, 75, false, {'s', ' '}, 76, 8, ' '},
    {"NextRightMovesOn", kFullLine, 75, false, {'s', Right}, 76, 8, Right},
    {"NextDelMovesOn", kFullLine, 75, false, {'s', Del}, 76, 8, Del},
    {"NextEnterGoesToTheNextLine", kFullLine, 75, false, {'s', Enter}, 76, 2, Enter, "words "},
    {"NextBackspaceGoesBack", kFullLine, 75, false, {'s', Backspace}, 76, 1, Backspace, "words "},
    {"ALongWordIsNotWrapped", std::string(74, 'x'), 75, false, {'x', 'y'}, 76, 2, 'y'},
    // A key that types nothing leaves the word on the full line and acts
    // as it would in the last column.
    {"NextEscOpensTheMenu", kFullLine, 75, false, {'s', Esc}, 75, 10, Esc},
    {"NextCursorKeyActsInTheLastColumn", kFullLine, 75, false, {'s', Up}, 75, 4, Up},
    {"NextHomeGoesOnEditingTheLine", kFullLine, 75, false, {'s', Home, 'Z'}, 2, 0, kStop},
    {"NextF5LeavesTheNote", kFullLine, 75, false, {'s', F5}, 75, 2, Esc},
    {"NextAltCommandEndsTheEditInTheLastColumn", kFullLine, 75, false, {'s', AltL}, 75, 0, AltL},
    {"NextBoxKeyWrapsWithItsCharacter", kFullLine, 75, false, {'s', F2}, 76, 6, F2, "words╔"_cp},
    {"NextAltBoxKeyWrapsWithItsCharacter", kFullLine, 75, false, {'s', AltF10}, 76, 6, AltF10, "words█"_cp},
    {"NextF12WithNothingStoredWrapsWithABlank", kFullLine, 75, false, {'s', F12}, 76, 6, F12, "words "},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, NoteLineKeys, ::testing::ValuesIn(kNoteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoteLineTest, NextF12WrapsWithTheStoredCharacter) {
  // With a stored character F12 types it, so it is carried behind the word, where the table's F12
  // row has a blank.
  program.editor.charStore = '#';
  Note(kFullLine, 75, false, {'s', F12});
  EXPECT_EQ(carry, "words#");
}

TEST_F(NoteLineTest, DelOnALineWithTextDeletesACharacter) {
  // On a line that came with text Del stays in the line and gives 0; only the line that came
  // empty, in the table, gives 9.
  const Outcome out = Note("abc", 1, false, {Del});
  EXPECT_EQ(out.text, "bc");
  EXPECT_EQ(out.exitCode, 0);
}

TEST_F(NoteLineTest, ColumnCounterStandsInTheNoteStatusLine) {
  // A colour set beforehand shows that drawing the counter, which has its own attribute, puts the
  // caller's colour back.
  console.screen().SetColour(0x17);
  Note("abc", 12, false, {});
  EXPECT_EQ(console.Text(25, 78, 3), " 12");
  EXPECT_EQ(console.AttrAt(25, 78), 0x31);
  EXPECT_EQ(console.Text(8, 77, 3), "   ") << "the record panel is not touched";
  EXPECT_EQ(console.screen().colour(), 0x17);
}

TEST_F(NoteLineTest, TypingPastTheEndPutsTheCursorOnTheNextRow) {
  // The line editor itself moves the cursor, from row 5 to the left column of row 6, before any
  // caller acts on the exit code.
  Note(kFullLine, 75, false, {'s', '!'});
  EXPECT_EQ(console.screen().cursorRow(), kNoteRow + 1);
  EXPECT_EQ(console.screen().cursorColumn(), kNoteLeft);
}

TEST_F(NoteLineTest, TheLastNoteRowKeepsTheCursor) {
  EditField(kFullLine, 75, false, {'s', '!'}, 0, kNoteLeft, kNoteRight, 23);
  EXPECT_EQ(console.screen().cursorRow(), 23);
}

TEST_F(NoteLineTest, AKeyThatTypesNothingKeepsTheWordOnItsLine) {
  // Home comes back from past the end to column 1, where Z overwrites the first of the 69 letters;
  // 68 are left, and "words" stays whole.
  const Outcome out = Note(kFullLine, 75, false, {'s', Home, 'Z'});
  EXPECT_EQ(out.text, "Z" + std::string(68, 'a') + " words");
  EXPECT_EQ(console.screen().cursorRow(), kNoteRow) << "the cursor came back to the full line";
}

TEST_F(NoteLineTest, InsAfterTypingPastTheEndFlipsTheMode) {
  // Ins does two things here: it moves on with exit code 8, as a blank would, and it switches from
  // overwrite to insert.
  const Outcome out = Note(kFullLine, 75, false, {'s', Ins});
  EXPECT_EQ(out.exitCode, 8);
  EXPECT_TRUE(program.editor.insertMode);
  EXPECT_EQ(console.screen().cursorShape(), editor::InsertCursor(program.view.cursorBottomLine))
      << "note editing keeps the shape of its mode";
}

// A small caller in the note editor's manner: the line editor runs on one
// row after the other; exit codes 2 and 8 move to column 1 of the next row and
// 6 carries the wrapped word (and the character typed after it) down.
class SmallNoteCaller : public NoteLineTest {
 protected:
  std::array<std::string, 3> lines{std::string(75, ' '), std::string(75, ' '), std::string(75, ' ')};

  void Run() {
    std::size_t index = 0;
    int column = 1;
    editor::EditorState& state = program.editor;
    for (;;) {
      const int row = 3 + int(index);
      console.screen().MoveCursor(row, kNoteLeft);
      // The state belongs to the program and lives on between calls, so the last exit code must be
      // cleared before the next one.
      state.exitCode = 0;
      std::string wrap;
      state.cursorColumn = column;
      editor::LineEditor(program, state, lines[index], wrap, kNoteLeft, kNoteRight);
      column = state.cursorColumn;
      if (state.lastKey == kStop) return;
      // On the last of the three lines no code moves down, which keeps index + 1 inside the array.
      // The loop then edits the same line again at the column it got back.
      if ((state.exitCode == 2 || state.exitCode == 8) && index < 2) {
        ++index;
        column = 1;
      } else if (state.exitCode == 6 && index < 2) {
        // The last character of the carry was typed after the line was full and never stood on it,
        // so only the rest is cut from the line's end.
        const std::size_t word = wrap.size() - 1;
        lines[index] = lines[index].substr(0, 75 - word);
        // For the sentence below, "tessel" fills columns 70 to 75 and the next l makes the carry
        // "tessell". So word is 6, the upper line keeps 69 characters, and the lower one gets 7 +
        // 68 = 75. Typing goes on at column 8.
        lines[index + 1] = wrap + lines[index + 1].substr(0, 75 - (word + 1));
        ++index;
        column = int(wrap.size()) + 1;
      }
    }
  }
};

TEST_F(SmallNoteCaller, ALongSentenceWrapsItsLastWordOntoTheNextLine) {
  console.Type(std::string(68, 'x') + " tessellate card");
  console.Push(console::Key::Code(kStop));
  Run();
  EXPECT_EQ(Trimmed(lines[0]), std::string(68, 'x'));
  EXPECT_EQ(Trimmed(lines[1]), "tessellate card");
}

// Rests on a fresh program starting in overwrite mode. In insert mode Enter gives exit code 7,
// which Run does not act on, and both words would end up on the first line.
TEST_F(SmallNoteCaller, EnterInOverwriteModeMovesToTheNextLine) {
  console.Type("first");
  console.Push(console::Key::Code(Enter));
  console.Type("second");
  console.Push(console::Key::Code(kStop));
  Run();
  EXPECT_EQ(Trimmed(lines[0]), "first");
  EXPECT_EQ(Trimmed(lines[1]), "second");
}

}  // namespace
}  // namespace tessel::testing
