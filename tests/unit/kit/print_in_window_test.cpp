#include <string>

#include "common/cp437.h"
#include "kit_fixture.h"

namespace tessel::kit::testing {
namespace {

// A 10 x 3 interior at rows 2-4, columns 2-11.
class PrintTest : public KitTest {
 protected:
  void SetUp() override { ASSERT_EQ(Open(1, 1, 1, 12, 5, 1, 0x1F), 1); }
  std::string Row(int interiorRow) const { return console.Text(2 + interiorRow, 2, 10); }
};

struct PrintCase {
  const char* what;
  const char* text;
  const char* row0;
  const char* row1;
  const char* row2;
  friend void PrintTo(const PrintCase& p, std::ostream* os) { *os << p.what; }
};

class PrintCaseTest : public PrintTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintCaseTest, LaysTextOutInTheInterior) {
  const PrintCase& p = GetParam();
  PrintInWindow(kit, 1, p.text);
  EXPECT_EQ(Row(0), p.row0) << p.what;
  EXPECT_EQ(Row(1), p.row1) << p.what;
  EXPECT_EQ(Row(2), p.row2) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PrintCaseTest,
    ::testing::Values(
        PrintCase{"tilde", "ab~cd", "ab        ", "cd        ", "          "},
        PrintCase{"carriage return", "ab\rcd", "ab        ", "cd        ", "          "},
        PrintCase{"line feed", "ab\ncd", "ab        ", "cd        ", "          "},
        PrintCase{"CR LF is one break", "ab\r\ncd", "ab        ", "cd        ", "          "},
        PrintCase{"LF CR is two", "ab\n\rcd", "ab        ", "          ", "cd        "},
        PrintCase{"wraps at the edge", "0123456789abc", "0123456789", "abc       ", "          "},
        PrintCase{"full line then tilde", "0123456789~x", "0123456789", "x         ", "          "},
        PrintCase{"scrolls at the bottom", "a~b~c~d", "b         ", "c         ", "d         "},
        PrintCase{"fills the last row", "0123456789abcdefghijABCDEFGHIJ", "0123456789",
                  "abcdefghij", "ABCDEFGHIJ"},
        PrintCase{"wraps into a scroll", "0123456789abcdefghijABCDEFGHIJ!", "abcdefghij",
                  "ABCDEFGHIJ", "!         "},
        PrintCase{"control bytes are glyphs", "\x01\x0e\x7f", "☺♫⌂       ", "          ",
                  "          "}));

TEST_F(PrintTest, TextUsesTheWindowAttributeOfTheMoment) {
  PrintInWindow(kit, 1, "a");
  SetWindowAttribute(kit, 1, 0x4E);
  PrintInWindow(kit, 1, "b");
  EXPECT_EQ(console.AttrAt(2, 2), 0x1F);
  EXPECT_EQ(console.AttrAt(2, 3), 0x4E);
  EXPECT_EQ(console.AttrAt(2, 4), 0x1F);  // the rest of the interior
}

TEST_F(PrintTest, ScrolledInRowIsBlankInTheWindowAttribute) {
  SetWindowAttribute(kit, 1, 0x30);
  PrintInWindow(kit, 1, "a~b~c~");
  EXPECT_EQ(Row(2), std::string(10, ' '));
  for (int c = 2; c <= 11; ++c) EXPECT_EQ(console.AttrAt(4, c), 0x30);
  EXPECT_EQ(console.Text(1, 1, 12), "┌──────────┐");  // the frame never scrolls
  EXPECT_EQ(console.Text(5, 1, 12), "└──────────┘");
}

TEST_F(PrintTest, NoWrapDropsTheRestOfTheLine) {
  SetWrap(kit, 1, 1);
  PrintInWindow(kit, 1, "0123456789abc~next");
  EXPECT_EQ(Row(0), "0123456789");
  EXPECT_EQ(Row(1), "next      ");
  EXPECT_EQ(console.Text(2, 12, 1), "│");
  SetWrap(kit, 1, 0);
  PrintInWindow(kit, 1, "123456");
  EXPECT_EQ(Row(1), "next123456");
  EXPECT_EQ(Row(2), "          ");
  PrintInWindow(kit, 1, "7");
  EXPECT_EQ(Row(2), "7         ");
}

TEST_F(PrintTest, LaterTextContinuesAtTheWindowCursor) {
  PrintInWindow(kit, 1, "abc");
  PrintInWindow(kit, 1, "def");
  EXPECT_EQ(Row(0), "abcdef    ");
  EXPECT_EQ(console.screen().cursorRow(), 2);
  EXPECT_EQ(console.screen().cursorColumn(), 8);
}

TEST_F(KitTest, KeyHelpLinesFillFourteenRowsWithTheNineteenCharacterLine) {
  ASSERT_EQ(Open(2, 2, 2, 22, 18, 2, 0x71), 2);
  PrintInWindow(kit, 2,
                "CTRL+HOME>1st Rcrd~CTRL+END>Last Rcrd~ALT+DEL>Del line~ALT+INS>Ins line~"
                "ALT+L>Mark Line~ALT+C>Copy Line~ALT+B>Buffer Rcrd~ALT+U>Undo Edit~"
                "ALT+O>Output Buffr~ALT+M<F11>Edit MemoALT+V>View Memo~ALT+=>Line Value~"
                "ALT+A>Accum Value~ALT+F>Record>File");
  EXPECT_EQ(console.Text(3, 3, 19), "CTRL+HOME>1st Rcrd ");
  EXPECT_EQ(console.Text(12, 3, 19), "ALT+M<F11>Edit Memo");
  EXPECT_EQ(console.Text(13, 3, 19), "ALT+V>View Memo    ");
  EXPECT_EQ(console.Text(16, 3, 19), "ALT+F>Record>File  ");
  EXPECT_EQ(console.Text(17, 3, 19), std::string(19, ' '));
}

TEST_F(KitTest, RecordWindowTakesFiveFieldsThenFourMemoLines) {
  ASSERT_EQ(Open(1, 23, 8, 59, 18, 1, 0x1E, "Tesview∙1.0a"_cp), 1);
  std::string fields;
  for (char c = 'A'; c <= 'E'; ++c) fields += std::string(35, c);
  PrintInWindow(kit, 1, fields);
  PrintInWindow(kit, 1, std::string(20, 'm') + "[∙∙∙∙Quit Esc]~"_cp);
  PrintInWindow(kit, 1, std::string(20, 'n') + "[∙∙∙∙File  F8]~"_cp);
  PrintInWindow(kit, 1, std::string(20, 'o') + "[∙∙Search  F3]~"_cp);
  PrintInWindow(kit, 1, std::string(20, 'p') + "           # 7");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(console.Text(9 + i, 24, 35), std::string(35, char('A' + i)));
  EXPECT_EQ(console.Text(14, 24, 35), std::string(20, 'm') + "[∙∙∙∙Quit Esc] ");
  EXPECT_EQ(console.Text(17, 24, 35), std::string(20, 'p') + "           # 7 ");
  EXPECT_EQ(console.Text(8, 23, 37), "┌" + Repeat("─", 11) + "Tesview∙1.0a" + Repeat("─", 12) + "┐");
}

}  // namespace
}  // namespace tessel::kit::testing
