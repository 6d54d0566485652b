// The big window of the note editor (and of the calendar): kit window 6
// from row 2, column 2 to row 24, column 78, single frame, white on blue.
#pragma once
#include <string_view>

namespace tessel {
struct Program;
}

namespace tessel::notes {

inline constexpr int kNoteWindow = 6;

// Opens the big window with `title`.
void OpenNoteWindow(Program& program, std::string_view title);

}  // namespace tessel::notes
