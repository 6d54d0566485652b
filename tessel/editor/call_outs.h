// Where the editors reach into the subsystems built on top of them: the
// capture file (F4), the note window (F5, Alt+N), the memo swap (Alt+,)
// and the pictures the record view draws. The editors call through a
// table of functions that the program fills when it is made
// (tessel/program.cpp), so that editor/ needs no header of the floors
// above it; an empty entry does nothing.
#pragma once

namespace tessel {
struct Program;
}

namespace tessel::editor {

struct CallOuts {
  void (*captureRecord)(Program&) = nullptr;
  void (*editNote)(Program&) = nullptr;
  void (*memoSwapKey)(Program&) = nullptr;
  void (*drawEmblem)(Program&, int& row, int column) = nullptr;
  void (*drawBanner)(Program&) = nullptr;
  void (*drawAboutBox)(Program&) = nullptr;
};

// F4 in the line editor: the current record, as the table holds it, is
// added to the capture file.
void CaptureFromEditor(Program& program);
// F5 and Alt+N in the record editor: the note window for the current
// record (noteMode is set meanwhile).
void RunNoteWindow(Program& program);
// Alt+comma in the record editor: the memo swap.
void SwapMemosFromEditor(Program& program);
// The record view's pictures: the emblem at `row` (moved past it) and
// `column`, the banner, the about box.
void DrawEmblem(Program& program, int& row, int column);
void DrawBanner(Program& program);
void DrawAboutBox(Program& program);

}  // namespace tessel::editor
