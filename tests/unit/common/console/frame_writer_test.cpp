/*
 * Turns 25 by 80 screens into terminal output and checks it by replay: the writer's bytes go into
 * a VtReplay, whose grid, cursor and error list are then compared with the screen. Writer and
 * replay both last for a whole test, because a frame carries only what changed since the one
 * before, so each must see the same frames in the same order. Further checks read the bytes
 * themselves, for their size, their colour fields and the marks around a synchronized update.
 */
#include "common/console/frame_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "common/cp437.h"
#include "vt_replay.h"

namespace tessel::console {
namespace {

using replay::VtReplay;

// A screen drawn like the programs draw: a background, a framed box in
// another colour, some text.
Screen TypicalScreen() {
  Screen s;
  s.Clear(0x31);
  s.Put(7, 27, "┌───────────────────────────────────┐"_cp, 0x7F);
  // The left edge stands in column 27, the 35 blanks fill 28 to 62 and the right edge stands in
  // 63. The name in row 8 has to be put after this loop, or the blanks would wipe it out.
  for (int r = 8; r <= 12; ++r) {
    s.Put(r, 27, "│"_cp, 0x7F);
    s.Put(r, 28, std::string(35, ' '), 0x71);
    s.Put(r, 63, "│"_cp, 0x71);
  }
  s.Put(13, 27, "└───────────────────────────────────┘"_cp, 0x71);
  s.Put(8, 28, "Sam Smith", 0x71);
  s.Put(23, 3, "File Saved", 0x7F);
  s.Put(2, 70, "[ESC]", 0x7F);
  s.PutChar(2, 75, 0xFA, 0xF0);
  s.MoveCursor(8, 28);
  return s;
}

class FrameWriterTest : public ::testing::Test {
 protected:
  // Sends a frame, replays it, and returns its bytes.
  std::string Send(const Screen& s) {
    std::string out;
    writer.Write(s, out);
    vt.Feed(out);
    return out;
  }
  void ExpectShows(const Screen& s) {
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(vt.errors.empty()) << vt.errors.front();
    std::vector<std::string> diff = vt.Differences(s);
    EXPECT_TRUE(diff.empty()) << diff.size() << " cells differ, first " << diff.front();
  }

