#include "tessel/editor/call_outs.h"

#include "tessel/notes/note_window.h"
#include "tessel/program.h"
#include "tessel/recordops/capture.h"

namespace tessel::editor {

void CaptureFromEditor(Program& program) { recordops::CaptureRecord(program); }

void RunNoteWindow(Program& program) { notes::EditNote(program); }

}  // namespace tessel::editor
