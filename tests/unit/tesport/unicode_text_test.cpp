/*
 * Pins down how text crosses between UTF-8 and the code page 437 bytes of a card. Bytes from
 * outside become UTF-8 through NormalizeUtf8 or CharsetToUtf8, and ToCardText then turns UTF-8
 * into card bytes, noting in an ImportTally how many characters it had to change. BytesToRaw and
 * RawToBytes are the lossless way out and back. The tally is also an input, since its
 * transliterate flag steers the conversion, so the cases each start with a fresh one.
 */
#include "tesport/unicode_text.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

namespace tessel::tesport {
namespace {

// The count is of source characters changed, not of characters written: € gives the three letters
// EUR and counts 1, and "Łukasz Wałęsa" counts 3 for Ł, ł and ę. Tabs and line ends are rewritten
// without being counted.
TEST(ToCardText, KeepsWhatCodePage437HasAndCountsEveryOtherCharacter) {
  struct Case {
    const char* utf8;
    std::string cp437;
    int replaced;
  };
  // "\xA5" and "and" are separate literals because a hex escape takes every hex digit after it,
  // and the a would join it.
  const Case cases[] = {
      {"Maple Falls, WA 98266", "Maple Falls, WA 98266", 0},
      {"Jürgen Müller", "J\x81rgen M\x81ller", 0},
      {"Ñandú ß £ ½ ░▒▓ ┌─┐", "\xA5" "and\xA3 \xE1 \x9C \xAB \xB0\xB1\xB2 \xDA\xC4\xBF", 0},
      {"Łukasz Wałęsa", "Lukasz Walesa", 3},
      {"Ørsted Århus", "Orsted \x8Frhus", 1},  // Å is in the code page, Ø is not
      {"Ångström Œuvre", "\x8Fngstr\x94m Ouvre", 1},
      {"„Quote“ – it’s…", "\"Quote\" - it's...", 5},
      {"price 5 €", "price 5 EUR", 1},
      {"日本", "r\x8D ben", 2},  // ICU's reading: rì běn
      {"emoji 😀", "emoji ?", 1},
      {"e\xCC\x81t\xC3\xA9", "\x82t\x82", 0},  // e and its accent are é
      {"q\xCC\x83", "q", 1},  // an accent no letter of the code page has is dropped
      {"tab\there", "tab here", 0},
      {"one\r\ntwo\rthree\nfour", "one\ntwo\nthree\nfour", 0},
      {"bell\x07", "bell?", 1},
      {"bullet • point", "bullet \xF9 point", 1},  // never the control byte 7
      {"Săo Ţara Ș", "Sao Tara S", 3},
  };
  for (const Case& c : cases) {
    ImportTally tally;
    EXPECT_EQ(ToCardText(c.utf8, tally), c.cp437) << c.utf8;
    EXPECT_EQ(tally.charsReplaced, c.replaced) << c.utf8;
    EXPECT_EQ(tally.textsCut, 0);
  }
}

// A word in another script is read as a whole, even where the code page has some of its letters: Σ
// and φ exist there, yet "Σοφία" becomes "Sophía" and counts all 5 letters. Blanks are not
// counted, so "Иванов Сергей" gives 6 + 6 = 12.
TEST(ToCardText, ReadsNamesOfEveryScriptIntoLatinKeepingTheLettersTheCodePageHas) {
  const struct {
    const char* script;
    const char* utf8;
    const char* card;  // UTF-8 of the card text
    int replaced;
  } cases[] = {
      {"Han", "山田太郎", "shan tián tài láng", 4},
      {"Hangul", "김민수", "gimminsu", 3},
      {"Hiragana", "やまだ たろう", "yamada tarou", 6},
      {"Katakana", "タナカ", "tanaka", 3},
      {"Cyrillic", "Иванов Сергей", "Ivanov Sergej", 12},
      {"Greek", "Παπαδόπουλος", "Papadópoulos", 12},  // ó is in the code page
      {"Greek with letters the code page has", "Σοφία", "Sophía", 5},
      {"Arabic", "محمد", "mhmd", 4},
      {"Arabic with an ayin", "علي", "'ly", 3},
      {"Cyrillic with a soft sign", "Наталья", "Natal'â", 7},
      {"Hebrew", "דוד", "dwd", 3},
      {"Devanagari", "राम", "rama", 3},
      {"Latin next to them", "Müller Ñoño Иванов", "Müller Ñoño Ivanov", 6},
      {"Latin letters the code page lacks", "Dvořák Łódź", "Dvorák Lódz", 3},
      {"what no transform reads", "Ann 😀", "Ann ?", 1},
  };
  for (const auto& c : cases) {
    ImportTally tally;
    // Going back to UTF-8 keeps the table readable and shows that accents such as á and ì survived
    // as code page letters.
    EXPECT_EQ(cp437::ToUtf8(ToCardText(c.utf8, tally)), c.card) << c.script;
    EXPECT_EQ(tally.charsReplaced, c.replaced) << c.script;
  }
}

TEST(ToCardText, WithoutTransliterationGivesCloseLettersOrQuestionMarks) {
  const std::pair<const char*, std::string> cases[] = {
      {"Иванов", "??????"}, {"김민수", "???"}, {"Łukasz Müller", "Lukasz M\x81ller"}};
  for (const auto& [utf8, card] : cases) {
    ImportTally tally;
    // Must be set before the call. Without it a letter of another script costs one question mark,
    // while Ł still finds its close letter L.
    tally.transliterate = false;
    EXPECT_EQ(ToCardText(utf8, tally), card) << utf8;
  }
}

// The fallback works byte by byte and leaves valid sequences beside it alone: the overlong pair C0
// AF becomes two characters, À and ¯.
TEST(NormalizeUtf8, TakesBytesThatAreNoUtf8AsWindows1252) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"J\xFCrgen", "Jürgen"},                 // Latin-1 ü
      {"\x93quoted\x94 \x80", "“quoted” €"},    // Windows-1252 quotes and euro
      {"ok ü and bad \xFC", "ok ü and bad ü"}, // a mix
      {"\xC0\xAF", "À¯"},                       // an overlong form is no UTF-8
      {"\xED\xA0\x80", "í\u00A0\u20AC"},        // nor is a surrogate
      {"cut \xE2\x82", "cut â‚"},               // a sequence cut short at the end
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeUtf8(in), out) << in;
}

