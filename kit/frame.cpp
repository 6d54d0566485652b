// Frame characters and the title on the top edge.
#include <algorithm>
#include <array>
#include <cstdint>

#include "kit/internal.h"

namespace tessel::kit::detail {
namespace {

// Draws a window border from a table of character sets, one per frame style. DrawFrame lays the
// four edges first, then the corners, and last the title over the top edge; the interior is left
// untouched.
struct FrameChars {
  uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};

// Code page 437 box and block characters, indexed by frame style.
constexpr std::array<FrameChars, kMaxFrameStyle + 1> kFrames{{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // 0 blank border
    {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9},  // 1 ┌─┐│└┘
    {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},  // 2 ╔═╗║╚╝
    {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE},  // 3 ╒═╕│╘╛
    {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD},  // 4 ╓─╖║╙╜
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},  // 5 █
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},  // 6 ░
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},  // 7 ▒
    {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},  // 8 ▓
}};

}  // namespace

void DrawFrame(console::Screen& screen, int left, int top, int right, int bottom,
               int frameStyle, Attribute attr, std::string_view title) {
  const FrameChars& f = kFrames[std::clamp(frameStyle, 0, kMaxFrameStyle)];
  screen.Fill(top, left + 1, top, right - 1, f.horizontal, attr);
  screen.Fill(bottom, left + 1, bottom, right - 1, f.horizontal, attr);
  screen.Fill(top + 1, left, bottom - 1, left, f.vertical, attr);
  screen.Fill(top + 1, right, bottom - 1, right, f.vertical, attr);
  screen.PutChar(top, left, f.topLeft, attr);
  screen.PutChar(top, right, f.topRight, attr);
  screen.PutChar(bottom, left, f.bottomLeft, attr);
  screen.PutChar(bottom, right, f.bottomRight, attr);
  const int edge = right - left - 1;
  // Without this return a negative edge would turn into a huge size_t and the title would go
  // uncut.
  if (title.empty() || edge <= 0) return;
  const std::string_view shown = title.substr(0, size_t(edge));
  // Centres between the corners, an odd spare cell going to the right: corners at 10 and 63 give
  // an edge of 52, so a title of 5 starts at 11 + 23 = column 34.
  const int start = left + 1 + (edge - int(shown.size())) / 2;
  screen.Put(top, start, shown, attr);
}

}  // namespace tessel::kit::detail
