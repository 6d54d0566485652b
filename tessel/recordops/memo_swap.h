// The memo swap: lines 2-5 and the four memo lines change places in every
// record, so that memos can be printed with the line-based layouts.
#pragma once

namespace tessel {
struct Program;
}
namespace tessel::store {
struct RecordTable;
}

namespace tessel::recordops {

// For records 1 … recordCount: line k+1 becomes memo line k padded to 35,
// memo line k the first 20 characters of the former line k+1 (k = 1-4).
// Line 1 and the note number stay.
void SwapMemoFields(store::RecordTable& table);
// Window 9: what the swap did and that the file must not be saved; waits
// for one key.
void ShowSwapWarning(Program& program);
// Alt+comma in the record editor: refused with "Save Your Work 1st" while
// a note must be saved; otherwise the editor's record is stored, the swap
// made, the current record reloaded and shown, and the warning given.
void MemoSwapKey(Program& program);

}  // namespace tessel::recordops
