/*
 * Feeds the decoder the bytes that various terminals send for keys, clicks and text, and checks
 * what comes out. Positive codes are characters of code page 437 or control codes; negative ones
 * are the PC scan code of an extended key with its sign turned. The key tables call DecodeKey on
 * one sequence at a time, so the count of bytes taken can be checked too, while the stream tests
 * pass longer or broken input through DecodeStream and compare the whole list of keys. The flag
 * given to DecodeKey says whether the input has ended, which settles bytes that could still be the
 * start of something longer.
 */
#include "common/console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_stream.h"

namespace tessel::console {
namespace {

using keystream::CodesOf;
using keystream::DecodeStream;
using keystream::StreamResult;

// One row of a key table. The terminal and key names only label failures; the test itself uses
// bytes and code.
struct KeyCase {
  const char* terminal;
  const char* key;
  std::string bytes;
  int code;
};

// GoogleTest prints a parameter with this operator; without it a failure would show the struct as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const KeyCase& c) {
  return os << c.terminal << " " << c.key;
}

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

// Each row is one key as one terminal sends it; the whole string must give
// exactly that key and take every byte.
TEST_P(KeyTable, GivesItsCode) {
  const KeyCase& c = GetParam();
  DecodeResult r = DecodeKey(c.bytes, false);
  // A row such as the lone ESC is also the beginning of other sequences, so the first call asks
  // for more and the second, told that the input has ended, must decide.
  if (r.kind == DecodeResult::NeedMore) r = DecodeKey(c.bytes, true);
  ASSERT_EQ(r.kind, DecodeResult::KeyReady);
  EXPECT_EQ(r.key.code, c.code);
  // Catches a decoder that takes only the ESC of a sequence and leaves the rest to be read as
  // typed letters.
  EXPECT_EQ(r.consumed, c.bytes.size());
  EXPECT_EQ(r.key, Key::Code(c.code));
}

// The modifier field is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl, so 2, 3 and 5 mean one of
// them alone. F1 to F10 run from -59 down to -68, and those modifiers move them by 25, 45 and 35:
// F1 becomes -84, -104 and -94. F11 and F12 have their own block from -133 to -140. Literals such
// as "\x1b" "a" are split because a hex escape swallows every hex digit that follows. Characters
// beyond ASCII arrive as UTF-8 and leave as code page 437, so é becomes 130.
INSTANTIATE_TEST_SUITE_P(Xterm, KeyTable, ::testing::Values(
    KeyCase{"xterm", "F1", "\x1bOP", -59},
    KeyCase{"xterm", "F2", "\x1bOQ", -60},
    KeyCase{"xterm", "F3", "\x1bOR", -61},
    KeyCase{"xterm", "F4", "\x1bOS", -62},
    KeyCase{"xterm", "F5", "\x1b[15~", -63},
    KeyCase{"xterm", "F6", "\x1b[17~", -64},
    KeyCase{"xterm", "F7", "\x1b[18~", -65},
    KeyCase{"xterm", "F8", "\x1b[19~", -66},
    KeyCase{"xterm", "F9", "\x1b[20~", -67},
    KeyCase{"xterm", "F10", "\x1b[21~", -68},
    KeyCase{"xterm", "F11", "\x1b[23~", -133},
    KeyCase{"xterm", "F12", "\x1b[24~", -134},
    KeyCase{"xterm", "Alt+F1", "\x1b[1;3P", -104},
    KeyCase{"xterm", "Alt+F2", "\x1b[1;3Q", -105},
    KeyCase{"xterm", "Alt+F3", "\x1b[1;3R", -106},
    KeyCase{"xterm", "Alt+F4", "\x1b[1;3S", -107},
    KeyCase{"xterm", "Alt+F5", "\x1b[15;3~", -108},
    KeyCase{"xterm", "Alt+F10", "\x1b[21;3~", -113},
    KeyCase{"xterm", "Alt+F11", "\x1b[23;3~", -139},
    KeyCase{"xterm", "Alt+F12", "\x1b[24;3~", -140},
    KeyCase{"xterm", "Shift+F1", "\x1b[1;2P", -84},
    KeyCase{"xterm", "Shift+F10", "\x1b[21;2~", -93},
    KeyCase{"xterm", "Ctrl+F1", "\x1b[1;5P", -94},
    KeyCase{"xterm", "Ctrl+F10", "\x1b[21;5~", -103},
    KeyCase{"xterm", "Shift+F11", "\x1b[23;2~", -135},
    KeyCase{"xterm", "Shift+F12", "\x1b[24;2~", -136},
    KeyCase{"xterm", "Ctrl+F11", "\x1b[23;5~", -137},
    KeyCase{"xterm", "Ctrl+F12", "\x1b[24;5~", -138},
    KeyCase{"xterm", "Up", "\x1b[A", -72},
    KeyCase{"xterm", "Down", "\x1b[B", -80},
    KeyCase{"xterm", "Right", "\x1b[C", -77},
    KeyCase{"xterm", "Left", "\x1b[D", -75},
    KeyCase{"xterm", "Home", "\x1b[H", -71},
    KeyCase{"xterm", "End", "\x1b[F", -79},
    KeyCase{"xterm", "Up (application mode)", "\x1bOA", -72},
    KeyCase{"xterm", "Home (application mode)", "\x1bOH", -71},
    KeyCase{"xterm", "End (application mode)", "\x1bOF", -79},
    KeyCase{"xterm", "Ins", "\x1b[2~", -82},
    KeyCase{"xterm", "Del", "\x1b[3~", -83},
    KeyCase{"xterm", "PgUp", "\x1b[5~", -73},
    KeyCase{"xterm", "PgDn", "\x1b[6~", -81},
    KeyCase{"xterm", "Ctrl+Home", "\x1b[1;5H", -119},
    KeyCase{"xterm", "Ctrl+End", "\x1b[1;5F", -117},
    KeyCase{"xterm", "Ctrl+PgUp", "\x1b[5;5~", -132},
    KeyCase{"xterm", "Ctrl+PgDn", "\x1b[6;5~", -118},
    KeyCase{"xterm", "Ctrl+Left", "\x1b[1;5D", -115},
    KeyCase{"xterm", "Ctrl+Right", "\x1b[1;5C", -116},
    KeyCase{"xterm", "Alt+Ins", "\x1b[2;3~", -162},
    KeyCase{"xterm", "Alt+Del", "\x1b[3;3~", -163},
    KeyCase{"xterm", "Alt+Home", "\x1b[1;3H", -151},
    KeyCase{"xterm", "Alt+Up", "\x1b[1;3A", -152},
    KeyCase{"xterm", "Alt+PgUp", "\x1b[5;3~", -153},
    KeyCase{"xterm", "Alt+Left", "\x1b[1;3D", -155},
    KeyCase{"xterm", "Alt+Right", "\x1b[1;3C", -157},
    KeyCase{"xterm", "Alt+End", "\x1b[1;3F", -159},
    KeyCase{"xterm", "Alt+Down", "\x1b[1;3B", -160},
    KeyCase{"xterm", "Alt+PgDn", "\x1b[6;3~", -161},
    KeyCase{"xterm", "Shift+Tab", "\x1b[Z", -15},
    KeyCase{"xterm", "Alt+a", "\x1b" "a", -30},
    KeyCase{"xterm", "Alt+Shift+M", "\x1bM", -50},
    KeyCase{"xterm", "Alt+1", "\x1b" "1", -120},
    KeyCase{"xterm", "Alt+9", "\x1b" "9", -128},
    KeyCase{"xterm", "Alt+0", "\x1b" "0", -129},
    KeyCase{"xterm", "Alt+-", "\x1b-", -130},
    KeyCase{"xterm", "Alt+=", "\x1b=", -131},
    KeyCase{"xterm", "Alt+comma", "\x1b,", -51},
    KeyCase{"xterm", "Alt+Shift+comma", "\x1b<", -51},
    KeyCase{"xterm", "Backspace (DEL)", "\x7f", 8},
    KeyCase{"xterm", "Backspace (BS)", "\b", 8},
    KeyCase{"xterm", "Alt+Backspace", "\x1b\x7f", -14},
    KeyCase{"xterm", "Tab", "\t", 9},
    KeyCase{"xterm", "Enter", "\r", 13},
    KeyCase{"xterm", "Esc", "\x1b", 27},
    KeyCase{"xterm", "Ctrl+A", "\x01", 1},
    KeyCase{"xterm", "Ctrl+C", "\x03", 3},
    KeyCase{"xterm", "Ctrl+Y", "\x19", 25},
    KeyCase{"xterm", "Ctrl+Z", "\x1a", 26},
    KeyCase{"xterm", "a", "a", 97},
    KeyCase{"xterm", "é", "\xc3\xa9", 130},
    KeyCase{"xterm", "ü", "\xc3\xbc", 129},
    KeyCase{"xterm", "½", "\xc2\xbd", 171},
    KeyCase{"xterm", "─", "\xe2\x94\x80", 196}));

// These rows use the same forms as xterm: an ESC before a plain key for Alt, and a modifier field
// for function and cursor keys. Alt+k is -37 because k is the eighth key of the row that starts at
// 30.
INSTANTIATE_TEST_SUITE_P(Vte, KeyTable, ::testing::Values(
    KeyCase{"VTE", "F1", "\x1bOP", -59},
    KeyCase{"VTE", "F11", "\x1b[23~", -133},
    KeyCase{"VTE", "Alt+F2", "\x1b[1;3Q", -105},
    KeyCase{"VTE", "Alt+F12", "\x1b[24;3~", -140},
    KeyCase{"VTE", "Home", "\x1b[H", -71},
    KeyCase{"VTE", "End", "\x1b[F", -79},
    KeyCase{"VTE", "Ctrl+Home", "\x1b[1;5H", -119},
    KeyCase{"VTE", "Ctrl+End", "\x1b[1;5F", -117},
    KeyCase{"VTE", "Ctrl+PgUp", "\x1b[5;5~", -132},
    KeyCase{"VTE", "Shift+Tab", "\x1b[Z", -15},
    KeyCase{"VTE", "Alt+k", "\x1bk", -37},
    KeyCase{"VTE", "Alt+=", "\x1b=", -131},
    KeyCase{"VTE", "Backspace", "\x7f", 8}));

// In the form ending in u the first number is the character's Unicode value and the second the
// modifiers. Lock keys add further bits that must be ignored: 131 is 1 + 2 + 128, Alt with Num
// Lock, and gives the same -30 as 3. Parts after a colon, the shifted character or the event type
// 1 for a press, must not change the key either. Keypad keys have large numbers of their own,
// which give the plain key's code.
INSTANTIATE_TEST_SUITE_P(Kitty, KeyTable, ::testing::Values(
    KeyCase{"kitty", "F1", "\x1b[P", -59},
    KeyCase{"kitty", "F2", "\x1b[Q", -60},
    KeyCase{"kitty", "F3", "\x1b[13~", -61},
    KeyCase{"kitty", "F4", "\x1b[S", -62},
    KeyCase{"kitty", "Alt+F2", "\x1b[1;3Q", -105},
    KeyCase{"kitty", "Alt+F12", "\x1b[24;3~", -140},
    KeyCase{"kitty", "Esc", "\x1b[27u", 27},
    KeyCase{"kitty", "Enter", "\x1b[13u", 13},
    KeyCase{"kitty", "Tab", "\x1b[9u", 9},
    KeyCase{"kitty", "Shift+Tab", "\x1b[9;2u", -15},
    KeyCase{"kitty", "Backspace", "\x1b[127u", 8},
    KeyCase{"kitty", "Ctrl+A", "\x1b[97;5u", 1},
    KeyCase{"kitty", "Ctrl+Y", "\x1b[121;5u", 25},
    KeyCase{"kitty", "Alt+a", "\x1b[97;3u", -30},
    KeyCase{"kitty", "Alt+a with Num Lock", "\x1b[97;131u", -30},
    KeyCase{"kitty", "Alt+a press event", "\x1b[97;3:1u", -30},
    KeyCase{"kitty", "Alt+a with shifted key", "\x1b[97:65;3u", -30},
    KeyCase{"kitty", "Alt+=", "\x1b[61;3u", -131},
    KeyCase{"kitty", "Alt+comma", "\x1b[44;3u", -51},
    KeyCase{"kitty", "Alt+5", "\x1b[53;3u", -124},
    KeyCase{"kitty", "Ctrl+Home", "\x1b[1;5H", -119},
    KeyCase{"kitty", "Alt+Ins", "\x1b[2;3~", -162},
    KeyCase{"kitty", "keypad 5", "\x1b[57404u", '5'},
    KeyCase{"kitty", "keypad Up", "\x1b[57419u", -72},
    KeyCase{"kitty", "keypad Enter", "\x1b[57414u", 13},
    KeyCase{"kitty", "é as a key report", "\x1b[233u", 130}));

// Here 27 is a fixed marker and not the Esc key, and the modifier comes before the character, the
// reverse of the form ending in u. Ctrl+Enter gives 10, so it stays distinct from Enter, which is
// 13.
INSTANTIATE_TEST_SUITE_P(ModifyOtherKeys, KeyTable, ::testing::Values(
    KeyCase{"xterm modifyOtherKeys", "Ctrl+A", "\x1b[27;5;97~", 1},
    KeyCase{"xterm modifyOtherKeys", "Alt+a", "\x1b[27;3;97~", -30},
    KeyCase{"xterm modifyOtherKeys", "Alt+=", "\x1b[27;3;61~", -131},
    KeyCase{"xterm modifyOtherKeys", "Alt+comma", "\x1b[27;3;44~", -51},
    KeyCase{"xterm modifyOtherKeys", "Shift+Tab", "\x1b[27;2;9~", -15},
    KeyCase{"xterm modifyOtherKeys", "Ctrl+Enter", "\x1b[27;5;13~", 10},
    KeyCase{"xterm modifyOtherKeys", "Alt+Enter", "\x1b[27;3;13~", -28}));

// M- stands for Alt and C- for Ctrl in these key names. Home and End come as numbers 1 and 4 with
// a tilde, where the xterm rows have the letters H and F, and both forms must give the same codes.
INSTANTIATE_TEST_SUITE_P(Tmux, KeyTable, ::testing::Values(
    KeyCase{"tmux", "F1", "\x1bOP", -59},
    KeyCase{"tmux", "F5", "\x1b[15~", -63},
    KeyCase{"tmux", "F12", "\x1b[24~", -134},
    KeyCase{"tmux", "M-F2", "\x1b[1;3Q", -105},
    KeyCase{"tmux", "M-F12", "\x1b[24;3~", -140},
    KeyCase{"tmux", "C-Home", "\x1b[1;5H", -119},
    KeyCase{"tmux", "C-End", "\x1b[1;5F", -117},
    KeyCase{"tmux", "C-PPage", "\x1b[5;5~", -132},
    KeyCase{"tmux", "C-NPage", "\x1b[6;5~", -118},
    KeyCase{"tmux", "BTab", "\x1b[Z", -15},
    KeyCase{"tmux", "Home", "\x1b[1~", -71},
    KeyCase{"tmux", "End", "\x1b[4~", -79},
    KeyCase{"tmux", "IC", "\x1b[2~", -82},
    KeyCase{"tmux", "M-IC", "\x1b[2;3~", -162},
    KeyCase{"tmux", "M-a", "\x1b" "a", -30},
    KeyCase{"tmux", "M-z", "\x1bz", -44},
    KeyCase{"tmux", "M-Up", "\x1b[1;3A", -152}));

// The last byte carries the modifier: tilde for none, $ for Shift, ^ for Ctrl and @ for both,
// while Alt is an extra ESC in front. Shifted function keys may use higher numbers instead, so 25
// is Shift+F3. Where the PC has no separate code, Shift is dropped: Shift+Up gives the -72 of Up,
// and Ctrl+Shift+F2 gives the -95 of Ctrl+F2.
INSTANTIATE_TEST_SUITE_P(Rxvt, KeyTable, ::testing::Values(
    KeyCase{"rxvt", "F1", "\x1b[11~", -59},
    KeyCase{"rxvt", "F4", "\x1b[14~", -62},
    KeyCase{"rxvt", "Shift+F3", "\x1b[25~", -86},
    KeyCase{"rxvt", "Shift+F10", "\x1b[34~", -93},
    KeyCase{"rxvt", "Ctrl+F1", "\x1b[11^", -94},
    KeyCase{"rxvt", "Ctrl+F12", "\x1b[24^", -138},
    KeyCase{"rxvt", "Shift+F11", "\x1b[23$", -135},
    KeyCase{"rxvt", "Home", "\x1b[7~", -71},
    KeyCase{"rxvt", "End", "\x1b[8~", -79},
    KeyCase{"rxvt", "Ctrl+Home", "\x1b[7^", -119},
    KeyCase{"rxvt", "Ctrl+End", "\x1b[8^", -117},
    KeyCase{"rxvt", "Ctrl+PgUp", "\x1b[5^", -132},
    KeyCase{"rxvt", "Ctrl+PgDn", "\x1b[6^", -118},
    KeyCase{"rxvt", "Alt+F2", "\x1b\x1b[12~", -105},
    KeyCase{"rxvt", "Alt+F12", "\x1b\x1b[24~", -140},
    KeyCase{"rxvt", "Alt+Up", "\x1b\x1b[A", -152},
    KeyCase{"rxvt", "Alt+Ins", "\x1b\x1b[2~", -162},
    KeyCase{"rxvt", "Ctrl+Up", "\x1bOa", -141},
    KeyCase{"rxvt", "Ctrl+Left", "\x1bOd", -115},
    KeyCase{"rxvt", "Ctrl+Right", "\x1bOc", -116},
    KeyCase{"rxvt", "Shift+Up", "\x1b[a", -72},
    KeyCase{"rxvt", "Shift+Ins", "\x1b[2$", -82},
    KeyCase{"rxvt", "Ctrl+Shift+F2", "\x1b[12@", -95},
    KeyCase{"rxvt", "Shift+Tab", "\x1b[Z", -15}));

// Alt is an extra ESC before the whole sequence, in the bracket form and in the ESC O form alike.
// ESC O M must be read as keypad Enter, not as Alt+O followed by a typed M.
INSTANTIATE_TEST_SUITE_P(Putty, KeyTable, ::testing::Values(
    KeyCase{"PuTTY", "F1", "\x1b[11~", -59},
    KeyCase{"PuTTY", "F5", "\x1b[15~", -63},
    KeyCase{"PuTTY", "F11", "\x1b[23~", -133},
    KeyCase{"PuTTY", "Alt+F2", "\x1b\x1b[12~", -105},
    KeyCase{"PuTTY", "Alt+F3 (xterm R6 keys)", "\x1b\x1bOR", -106},
    KeyCase{"PuTTY", "Alt+Del", "\x1b\x1b[3~", -163},
    KeyCase{"PuTTY", "Home", "\x1b[1~", -71},
    KeyCase{"PuTTY", "End", "\x1b[4~", -79},
    KeyCase{"PuTTY", "Shift+Tab", "\x1b[Z", -15},
    KeyCase{"PuTTY", "Alt+comma", "\x1b,", -51},
    KeyCase{"PuTTY", "Backspace", "\x7f", 8},
    KeyCase{"PuTTY", "Backspace (Ctrl+H setting)", "\b", 8},
    KeyCase{"PuTTY", "keypad Enter (application keypad)", "\x1bOM", 13}));

// F1 to F5 have a second bracket and a letter from A to E. A bracket is itself a valid final byte,
// so the decoder must not stop there, or the letter would be left over as typed text. Shift+Tab
// comes as ESC and Tab, so that pair gives -15.
INSTANTIATE_TEST_SUITE_P(LinuxConsole, KeyTable, ::testing::Values(
    KeyCase{"Linux console", "F1", "\x1b[[A", -59},
    KeyCase{"Linux console", "F3", "\x1b[[C", -61},
    KeyCase{"Linux console", "F5", "\x1b[[E", -63},
    KeyCase{"Linux console", "F6", "\x1b[17~", -64},
    KeyCase{"Linux console", "F12", "\x1b[24~", -134},
    KeyCase{"Linux console", "Alt+F2 (as Esc prefix)", "\x1b\x1b[[B", -105},
    KeyCase{"Linux console", "Shift+F3", "\x1b[25~", -86},
    KeyCase{"Linux console", "Shift+Tab", "\x1b\t", -15},
    KeyCase{"Linux console", "Home", "\x1b[1~", -71},
    KeyCase{"Linux console", "End", "\x1b[4~", -79},
    KeyCase{"Linux console", "Alt+d", "\x1b" "d", -32},
    KeyCase{"Linux console", "Alt+=", "\x1b=", -131},
    KeyCase{"Linux console", "keypad 7 (application keypad)", "\x1bOw", '7'},
    KeyCase{"Linux console", "Backspace", "\x7f", 8}));

// Alt with every letter gives the letter key's PC scan code, whichever
// case the terminal reports.
TEST(KeyDecoder, AltLettersGivePcScanCodes) {
  const std::string qwerty[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // Scan codes run on without gaps along each letter row, so a row's first code plus the position
  // is enough: e is third in its row, 16 + 2 = 18, hence -18.
  const int firstScan[] = {16, 30, 44};
  for (int row = 0; row < 3; ++row) {
    for (std::size_t i = 0; i < qwerty[row].size(); ++i) {
      char lower = qwerty[row][i];
      int expected = -(firstScan[row] + int(i));
      // Upper-case O is the delicate one: ESC O also opens the ESC O sequences, so it becomes
      // Alt+O only when the stream ends there.
      for (char c : {lower, char(lower - 'a' + 'A')}) {
        std::string bytes = std::string("\x1b") + c;
        EXPECT_EQ(CodesOf(DecodeStream(bytes)), std::vector<int>{expected}) << c;
        std::string kitty = "\x1b[" + std::to_string(int(lower)) + ";3u";
        EXPECT_EQ(CodesOf(DecodeStream(kitty)), std::vector<int>{expected}) << kitty;
      }
    }
  }
}

TEST(KeyDecoder, CtrlLettersGiveOneToTwentySix) {
  for (char c = 'a'; c <= 'z'; ++c) {
    std::string kitty = "\x1b[" + std::to_string(int(c)) + ";5u";
    EXPECT_EQ(CodesOf(DecodeStream(kitty)), std::vector<int>{c - 'a' + 1}) << c;
    // The plain control byte must agree with the report form: c gives 99 - 97 + 1 = 3 either way.
    // For h, i and m the results are also the codes of Backspace, Tab and Enter.
    EXPECT_EQ(CodesOf(DecodeStream(std::string(1, char(c - 'a' + 1)))), std::vector<int>{c - 'a' + 1});
  }
}

TEST(KeyDecoder, ExtendedKeyTextIsZeroThenScanCode) {
  DecodeResult r = DecodeKey("\x1b[1;3Q", false);
  ASSERT_EQ(r.kind, DecodeResult::KeyReady);
  // The length has to be given because the text begins with a zero byte, which would end an
  // ordinary C string. The second byte, 0x69, is 105, the scan code of Alt+F2.
  EXPECT_EQ(r.key.text, std::string("\0\x69", 2));
  r = DecodeKey("\xc3\xa9", false);
  ASSERT_EQ(r.kind, DecodeResult::KeyReady);
  EXPECT_EQ(r.key.text, std::string(1, char(130)));
}

TEST(KeyDecoder, LoneEscWaitsThenIsEsc) {
  DecodeResult r = DecodeKey("\x1b", false);
  EXPECT_EQ(r.kind, DecodeResult::NeedMore);
  r = DecodeKey("\x1b", true);
  ASSERT_EQ(r.kind, DecodeResult::KeyReady);
  EXPECT_EQ(r.key.code, 27);
  EXPECT_EQ(r.consumed, 1u);
}

TEST(KeyDecoder, PartialSequencesAskForMore) {
  // Each string is a proper beginning of something longer: a key sequence, a doubled ESC, a mouse
  // report or a UTF-8 character. ESC [ would be Alt+[ if the input ended there, so the decoder may
  // not settle on that while more can come.
  for (std::string bytes : {"\x1b[", "\x1b[1", "\x1b[1;", "\x1b[1;3", "\x1bO", "\x1b[[",
                            "\x1b\x1b", "\x1b\x1b[1", "\x1b[<0;1", "\x1b[M !", "\xc3", "\xe2\x94"}) {
    EXPECT_EQ(DecodeKey(bytes, false).kind, DecodeResult::NeedMore) << ::testing::PrintToString(bytes);
  }
}

// A longer run of input with the keys it must give, in order. An empty list means that the bytes
// are used up without any key.
struct StreamCase {
  const char* what;
  std::string bytes;
  std::vector<int> codes;
};

std::ostream& operator<<(std::ostream& os, const StreamCase& c) { return os << c.what; }

class KeyStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(KeyStream, GivesTheseKeys) {
  const StreamCase& c = GetParam();
  EXPECT_EQ(CodesOf(DecodeStream(c.bytes)), c.codes);
}

// What follows two ESC bytes decides their meaning. Before a cursor sequence the first one is the
// Alt prefix, giving -160 for Alt+Down; before a letter or Enter it is an Esc press of its own and
// the second one makes Alt, so ESC ESC x gives 27 and -45. ESC [ and ESC O turn into Alt keys only
// because the stream ends right after them.
INSTANTIATE_TEST_SUITE_P(EscAndSequences, KeyStream, ::testing::Values(
    StreamCase{"Esc then a letter typed later", "\x1b", {27}},
    StreamCase{"two Esc presses", "\x1b\x1b", {27, 27}},
    StreamCase{"Esc before an Alt letter", "\x1b\x1bx", {27, -45}},
    StreamCase{"Esc before Enter", "\x1b\x1b\r", {27, -28}},
    StreamCase{"Esc prefix on a cursor key is Alt", "\x1b\x1b[B", {-160}},
    StreamCase{"keys back to back", "\x1b[A\x1b[B\x1bOPq\x1b[1;3Q", {-72, -80, -59, 'q', -105}},
    StreamCase{"ESC [ alone is Alt+[", "\x1b[", {-26}},
    StreamCase{"ESC O alone is Alt+O", "\x1bO", {-24}}));

// A broken sequence must vanish whole, without its digits turning up as typed text, yet must not
// swallow the key that cuts it off: the Enter after ESC [ 2 still gives 13. The cursor report
// shares its final R with F3, and the first field tells them apart: 12;40 is dropped, while 1;3 is
// Alt+F3. The last row has 100 digits and no final byte, and even these may not leak out as
// characters.
INSTANTIATE_TEST_SUITE_P(BrokenSequences, KeyStream, ::testing::Values(
    StreamCase{"cut off by a new sequence", "\x1b[1;\x1b[A", {-72}},
    StreamCase{"cut off at the end", "\x1b[15;3", {}},
    StreamCase{"cut off by a control byte", "\x1b[2\r", {13}},
    StreamCase{"unknown number", "\x1b[99~", {}},
    StreamCase{"unknown final", "\x1b[5x", {}},
    StreamCase{"intermediate byte", "\x1b[1 q", {}},
    StreamCase{"device reply", "\x1b[?1;2c", {}},
    StreamCase{"cursor report not at row 1", "\x1b[12;40R", {}},
    StreamCase{"too many fields", "\x1b[1;2;3;4;5;6;7;8;9~", {}},
    StreamCase{"unknown SS3 final", "\x1bOz", {}},
    StreamCase{"huge number", "\x1b[99999999999999999999~", {}},
    StreamCase{"Linux console bad F key", "\x1b[[Z", {}},
    StreamCase{"kitty release", "\x1b[97;3:3u", {}},
    StreamCase{"Ctrl+Alt+letter", "\x1b\x01", {}},
    StreamCase{"NUL", std::string("\0", 1), {}},
    StreamCase{"long run of digits never typed", "\x1b[" + std::string(100, '1'), {}}));

// Only a press of the left button counts. A small m marks a release, 32 added to the button means
// motion, 2 is the right button and 64 the wheel. In the older form # is 35, that is 32 + 3 for a
// release, and the two bytes after it must be taken as well, or they would appear as exclamation
// marks.
INSTANTIATE_TEST_SUITE_P(Mouse, KeyStream, ::testing::Values(
    StreamCase{"release", "\x1b[<0;10;5m", {}},
    StreamCase{"motion", "\x1b[<32;10;5M", {}},
    StreamCase{"right button", "\x1b[<2;10;5M", {}},
    StreamCase{"wheel", "\x1b[<64;10;5M", {}},
    StreamCase{"X10 release", "\x1b[M#!!", {}}));

// Malformed text is dropped without losing the valid character after it, so the bracket behind a
// lone lead byte survives. The overlong row spells a slash in three bytes and the surrogate row
// encodes D800; both have the right shape and must be rejected by value.
INSTANTIATE_TEST_SUITE_P(Utf8, KeyStream, ::testing::Values(
    StreamCase{"stray continuation byte", "\x80" "a", {'a'}},
    StreamCase{"lead byte without continuation", "\xc3(", {'('}},
    StreamCase{"overlong form", "\xe0\x80\xaf", {}},
    StreamCase{"surrogate", "\xed\xa0\x80", {}},
    StreamCase{"invalid byte", "\xff", {}},
    StreamCase{"cut off at the end", "\xe2\x94", {}}));

TEST(KeyDecoder, LeftPressIsAClickAtRowAndColumn) {
  StreamResult sgr = DecodeStream("\x1b[<0;10;5M");
  ASSERT_EQ(sgr.keys.size(), 1u);
  // The report gives the column before the row, while Click takes the row first, so 10;5 becomes
  // row 5, column 10.
  EXPECT_EQ(sgr.keys[0], Key::Click(5, 10));
  // Button 16 is the left button, 0, with the Ctrl bit added, and it must still count as a plain
  // click.
  StreamResult withCtrl = DecodeStream("\x1b[<16;80;25M");
  ASSERT_EQ(withCtrl.keys.size(), 1u);
  EXPECT_EQ(withCtrl.keys[0], Key::Click(25, 80));
  // X10 form: button, column and row each plus 32.
  StreamResult x10 = DecodeStream("\x1b[M !%");
  // The space is button 0, the exclamation mark is 33 - 32 = column 1 and the percent sign is 37 -
  // 32 = row 5.
  ASSERT_EQ(x10.keys.size(), 1u);
  EXPECT_EQ(x10.keys[0], Key::Click(5, 1));
}

TEST(KeyDecoder, CharacterOutsideCodePageIsRefused) {
  // The euro sign appears twice, as UTF-8 and as 8364 in a key report, because both ways must end
  // in the same refusal.
  for (std::string bytes : {"\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xd0\x96", "\x1b[8364u"}) {
    DecodeResult r = DecodeKey(bytes, false);
    EXPECT_EQ(r.kind, DecodeResult::Discard) << ::testing::PrintToString(bytes);
    EXPECT_TRUE(r.refused);
    // All bytes of the character go at once; any left behind would be decoded again as stray
    // continuation bytes.
    EXPECT_EQ(r.consumed, bytes.size());
  }
  // Refused characters beep; broken bytes are dropped silently.
  EXPECT_EQ(DecodeStream("a\xe2\x82\xac" "b").refusals, 1);
  EXPECT_EQ(CodesOf(DecodeStream("a\xe2\x82\xac" "b")), (std::vector<int>{'a', 'b'}));
  EXPECT_EQ(DecodeStream("\xff\x1b[99~").refusals, 0);
}

}  // namespace
}  // namespace tessel::console
