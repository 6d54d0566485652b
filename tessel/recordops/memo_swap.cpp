#include "tessel/recordops/memo_swap.h"

#include <string>

#include "kit/kit.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "tessel/window_numbers.h"

namespace tessel::recordops {

void SwapMemoFields(store::RecordTable& table) {
  for (int n = 1; n <= table.recordCount; ++n) {
    CardRecord& record = table.records[std::size_t(n)];
    for (int k = 1; k <= 4; ++k) {
      const std::string field(record.Line(k + 1));
      const std::string memo(record.Line(k + 5));
      record.SetLine(k + 1, memo);
      record.SetLine(k + 5, field);
    }
  }
}

void ShowSwapWarning(Program& program) {
  int window = windows::kMemoSwapWarning;
  kit::MakeWindow(program.kit, 15, 10, 55, 17, 1, program.view.PopupColour(), "", window);
  // Without a positive window number nothing is printed or removed, but a key is still awaited.
  if (window > 0)
    kit::PrintInWindow(program.kit, window,
                       " You have used Alt+[,] which swapped~"
                       " the four memo fields for four fields~"
                       " in each record (2 - 5).  You can now~"
                       "delete the blanks and print your memos~"
                       " Then load another file or just quit ~"
                       "         and DO NOT SAVE !            ");
  program.console.GetKey();
  if (window > 0) kit::RemoveWindow(program.kit, window);
}

void MemoSwapKey(Program& program) {
  if (program.store.mustSave) {
    editor::Beep(program);
    editor::ClearMessage(program);
    editor::PrintAt(program, editor::kMessageRow, editor::kMessageColumn, "Save Your Work 1st");
    return;
  }
  editor::SetColour(program, editor::kPanelColour);
  store::StoreEditBuffer(program.table);
  SwapMemoFields(program.table);
  // Without this reload the edit buffer would keep the unswapped lines.
  store::LoadEditBuffer(program.table);
  editor::ShowRecord(program);
  ShowSwapWarning(program);
}

}  // namespace tessel::recordops
