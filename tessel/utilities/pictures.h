// The fixed pictures of the manager's screen: the crescent emblem and the
// block-letter banner of the title screen, and the about box of the left
// column.
#pragma once
#include <array>
#include <string_view>

namespace tessel {
struct Program;
}

namespace tessel::utilities {

// The banner's six rows of 19 columns (UTF-8 source text).
extern const std::array<std::string_view, 6> kBannerRows;

// Draws the emblem in the current colour from (row, column); `row` ends 9
// rows further down.
void DrawEmblem(Program& program, int& row, int column);
// The banner at rows 12-17, column 38, light grey on blue.
void DrawBanner(Program& program);
// The about box at rows 15-24, columns 2-22, with the copy-buffer
// indicators brought back over it.
void DrawAboutBox(Program& program);

}  // namespace tessel::utilities
