// The screen primitives every part of the manager draws with: the colour
// set, fixed-position text, the bevelled panel, the message slot and the
// error tone.
#pragma once
#include <cstdint>
#include <string_view>

#include "common/console/console.h"
#include "common/file_ops.h"

namespace tessel {
struct Program;
}

namespace tessel::editor {

using console::Attribute;

inline constexpr Attribute kPanelColour = 0x71;       // blue on light grey
inline constexpr Attribute kLabelColour = 0x7F;       // bright white on light grey
inline constexpr Attribute kEditColour = 0x1E;        // yellow on blue
inline constexpr Attribute kBackgroundColour = 0x31;  // blue on cyan
inline constexpr Attribute kBlankingColour = 0x3B;    // light cyan on cyan
inline constexpr Attribute kBlinkDotColour = 0xF0;    // blinking black on light grey
inline constexpr Attribute kNoteEditColour = 0x17;    // white on blue
inline constexpr Attribute kPlainColour = 0x07;       // light grey on black

// The message slot: row 23 from column 3, 19 columns wide.
inline constexpr int kMessageRow = 23;
inline constexpr int kMessageColumn = 3;
inline constexpr int kMessageWidth = 19;

void SetColour(Program& program, Attribute colour);
// Moves the cursor to (row, column) and writes in the current colour; the
// cursor stays after the text.
void PrintAt(Program& program, int row, int column, std::string_view text);
// Writes in `colour` and leaves it the current colour.
void PrintAt(Program& program, int row, int column, std::string_view text, Attribute colour);

// A panel of (height + 2) rows by (width + 2) columns from (top, left):
// light top and left edges, dark bottom and right edges, blank interior.
// Leaves the panel colour current and the cursor hidden.
void BevelBox(Program& program, int top, int left, int height, int width);

// The text at (23, 3) in the label colour, then the panel colour.
void ShowMessage(Program& program, std::string_view text);
// 19 blanks over the message slot, in the current colour.
void ClearMessage(Program& program);
// Clears the slot and shows `text` (cut to the slot) with the error tone.
void ReportProblem(Program& program, std::string_view text);
// A failed file step in the message slot, with the error tone. True when
// `status` is ok.
bool ReportFileStatus(Program& program, const dosfile::FileStatus& status);

// The error tone: 950 Hz for one clock tick.
void Beep(Program& program);

}  // namespace tessel::editor
