/*
 * Ties the console and window kit to the program state and fills callOuts, so that code holding a
 * Program can start these operations through it.
 */
#include "tessel/program.h"

#include "tessel/notes/note_window.h"
#include "tessel/recordops/capture.h"
#include "tessel/recordops/memo_swap.h"
#include "tessel/utilities/pictures.h"

namespace tessel {

Program::Program(console::Console& console) : console(console), kit(console) {
  // The lambda supplies CaptureRecord's defaulted ops argument, which a plain function pointer
  // would not.
  callOuts.captureRecord = [](Program& program) { recordops::CaptureRecord(program); };
  callOuts.editNote = [](Program& program) { notes::EditNote(program); };
  callOuts.memoSwapKey = recordops::MemoSwapKey;
  callOuts.drawEmblem = utilities::DrawEmblem;
  callOuts.drawBanner = utilities::DrawBanner;
  callOuts.drawAboutBox = utilities::DrawAboutBox;
}

}  // namespace tessel
