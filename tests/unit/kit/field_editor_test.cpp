/*
 * Runs the window kit's FieldEditor on scripted keys and checks the text, exit code, cursor
 * position, tones and screen it leaves. Keys are queued first and the editor then reads them until
 * one ends the edit; if the queue runs dry, ScriptEnded is thrown, which several tests expect so
 * that they can look at the screen in the middle of an edit. Two tables drive most of the checks,
 * one of edits and one of exit keys, over a fixture that opens a window and prints a prompt. The
 * remaining tests cover colour, cursor shape, sideways scrolling and the cases where the editor
 * refuses to run.
 */
#include <string>
#include <vector>

#include "common/cp437.h"
#include "kit_fixture.h"

namespace tessel::kit::testing {
namespace {

// One edit from start to finish, filled by position. The length of initial is also the width of
// the field, so the expected text has to be padded to that length: "phone" typed into eight blanks
// comes back with three blanks after it.
struct FieldCase {
  const char* what;
  // A set of bits. The common value 0x181 joins 0x100, which turns on Ins and Del, 0x80, which
  // sounds the tone on a refusal, and 0x01, which edits the shown text in place instead of
  // treating it as a default answer.
  int options;
  int exitKeys;
  const char* accepted;
  const char* initial;
  // Positions count from 1: starting at 3 in "abcd", a typed X replaces the c.
  int start;
  std::vector<int> keys;
  const char* field;
  // Enter gives 1, and so does a field that ends by itself when full. An exit key gives its own
  // key code.
  int exitCode;
  int position;
  int beeps;
  // GoogleTest finds this friend by argument lookup and prints the row's description in a failure,
  // where it would otherwise dump the bytes of the struct.
  friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.what; }
};

// Turns typed text into key codes and adds Enter unless told otherwise; an empty second argument
// adds nothing, as the row that ends when full needs. Characters above 127 could turn negative
// where char is signed, so the row that tests them lists plain integers.
std::vector<int> Keys(std::string_view typed, std::vector<int> after = {key::Enter}) {
  std::vector<int> keys(typed.begin(), typed.end());
  keys.insert(keys.end(), after.begin(), after.end());
  return keys;
}

class FieldTest : public KitTest {
 protected:
  // The name prompt's window: the field follows the prompt at (18, 43).
  void SetUp() override {
    // The interior begins in column 11, just inside the border at 10. The prompt has 32
    // characters, so the field starts in column 43. If the window doesn't open, this ASSERT keeps
    // the test body from running.
    ASSERT_EQ(Open(4, 10, 17, 59, 19, 1, 0x1F, ".TSL Extension Not Needed"), 4);
    // The field has no coordinates of its own. It starts where this prompt leaves the window's
    // cursor, so the prompt has to be printed before the edit.
    PrintInWindow(kit, 4, " Name of new data file to open: ");
  }
  // Only queues the keys, so it has to be called before Edit, which reads them.
  void Script(const std::vector<int>& keys) {
    for (int k : keys) console.Push(Key::Code(k));
  }
  // Edits in window 4 and leaves the results in the two members below, so a test can check
  // position after the call while the exit code is also returned.
  int Edit(std::string& field, int start, int options, int exitKeys = exitkey::Esc,
           std::string_view accepted = "") {
    FieldEditor(kit, 4, field, start, options, exitKeys, accepted, position, exitCode);
    return exitCode;
  }
  // Both start at -99, a value no row expects, so a result the editor failed to set would show.
  int position = -99;
  int exitCode = -99;
};

class FieldCaseTest : public FieldTest, public ::testing::WithParamInterface<FieldCase> {};

// The return value of Edit is dropped because the same code is read from the member.
TEST_P(FieldCaseTest, EditsTheField) {
  const FieldCase& c = GetParam();
  std::string field = c.initial;
  Script(c.keys);
  Edit(field, c.start, c.options, c.exitKeys, c.accepted);
  EXPECT_EQ(field, c.field) << c.what;
  EXPECT_EQ(exitCode, c.exitCode) << c.what;
  EXPECT_EQ(position, c.position) << c.what;
  EXPECT_EQ(console.BeepCount(), c.beeps) << c.what;
  // An edit that ended too early could still show the right text; keys left in the queue give it
  // away.
  EXPECT_TRUE(console.script.empty()) << c.what << ": keys left over";
  // The field holds code page 437 bytes while the console returns UTF-8, so the text is converted
  // before comparing. The row with character 127 needs this.
  EXPECT_EQ(console.Text(18, 43, int(field.size())), cp437::ToUtf8(field)) << c.what << ": field on screen";
}

// The bit for the exit mask, not the key. In the rows, plain Esc stands in the exitKeys place,
// while key::Esc is the key pressed and the exit code expected.
constexpr int Esc = exitkey::Esc;

// Two rows worked through. "Phone-List" goes into eight cells with 0x1A1, which is 0x181 plus 0x20
// for upper case: PHONE-LI fits, then s and t are refused, giving two tones. In the numeric row,
// "1a .+-2" has five characters refused (the letter, the blank, the point and both signs), so 12
// remains, the position is 3 and five tones sound.
INSTANTIATE_TEST_SUITE_P(
    Editing, FieldCaseTest,
    ::testing::Values(
        FieldCase{"Enter at once", 0x181, Esc, "", "        ", 1, {key::Enter}, "        ", 1, 1, 0},
        FieldCase{"typing overwrites", 0x181, Esc, "", "        ", 1, Keys("phone"), "phone   ", 1, 6, 0},
        FieldCase{"start position", 0x181, Esc, "", "abcd", 3, Keys("X"), "abXd", 1, 4, 0},
        FieldCase{"typing at the last position stays there", 0x181, Esc, "", "ab", 1, Keys("xy"),
                  "xy", 1, 2, 0},
        // A full field refuses further characters (the name prompt's
        // "Phone-List" gives PHONE-LI); any editing key makes room again.
        FieldCase{"a full field refuses with the tone", 0x1A1, Esc, "", "        ", 1, Keys("Phone-List"),
                  "PHONE-LI", 1, 8, 2},
        FieldCase{"a full field refuses silently without 0x80", 0x101, Esc, "", "    ", 1, Keys("12345"),
                  "1234", 1, 4, 0},
        FieldCase{"a full field in insert mode refuses too", 0x981, Esc, "", "ab  ", 3, Keys("xyz"),
                  "abxy", 1, 4, 1},
        FieldCase{"after a move the last position is overwritten", 0x181, Esc, "", "ab", 1,
                  {'x', 'y', key::Left, key::Right, 'z', key::Enter}, "xz", 1, 2, 0},
        FieldCase{"Backspace in a full field makes room", 0x181, Esc, "", "abc", 1,
                  {'x', 'y', 'z', key::Backspace, 'q', 'r', key::Enter}, "xqr", 1, 3, 0},
        FieldCase{"a one-character field is replaced by each key", 0x18B, Esc, "RrCc", "C", 1,
                  Keys("rc"), "c", 1, 1, 0},
        FieldCase{"Left and Right stop at the ends", 0x181, Esc, "", "abc", 1,
                  {key::Left, key::Right, key::Right, key::Right, key::Right, 'Z', key::Left,
                   key::Enter},
                  "abZ", 1, 2, 0},
        FieldCase{"Backspace closes the gap", 0x181, Esc, "", "abcd", 3, {key::Backspace, key::Enter},
                  "acd ", 1, 2, 0},
        FieldCase{"Backspace at the start does nothing", 0x181, Esc, "", "abcd", 1,
                  {key::Backspace, key::Enter}, "abcd", 1, 1, 0},
        // Exit keys and restore.
        FieldCase{"Esc keeps the typed text", 0x181, Esc, "", "    ", 1, Keys("ab", {key::Esc}),
                  "ab  ", key::Esc, 3, 0},
        FieldCase{"Esc restores with 0x1000", 0x1181, Esc, "", "old ", 1, Keys("new!", {key::Esc}),
                  "old ", key::Esc, 4, 0},
        FieldCase{"Enter does not restore", 0x1181, Esc, "", "old ", 1, Keys("new"), "new ", 1, 4, 0},
        FieldCase{"Esc not an exit key", 0x18B, 0, "", "    ", 1, Keys("a", {key::Esc, key::Enter}),
                  "a   ", 1, 2, 1},
        FieldCase{"F-key outside the mask is ignored", 0x181, Esc, "", "ab", 1,
                  {key::F5, key::Up, key::Enter}, "ab", 1, 1, 0},
        // Refusals.
        FieldCase{"numeric entry refuses letters, blanks and signs", 0x18A, Esc, "", "   ", 1,
                  Keys("1a .+-2"), "12 ", 1, 3, 5},
        FieldCase{"refuse digits", 0x84, Esc, "", "  ", 1, Keys("1a"), "a ", 1, 2, 1},
        FieldCase{"refuse others", 0x90, Esc, "", "   ", 1, Keys("!a@"), "a  ", 1, 2, 2},
        FieldCase{"classes need the beep bit", 0x0A, Esc, "", "   ", 1, Keys("a.1"), "a.1", 1, 3, 0},
        FieldCase{"classes do not act on an edited text", 0x18B, Esc, "", "        ", 1,
                  Keys("C:\\a b.-"), "C:\\a b.-", 1, 8, 0},
        FieldCase{"accepted list", 0x18B, Esc, "RrCc", "C", 1, Keys("xr"), "r", 1, 1, 1},
        FieldCase{"accepted list refuses silently without the beep bit", 0x101, Esc, "0123456789",
                  "  ", 1, Keys("a5"), "5 ", 1, 2, 0},
        FieldCase{"characters above 127 are refused", 0x181, Esc, "", "  ", 1,
                  {0x84, 0xE1, 'a', key::Enter}, "a ", 1, 2, 2},
        FieldCase{"character 127 is accepted", 0x181, Esc, "", "  ", 1, {127, key::Enter},
                  "\x7f ", 1, 2, 0},
        FieldCase{"control characters are refused", 0x181, Esc, "", "  ", 1,
                  {key::Tab, 1, 'a', key::Enter}, "a ", 1, 2, 2},
        // Case.
        FieldCase{"upper case", 0x21, Esc, "", "    ", 1, Keys("aB1z"), "AB1Z", 1, 4, 0},
        FieldCase{"lower case", 0x41, Esc, "", "    ", 1, Keys("aB1Z"), "ab1z", 1, 4, 0},
        FieldCase{"upper then lower ends lower", 0x568, Esc, "", "    ", 1, Keys("AbC"), "abc ", 1, 4, 0},
        FieldCase{"record number takes point and minus", 0x568, Esc, "", "    ", 1, Keys("12.5"),
                  "12.5", 1, 4, 0},
        FieldCase{"confirm answer", 0x569, Esc, "", "Y", 1, Keys("n"), "n", 1, 1, 0},
        // Ins and Del.
        FieldCase{"Del deletes at the cursor", 0x181, Esc, "", "abcd", 2, {key::Del, key::Enter},
                  "acd ", 1, 2, 0},
        FieldCase{"Ins toggles insert mode", 0x181, Esc, "", "ab  ", 1, Keys("", {key::Ins, 'x', key::Enter}),
                  "xab ", 1, 2, 0},
        FieldCase{"Ins twice is overwrite again", 0x181, Esc, "", "ab  ", 1,
                  {key::Ins, key::Ins, 'x', key::Enter}, "xb  ", 1, 2, 0},
        FieldCase{"without 0x100 Ins and Del do nothing", 0x81, Esc, "", "abcd", 1,
                  {key::Del, key::Ins, 'x', key::Enter}, "xbcd", 1, 2, 0},
        FieldCase{"start in insert mode", 0x881, Esc, "", "ab  ", 1, Keys("xy"), "xyab", 1, 3, 0},
        FieldCase{"insert never pushes text off the end", 0x981, Esc, "", "abcd", 1,
                  Keys("x"), "abcd", 1, 1, 1},
        FieldCase{"insert at the last position replaces", 0x981, Esc, "", "abcd", 4, Keys("z"),
                  "abcz", 1, 4, 0},
        // Home and End.
        FieldCase{"Home with 0x200", 0x281, Esc, "", "abcd", 3, {key::Home, 'x', key::Enter},
                  "xbcd", 1, 2, 0},
        FieldCase{"Home without 0x200", 0x081, Esc, "", "abcd", 3, {key::Home, 'x', key::Enter},
                  "abxd", 1, 4, 0},
        FieldCase{"End with 0x400", 0x481, Esc, "", "ab  ", 1, {key::End, 'x', key::Enter},
                  "abx ", 1, 4, 0},
        FieldCase{"End on a full field stays on the last", 0x481, Esc, "", "abcd", 1,
                  {key::End, 'x', key::Enter}, "abcx", 1, 4, 0},
        FieldCase{"End on a blank field", 0x481, Esc, "", "    ", 3, {key::End, 'x', key::Enter},
                  "x   ", 1, 2, 0},
        FieldCase{"End without 0x400", 0x081, Esc, "", "ab  ", 1, {key::End, 'x', key::Enter},
                  "xb  ", 1, 2, 0},
        // End when full.
        FieldCase{"end when full", 0x2001, Esc, "", "  ", 1, Keys("ab", {}), "ab", 1, 2, 0},
        FieldCase{"end when full after moving to the end", 0x2001, Esc, "", "abc", 1,
                  {key::Right, key::Right, 'z'}, "abz", 1, 3, 0},
        // The passed text as a default answer.
        FieldCase{"default answer replaced by typing", 0x000, Esc, "", "1234", 1, Keys("9"),
                  "9   ", 1, 2, 0},
        FieldCase{"default answer kept by Enter", 0x000, Esc, "", "1", 1, {key::Enter}, "1", 1, 1, 0},
        FieldCase{"default answer kept after an editing key", 0x000, Esc, "", "1234", 1,
                  {key::Right, key::Left, '9', key::Enter}, "9234", 1, 2, 0},
        FieldCase{"a refused key leaves the default answer", 0x08A, Esc, "", "12", 1,
                  {'a', '3', key::Enter}, "3 ", 1, 2, 1},
        FieldCase{"shown text edited in place", 0x001, Esc, "", "1234", 1, Keys("9"), "9234", 1, 2, 0}));

// Pairs a key's code with the bit that lets it end the edit.
struct ExitKeyCase {
  int code;
  int bit;
  friend void PrintTo(const ExitKeyCase& c, std::ostream* os) { *os << "key " << c.code; }
};

class ExitKeyTest : public FieldTest, public ::testing::WithParamInterface<ExitKeyCase> {};

// Each key is tried twice. With only its own bit set, it ends the edit after a typed x. With every
// bit but its own, it is passed over and Enter ends the edit.
TEST_P(ExitKeyTest, EndsWithItsCodeOnlyWhenItsBitIsSet) {
  const ExitKeyCase& c = GetParam();
  std::string field = "ab";
  Script({'x', c.code});
  EXPECT_EQ(Edit(field, 1, 0x1181, c.bit), c.code);
  EXPECT_EQ(field, "ab");  // restored
  // The 0x1000 in the options brings back the old text but not the old position, which stays at 2,
  // behind the x that was taken away.
  EXPECT_EQ(position, 2);

  field = "ab";
  Script({c.code, key::Enter});
  // 0x7FFF has the fifteen bits 0 to 14 set, one for each key in the table. For F1 the mask
  // becomes 0x7FFE.
  EXPECT_EQ(Edit(field, 1, 0x1181, 0x7FFF & ~c.bit), fieldexit::Enter);
}

// The bits run without a gap from F1 at bit 0 to Esc at bit 14. A key added at bit 15 would also
// need a wider mask than the 0x7FFF used in the test.
INSTANTIATE_TEST_SUITE_P(
    Mask, ExitKeyTest,
    ::testing::Values(ExitKeyCase{key::F1, 1 << 0}, ExitKeyCase{key::F2, 1 << 1},
                      ExitKeyCase{key::F3, 1 << 2}, ExitKeyCase{key::F4, 1 << 3},
                      ExitKeyCase{key::F5, 1 << 4}, ExitKeyCase{key::F6, 1 << 5},
                      ExitKeyCase{key::F7, 1 << 6}, ExitKeyCase{key::F8, 1 << 7},
                      ExitKeyCase{key::F9, 1 << 8}, ExitKeyCase{key::F10, 1 << 9},
                      ExitKeyCase{key::Up, 1 << 10}, ExitKeyCase{key::Down, 1 << 11},
                      ExitKeyCase{key::CtrlPgUp, 1 << 12}, ExitKeyCase{key::CtrlPgDn, 1 << 13},
                      ExitKeyCase{key::Esc, 1 << 14}));

// The attribute is changed after the prompt was printed, so only the field's eight cells, 43 to
// 50, take 0x4E and the cell after them keeps 0x1F. Two moves right put the cursor in column 45.
TEST_F(FieldTest, FieldStandsAtTheWindowCursorInTheWindowAttribute) {
  SetWindowAttribute(kit, 4, 0x4E);
  std::string field = "abcdefgh";
  Script({key::Right, key::Right});
  // No key ends this edit. The editor asks for a third key, the script throws, and the screen
  // stays as it was during editing.
  EXPECT_THROW(Edit(field, 1, 0x181), console::ScriptEnded);
  EXPECT_EQ(console.Text(18, 43, 8), "abcdefgh");
  for (int c = 43; c <= 50; ++c) EXPECT_EQ(console.AttrAt(18, c), 0x4E);
  EXPECT_EQ(console.AttrAt(18, 51), 0x1F);
  EXPECT_EQ(console.screen().cursorRow(), 18);
  EXPECT_EQ(console.screen().cursorColumn(), 45);
  EXPECT_TRUE(console.screen().cursorVisible());
}

TEST_F(FieldTest, CursorIsABlockInInsertModeAndAnUnderlineOtherwise) {
  std::string field = "abcd";
  // Hidden on purpose, so that finding it visible below proves the editor shows the cursor itself.
  console.screen().ShowCursor(false);
  Script({key::Ins});
  EXPECT_THROW(Edit(field, 1, 0x181), console::ScriptEnded);
  EXPECT_EQ(console.screen().cursorShape(), (console::CursorShape{3, 7}));
  EXPECT_TRUE(console.screen().cursorVisible());
  Script({key::Ins});
  // The bit 0x800 in 0x981 starts the edit in insert mode, so the same Ins key now leads to the
  // underline.
  EXPECT_THROW(Edit(field, 1, 0x981), console::ScriptEnded);
  EXPECT_EQ(console.screen().cursorShape(), (console::CursorShape{6, 7}));
  console.colour = false;  // monochrome: bottom scan line 12
  Script({key::Ins});
  EXPECT_THROW(Edit(field, 1, 0x181), console::ScriptEnded);
  // With the bottom line at 12 the block starts at 6, where the colour screen's block starts at 3
  // of 7.
  EXPECT_EQ(console.screen().cursorShape(), (console::CursorShape{6, 12}));
}

// Built on KitTest, so it opens its own window. The prompt's 26 characters start in column 11 and
// put the field in column 37, and its 20 cells end at 56.
TEST_F(KitTest, SearchPromptFieldFollowsThePrompt) {
  ASSERT_EQ(Open(1, 10, 17, 63, 19, 1, 0x1F), 1);
  PrintInWindow(kit, 1, "Enter text to search for: ");
  std::string field = "SMITH" + std::string(15, ' ');
  console.Type("jo");
  console.Type({key::Enter});
  int position = 0, exitCode = 0;
  FieldEditor(kit, 1, field, 1, 0x181, exitkey::Esc, "", position, exitCode);
  EXPECT_EQ(exitCode, 1);
  // The text already shown is edited in place, so two typed letters replace S and M and the rest
  // of the name stays.
  EXPECT_EQ(field, "joITH" + std::string(15, ' '));
  EXPECT_EQ(console.Text(18, 37, 20), field);
  // The six cells from 57 to 62 lie between the field and the border and must stay blank.
  EXPECT_EQ(console.Text(18, 57, 6), "      ");
}

// Five moves right lead to position 6, where X replaces the 5 and the cursor goes on to position
// 7. Four cells can show only positions 4 to 7, which read 34X6.
TEST_F(KitTest, FieldWiderThanTheRoomScrollsSideways) {
  ASSERT_EQ(Open(1, 1, 1, 8, 3, 1, 0x1F), 1);  // 6 columns
  PrintInWindow(kit, 1, "ab");                 // 4 left for the field
  std::string field = "0123456789";
  console.Type({key::Right, key::Right, key::Right, key::Right, key::Right, 'X'});
  int position = 0, exitCode = 0;
  EXPECT_THROW(FieldEditor(kit, 1, field, 1, 0x181, exitkey::Esc, "", position, exitCode),
               console::ScriptEnded);
  EXPECT_EQ(field, "01234X6789");
  // The cursor stands on position 7, shown in the last of the 4 cells.
  EXPECT_EQ(console.Text(2, 2, 7), "ab34X6│");
  EXPECT_EQ(console.screen().cursorColumn(), 7);
}

// Three reasons not to run, in turn: window 7 isn't open, the field has no width, and the window
// has no cell left after its text.
TEST_F(KitTest, FieldEditorWithoutAWindowOrWidthDoesNotRun) {
  std::string field = "abc";
  int position = 0, exitCode = 99;
  console.Type({'x', key::Enter});
  FieldEditor(kit, 7, field, 1, 0x181, exitkey::Esc, "", position, exitCode);
  EXPECT_EQ(exitCode, fieldexit::NotRun);
  EXPECT_EQ(field, "abc");
  // Columns 1 to 5 with a border leave three inside, which the three letters printed further down
  // fill completely.
  ASSERT_EQ(Open(7, 1, 1, 5, 3), 7);
  std::string empty;
  FieldEditor(kit, 7, empty, 1, 0x181, exitkey::Esc, "", position, exitCode);
  EXPECT_EQ(exitCode, fieldexit::NotRun);
  PrintInWindow(kit, 7, "abc");  // interior full: no room
  FieldEditor(kit, 7, field, 1, 0x181, exitkey::Esc, "", position, exitCode);
  EXPECT_EQ(exitCode, fieldexit::NotRun);
  // Both keys queued at the start are still there, so none of the three calls read from the
  // keyboard.
  EXPECT_EQ(console.script.size(), 2u);
}

}  // namespace
}  // namespace tessel::kit::testing
