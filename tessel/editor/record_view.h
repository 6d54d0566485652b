// The record view: the title screen beneath, the status panel, the stack of
// card frames, the current record with its neighbours, and the indicators
// of the copy buffers in the left column.
#pragma once

namespace tessel {
struct Program;
}

namespace tessel::editor {

// The product line in the end box, 14 characters.
inline constexpr const char* kProductLine = "Tessel    1.2t";

// Draws the title screen unless `shown` is already set, then sets it.
void ShowTitleScreen(Program& program, bool& shown);
void DrawStatusPanel(Program& program);
// The four card frames (rows outside the screen are not drawn), then the
// about box.
void DrawCardFrames(Program& program);
// The memo window's panel at rows 8-13, columns 2-23.
void DrawMemoWindow(Program& program);

// Makes currentRecord valid (refusing record maxRecords + 1 with "Max
// Records Reached", growing the table by a blank record past the end),
// loads it into the editor's copies and shows it.
void GoToRecord(Program& program);
// Redraws everything that depends on the current record. The caller sets
// the panel colour first.
void ShowRecord(Program& program);
// The four memo lines of editRecord into the memo window, in the panel
// colour.
void ShowMemoLines(Program& program);
// Swaps the colours of the two pairs of card arrows.
void ToggleCardArrows(Program& program);
// The record-buffer indicator (rows 16-21) and the marked-line indicator
// (rows 22-23) of the left column.
void ShowRecordBuffer(Program& program);
void ShowMarkedLine(Program& program);
// Removes the key-help window (kit window 2) if it is open.
void CloseKeyHelp(Program& program);
// Takes the memo window away and restores the title screen beneath it.
void HideMemoWindow(Program& program);

}  // namespace tessel::editor
