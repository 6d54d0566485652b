/*
 * Checks the fixed layout of a note slot, written by EncodeNoteSlot and read back by
 * DecodeNoteSlot, and the count of slots in a given number of bytes.
 */
#include "common/note_slot.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

TEST(NoteSlot, EncodesTwentyOneLinesOfSeventyFivePlusCrLf) {
  NoteText lines;
  lines[0] = "first";
  lines[20] = std::string(80, 'x');  // cut to 75
  const std::string slot = EncodeNoteSlot(lines);
  // 21 lines of 75 + 2 bytes make 21 * 77 = 1617, and the last line starts at 20 * 77 = 1540.
  ASSERT_EQ(slot.size(), 1617u);
  EXPECT_EQ(slot.substr(0, 77), "first" + std::string(70, ' ') + "\r\n");
  EXPECT_EQ(slot.substr(77, 77), std::string(75, ' ') + "\r\n");
  EXPECT_EQ(slot.substr(1540), std::string(75, 'x') + "\r\n");
  EXPECT_EQ(BlankNoteSlot(), EncodeNoteSlot(NoteText{}));
}

TEST(NoteSlot, DecodesControlBytesAsBlanksAndSkipsTheLineEnds) {
  std::string slot = BlankNoteSlot();
  slot[0] = 'A';
  slot[1] = '\x1b';
  slot[2] = '\x00';
  slot[3] = char(0xB3);  // a box character stays
  slot[75] = 'Q';        // CR/LF positions are not text
  slot[77] = 'B';
  const NoteText lines = DecodeNoteSlot(slot);
  // The escape and the zero byte each become one blank, so later characters keep their columns: 1
  // + 2 + 1 + 71 = 75.
  EXPECT_EQ(lines[0], "A  \xB3" + std::string(71, ' '));
  EXPECT_EQ(lines[1], "B" + std::string(74, ' '));
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 75u);
}

TEST(NoteSlot, AShortOrMissingSlotReadsAsBlanksAndRoundTrips) {
  for (const std::string& line : DecodeNoteSlot("")) EXPECT_EQ(line, std::string(75, ' '));
  const NoteText cut = DecodeNoteSlot("Hello");
  EXPECT_EQ(cut[0], "Hello" + std::string(70, ' '));
  EXPECT_EQ(cut[1], std::string(75, ' '));
  NoteText lines;
  for (int i = 0; i < kNoteLineCount; ++i) lines[std::size_t(i)] = std::string(75, char('a' + i));
  EXPECT_EQ(DecodeNoteSlot(EncodeNoteSlot(lines)), lines);
  // The last 1616 bytes are one short of a slot and do not count.
  EXPECT_EQ(NoteCount(1617 * 3 + 1616), 3u);
}

}  // namespace
}  // namespace tessel
