// Where the editors reach into the subsystems built on top of them: the
// capture file (F4) and the note window (F5, Alt+N).
#pragma once

namespace tessel {
struct Program;
}

namespace tessel::editor {

// F4 in the line editor: the current record, as the table holds it, is
// added to the capture file.
void CaptureFromEditor(Program& program);
// F5 and Alt+N in the record editor: the note window for the current
// record (noteMode is set meanwhile).
void RunNoteWindow(Program& program);

}  // namespace tessel::editor