  FrameWriter writer{true};
  VtReplay vt;
};

TEST_F(FrameWriterTest, FirstFrameShowsTheWholeScreen) {
  Screen s = TypicalScreen();
  Send(s);
  ExpectShows(s);
  // With no earlier frame to compare against, blank cells are sent too: 25 * 80 = 2000 writes.
  EXPECT_EQ(vt.cellsWritten, 25 * 80);
  EXPECT_EQ(vt.syncDepth, 0);
  EXPECT_EQ(vt.row, 8);
  EXPECT_EQ(vt.column, 28);
}

TEST_F(FrameWriterTest, UnchangedScreenSendsNothing) {
  Screen s = TypicalScreen();
  Send(s);
  EXPECT_EQ(Send(s), "");
}

TEST_F(FrameWriterTest, OneLineChangeSendsOnlyThatLine) {
  Screen s = TypicalScreen();
  std::string full = Send(s);
  // Drops the rows logged by the first frame, so that the set below holds those of the second
  // alone.
  vt.rowsWritten.clear();
  s.Put(10, 28, "Another line of text, 35 wide .....", 0x71);
  std::string frame = Send(s);
  ExpectShows(s);
  EXPECT_EQ(std::set<int>(vt.rowsWritten.begin(), vt.rowsWritten.end()), std::set<int>{10});
  EXPECT_LE(vt.rowsWritten.size(), 35u);
  EXPECT_LT(frame.size() * 20, full.size()) << frame.size() << " of " << full.size();
}

TEST_F(FrameWriterTest, ColourChangesOnlyWhatDiffers) {
  Screen s;
  s.Clear(0x17);
  Send(s);
  // Same background, new foreground: only the foreground field is sent.
  s.PutChar(5, 5, 'x', 0x1E);
  // Going from 0x17 to 0x1E keeps the high digit, the background, and changes the foreground from
  // 7 to 14, bright yellow, which is 93 in terminal terms. A sequence starting with 0 would mean a
  // full reset.
  std::string frame = Send(s);
  ExpectShows(s);
  EXPECT_NE(frame.find("\x1b[93m"), std::string::npos) << frame;
  EXPECT_EQ(frame.find("\x1b[0"), std::string::npos) << frame;
  // A run of one colour needs one change for the whole run.
  s.Put(6, 1, std::string(40, 'y'), 0x4F);
  frame = Send(s);
  ExpectShows(s);
  std::size_t sgrCount = 0;
  // Counts each m that follows a digit as the end of a colour change. This works because the text
  // sent is all y; an m after a digit in the text would be counted too.
  for (std::size_t p = frame.find('m'); p != std::string::npos; p = frame.find('m', p + 1))
    if (frame.rfind("\x1b[", p) != std::string::npos && frame[p - 1] >= '0' && frame[p - 1] <= '9')
      ++sgrCount;
  EXPECT_EQ(sgrCount, 1u) << frame;
}

TEST_F(FrameWriterTest, BlinkOnAndOff) {
  Screen s;
  s.Clear(0xF0);
  Send(s);
  ExpectShows(s);
  // 0xF0 and 0x70 differ only in the top bit, which stands for blinking, so the letter's attribute
  // switches blinking off and later on again without changing colour.
  s.PutChar(1, 1, 'a', 0x70);
  std::string frame = Send(s);
  ExpectShows(s);
  EXPECT_NE(frame.find("\x1b[25m"), std::string::npos) << frame;
  s.PutChar(1, 1, 'a', 0xF0);
  frame = Send(s);
  ExpectShows(s);
  EXPECT_NE(frame.find("\x1b[5m"), std::string::npos) << frame;
}

TEST_F(FrameWriterTest, ControlBytesGoOutAsGlyphs) {
  Screen s;
  for (int c = 0; c < 32; ++c) s.PutChar(1, c + 1, uint8_t(c), 0x07);
  s.PutChar(1, 33, 127, 0x07);
  s.PutChar(2, 1, 27, 0x07);
  std::string out = Send(s);
  ExpectShows(s);
  EXPECT_NE(out.find("←"), std::string::npos);
  EXPECT_NE(out.find("⌂"), std::string::npos);
  // Every ESC sent starts a sequence the writer made: none comes from data.
  EXPECT_TRUE(vt.errors.empty());
  EXPECT_EQ(out.find('\x07'), std::string::npos);
}

TEST_F(FrameWriterTest, EveryGlyphOfTheCodePage) {
  Screen s;
  // Each byte serves as its own attribute, so all 256 colour pairs are tried as well. Byte 255
  // lands in row 4, column 16.
  for (int b = 0; b < 256; ++b) s.PutChar(1 + b / 80, 1 + b % 80, uint8_t(b), uint8_t(b));
  Send(s);
  ExpectShows(s);
}

TEST_F(FrameWriterTest, LastCellOfLastRowIsWrittenLast) {
  Screen s;
  Send(s);
  s.PutChar(25, 80, 'Z', 0x07);
  s.PutChar(1, 1, 'A', 0x07);
  s.ShowCursor(false);
  std::string frame = Send(s);
  ExpectShows(s);
  // Nothing is printed after the last cell before the cursor moves away.
  std::size_t z = frame.find('Z');
  ASSERT_NE(z, std::string::npos);
  // After the corner cell a terminal may hold a pending wrap, and one more printed character would
  // scroll the screen. Only an escape sequence or the end of the frame may follow.
  std::size_t after = z + 1;
  EXPECT_TRUE(after == frame.size() || frame[after] == '\x1b') << frame;
}

TEST_F(FrameWriterTest, CursorShapeAndVisibility) {
  Screen s;
  s.SetCursorShape(6, 7);  // overwrite: thin, at the bottom
  std::string frame = Send(s);
  EXPECT_EQ(vt.cursorStyle, 4);
  EXPECT_TRUE(vt.cursorVisible);
  s.SetCursorShape(3, 7);  // insert: half the cell
  frame = Send(s);
  EXPECT_EQ(vt.cursorStyle, 2);
  EXPECT_NE(frame.find("\x1b[2 q"), std::string::npos);
  s.SetCursorShape(6, 12);  // monochrome insert
  EXPECT_EQ(Send(s), "");
  s.SetCursorShape(11, 12);  // monochrome overwrite
  Send(s);
  EXPECT_EQ(vt.cursorStyle, 4);
  s.ShowCursor(false);
  Send(s);
  EXPECT_FALSE(vt.cursorVisible);
  // The new position is held back while the cursor is hidden and must go out once it is shown
  // again.
  s.MoveCursor(20, 20);
  EXPECT_EQ(Send(s), "") << "a hidden cursor's moves send nothing";
  s.ShowCursor(true);
  Send(s);
  EXPECT_TRUE(vt.cursorVisible);
  EXPECT_EQ(vt.row, 20);
  EXPECT_EQ(vt.column, 20);
  s.MoveCursor(5, 81);  // one past the last column
  Send(s);
  EXPECT_EQ(vt.column, 80);
}

TEST_F(FrameWriterTest, InvalidateRepaintsAll) {
  Screen s = TypicalScreen();
  Send(s);
  // Spoils the replayed grid without the writer knowing. The screen itself has not changed, so
  // without Invalidate the next frame would be empty and the damage would stay.
  vt.grid.fill({U'?', 0x00});
  writer.Invalidate();
  Send(s);
  ExpectShows(s);
}

TEST(FrameWriter, WithoutSynchronizedUpdateNoMarks) {
  FrameWriter writer(false);
  Screen s = TypicalScreen();
  std::string out;
  writer.Write(s, out);
  EXPECT_EQ(out.find("2026"), std::string::npos);
  FrameWriter synced(true);
  std::string marked;
  synced.Write(s, marked);
  EXPECT_EQ(marked.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_EQ(marked.substr(marked.size() - 8), "\x1b[?2026l");
}

// Random edits, frame after frame: the terminal always shows the screen.
TEST_F(FrameWriterTest, RandomEditsAlwaysReplayToTheScreen) {
  // The fixed seed repeats the same edits on each run, so a failing frame number can be
  // reproduced.
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> rowDist(1, 25), colDist(1, 80), byteDist(0, 255), len(1, 40);
  std::uniform_int_distribution<int> attrs(0, 3);
  const Attribute palette[] = {0x31, 0x71, 0x7F, 0x1E};
  Screen s = TypicalScreen();
  for (int frame = 0; frame < 300; ++frame) {
    int edits = 1 + frame % 7;
    for (int e = 0; e < edits; ++e) {
      int r = rowDist(rng), c = colDist(rng), n = len(rng);
      Attribute a = frame % 5 == 0 ? Attribute(byteDist(rng)) : palette[attrs(rng)];
      // The column can reach 80 + 39 = 119, so runs also try to write past the right edge.
      for (int k = 0; k < n; ++k)
        s.PutChar(r, c + k, frame % 3 ? uint8_t('a' + k % 26) : uint8_t(byteDist(rng)), a);
    }
    s.MoveCursor(rowDist(rng), colDist(rng));
    s.ShowCursor(frame % 4 != 0);
    Send(s);
    ASSERT_TRUE(vt.errors.empty()) << vt.errors.front();
    ASSERT_TRUE(vt.Differences(s).empty()) << "frame " << frame;
    // A hidden cursor's moves are not sent, so the replayed position may lag behind until it is
    // shown.
    if (s.cursorVisible()) {
      ASSERT_EQ(vt.row, s.cursorRow());
      ASSERT_EQ(vt.column, s.cursorColumn());
    }
  }
}

}  // namespace
}  // namespace tessel::console
