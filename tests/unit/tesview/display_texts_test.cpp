/*
 * Checks how a 256-byte record becomes the five texts of the viewer: one with the five
 * 35-character lines joined, then four with a 20-character memo each, followed by a key legend or
 * the record label. LetteredRecord gives each line its own letter, so a wrong offset shows at
 * once.
 */
#include "tesview/display_texts.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

namespace tessel::tesview {
namespace {

// A record whose every line is filled with its own letter: line 1 "A…",
// line 9 "I…", note byte 12.
std::string LetteredRecord() {
  // 5 × 35 + 4 × 20 + 1 note byte make 256.
  std::string record;
  for (int line = 0; line < 5; ++line) record += std::string(35, char('A' + line));
  for (int line = 5; line < 9; ++line) record += std::string(20, char('A' + line));
  record += char(12);
  return record;
}

TEST(RecordLabel, IsFourteenCharactersWithTheNumberAtTheRight) {
  struct Case { int number; const char* label; };
  // The number grows to the left: "# 1201" takes 6 places, so 8 spaces stand before it.
  for (Case c : {Case{1, "           # 1"}, Case{7, "           # 7"},
                 Case{42, "          # 42"}, Case{1201, "        # 1201"},
                 Case{32000, "       # 32000"}}) {
    EXPECT_EQ(RecordLabel(c.number), c.label) << c.number;
    EXPECT_EQ(RecordLabel(c.number).size(), 14u);
  }
}

TEST(DisplayTexts, FieldsThenMemosWithLegendsAndLabel) {
  // Shared by both rounds, so old texts must be replaced, not added to.
  std::array<std::string, 5> texts;
  for (int number : {1, 7}) {
    BuildDisplayTexts(LetteredRecord(), number, texts);
    std::string label = number == 1 ? "           # 1" : "           # 7";
    EXPECT_EQ(texts[0], std::string(35, 'A') + std::string(35, 'B') + std::string(35, 'C') +
                            std::string(35, 'D') + std::string(35, 'E'));
    EXPECT_EQ(texts[1], std::string(20, 'F') + "[∙∙∙∙Quit Esc]~"_cp);
    EXPECT_EQ(texts[2], std::string(20, 'G') + "[∙∙∙∙File  F8]~"_cp);
    EXPECT_EQ(texts[3], std::string(20, 'H') + "[∙∙Search  F3]~"_cp);
    EXPECT_EQ(texts[4], std::string(20, 'I') + label);
  }
}

TEST(DisplayTexts, LegendBulletIsByteF9AndTheNoteByteIsNotShown) {
  std::array<std::string, 5> texts;
  BuildDisplayTexts(LetteredRecord(), 3, texts);
  // Offset 21 is just past the 20 memo characters and the "[".
  EXPECT_EQ(texts[1].substr(21, 4), std::string(4, '\xF9'));
  for (const std::string& text : texts) EXPECT_EQ(text.find(char(12)), std::string::npos);
}

TEST(DisplayTexts, ControlAndNulBytesPassThroughUnchanged) {
  std::string record(256, '\0');
  record[3] = '\r';
  record[40] = '~';
  // Byte 180 is 5 past the 175 bytes of the lines, so it appears as texts[1][5].
  record[180] = '\n';
  std::array<std::string, 5> texts;
  BuildDisplayTexts(record, 1, texts);
  EXPECT_EQ(texts[0].size(), 175u);
  EXPECT_EQ(texts[0][3], '\r');
  EXPECT_EQ(texts[0][40], '~');
  EXPECT_EQ(texts[1][5], '\n');
}

}  // namespace
}  // namespace tessel::tesview
