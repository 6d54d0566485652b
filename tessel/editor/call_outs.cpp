/*
 * Passes each request of the editors on to the function held in the program's callOuts table,
 * testing the entry for null before the call.
 */
#include "tessel/editor/call_outs.h"

#include "tessel/program.h"

namespace tessel::editor {

void CaptureFromEditor(Program& program) {
  if (program.callOuts.captureRecord) program.callOuts.captureRecord(program);
}

void RunNoteWindow(Program& program) {
  if (program.callOuts.editNote) program.callOuts.editNote(program);
}

void SwapMemosFromEditor(Program& program) {
  if (program.callOuts.memoSwapKey) program.callOuts.memoSwapKey(program);
}

// row goes on by reference, so only the table's function can move it; with a null entry the
// caller's row stays unchanged.
void DrawEmblem(Program& program, int& row, int column) {
  if (program.callOuts.drawEmblem) program.callOuts.drawEmblem(program, row, column);
}

void DrawBanner(Program& program) {
  if (program.callOuts.drawBanner) program.callOuts.drawBanner(program);
}

void DrawAboutBox(Program& program) {
  if (program.callOuts.drawAboutBox) program.callOuts.drawAboutBox(program);
}

}  // namespace tessel::editor
