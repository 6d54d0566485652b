#include "tessel/recordops/sort.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "common/text_fold.h"
#include "tessel/window_numbers.h"

namespace tessel::recordops {
namespace {

using editor::kPanelColour;

// Upper then lower case, signs not special, Ins and Del, End.
constexpr int kLineOptions = 0x0568;
constexpr int kProgressRow = 18;
constexpr int kProgressColumn = 45;

// A record's folded key and where the record stood before the sort.
struct SortKey {
  std::array<char, kFieldWidth> key;
  int record;
};

std::vector<SortKey> FoldedKeys(const store::RecordTable& table, int line) {
  std::vector<SortKey> keys(std::size_t(table.recordCount));
  for (int n = 1; n <= table.recordCount; ++n) {
    SortKey& entry = keys[std::size_t(n - 1)];
    std::string_view value = table.records[std::size_t(n)].Line(line);
    std::copy(value.begin(), value.end(), entry.key.begin());
    FoldInPlace(entry.key.data(), value.size());
    entry.record = n;
  }
  return keys;
}

// The exchange position with a leading and a trailing blank. A shorter
// number leaves the digits of a longer one after it.
void ShowProgress(Program& program, int position) {
  char text[16] = {' '};
  char* end = std::to_chars(text + 1, text + sizeof text - 1, position).ptr;
  *end++ = ' ';
  editor::PrintAt(program, kProgressRow, kProgressColumn, std::string_view(text, std::size_t(end - text)));
  program.console.Refresh();
}

// Puts the records in the order the keys now stand in.
void ApplyOrder(store::RecordTable& table, const std::vector<SortKey>& keys) {
  std::vector<CardRecord> sorted;
  sorted.reserve(keys.size());
  for (const SortKey& entry : keys) sorted.push_back(table.records[std::size_t(entry.record)]);
  std::copy(sorted.begin(), sorted.end(), table.records.begin() + 1);
}

// The answer to the line prompt; Enter and Esc both keep the field.
std::string AskSortLine(Program& program, int window) {
  kit::PrintInWindow(program.kit, window, " Which line should we sort on? (1 to 9): ");
  std::string sortLine = "1";
  kit::EditFieldToEnd(program.kit, window, sortLine, {kLineOptions});
  return sortLine;
}

}  // namespace

void ExchangeSort(Program& program, int line) {
  store::RecordTable& table = program.table;
  if (line < 1 || line > kLineCount || table.recordCount < 2) return;
  const std::size_t width = LineWidth(line);
  std::vector<SortKey> keys = FoldedKeys(table, line);
  bool exchanged = true;
  bool moved = false;
  // Every pass covers the whole table; the range never shrinks.
  while (exchanged) {
    exchanged = false;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      if (std::memcmp(keys[i].key.data(), keys[i + 1].key.data(), width) <= 0) continue;
      std::swap(keys[i], keys[i + 1]);
      exchanged = moved = true;
      ShowProgress(program, int(i + 1));
    }
  }
  if (moved) ApplyOrder(table, keys);
}

void SortRecords(Program& program) {
  int window = windows::kSortMenu;
  kit::MakeWindow(program.kit, 10, 17, 59, 19, 1, program.view.PopupColour(), "Records 1-5, Memos 6-9", window);
  if (window <= 0) return;
  const std::string sortLine = AskSortLine(program, window);
  kit::ClearWindow(program.kit, window);
  kit::PrintInWindow(program.kit, window, " PLEASE WAIT, SORT IN PROGRESS");
  program.screen().ShowCursor(false);
  editor::SetColour(program, kPanelColour);

  const char first = sortLine.empty() ? ' ' : sortLine[0];
  if (first >= '1' && first <= '9') {
    ExchangeSort(program, first - '0');
  } else {
    editor::Beep(program);
    editor::ShowMessage(program, "  Sort On 1-9 Only ");
  }
  kit::RemoveWindow(program.kit, window);
  editor::SetColour(program, kPanelColour);
}

}  // namespace tessel::recordops
