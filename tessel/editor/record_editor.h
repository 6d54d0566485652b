// The record editor: lines 1-5 of the current record edited in place on
// the middle card, the cursor moving between lines and records like a
// typewriter in a card box, with the Alt-key commands of the editor.
#pragma once

namespace tessel {
struct Program;
}

namespace tessel::editor {

// Edits the current record until Esc on a record line; editRecord is then
// stored into the table.
void RecordEditor(Program& program);

}  // namespace tessel::editor
