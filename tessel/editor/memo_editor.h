// The memo editor: the record's four memo lines in the memo window beside
// the card, edited with the line editor.
#pragma once

namespace tessel {
struct Program;
}

namespace tessel::editor {

// With `edit` false, writes the memo lines into the memo window. With
// `edit` true, edits them, starting on the memo line beside record line
// `startLine`; returns with lastKey Alt+C when editing finished (Esc,
// Alt+M, F11) or with PgUp, PgDn, F5 or Alt+N for the record editor to
// carry out.
void MemoEditor(Program& program, bool edit, int startLine);
// Alt+V: shows or hides the memo window.
void ToggleMemoView(Program& program);

}  // namespace tessel::editor