// Byte A4 tells the two ISO charsets apart, ¤ in 8859-1 and € in 8859-15. An undeclared or unknown
// name must not lose text: FC under "x-unknown" still reads as ü.
TEST(CharsetToUtf8, ReadsTheCharsetsThatVcardFilesDeclare) {
  const struct {
    const char* charset;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"UTF-8", "M\xC3\xBCller", "Müller"},
      {"iso-8859-1", "M\xFCller \xA4", "Müller ¤"},
      {"ISO-8859-15", "M\xFCller \xA4", "Müller €"},
      {"windows-1252", "\x80 \x9C", "€ œ"},
      {"US-ASCII", "plain", "plain"},
      {"x-unknown", "J\xFCrgen", "Jürgen"},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetToUtf8(c.bytes, c.charset), c.utf8) << c.charset;
}

TEST(RawForm, GivesEveryByteBackSoACardSurvivesAnyExport) {
  std::string all;
  // The counter is an int because a char could not reach 256 to end the loop.
  for (int b = 0; b < 256; ++b) all += char(b);
  std::string raw = BytesToRaw(all);
  ImportTally tally;
  EXPECT_EQ(RawToBytes(raw, tally), all);
  EXPECT_EQ(tally.charsReplaced, 0);
  // No control character reaches the exported text: NUL is ␀, the others
  // their PC glyphs.
  for (char c : raw) EXPECT_FALSE(static_cast<unsigned char>(c) < 32) << int(c);
  // Built with a length, since a plain "\0" literal would convert to an empty string.
  EXPECT_EQ(BytesToRaw(std::string(1, '\0')), "␀");
  EXPECT_EQ(BytesToRaw("\x01\x0A\x7F\xFF"), "☺◙⌂\u00A0");
}

// ☺ returns to byte 1 uncounted, being the raw form's own glyph for it; only ł and ę count.
TEST(RawForm, TakesAnEditedCharacterOutsideTheCodePageAsAnImportDoes) {
  ImportTally tally;
  EXPECT_EQ(RawToBytes("Wałęsa ☺", tally), "Walesa \x01");
  EXPECT_EQ(tally.charsReplaced, 2);
}

}  // namespace
}  // namespace tessel::tesport
