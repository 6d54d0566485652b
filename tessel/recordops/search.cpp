/*
 * Makes another record current, chosen by text, by number or as first or last. A text search runs
 * from the prompt through NormaliseSearchText to FindMatch, which compares folded copies of the
 * records, and FindNextMatch puts the outcome in the message slot. The text is held in
 * program.search.searchText, which the menu and SearchAgain share, so a repeat goes on from the
 * last match. FindMatch folds the records but not the text, so the text must be normalised first.
 */
#include "tessel/recordops/search.h"

#include <algorithm>
#include <array>
#include <vector>

#include "kit/kit.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "common/text_fold.h"
#include "tessel/window_numbers.h"

namespace tessel::recordops {
namespace {

using editor::kEditColour;
using editor::kLabelColour;
using editor::kPanelColour;

// Show the passed text, beep on refusal, Ins and Del.
constexpr int kSearchOptions = 0x0181;
// Upper then lower case, signs not special, Ins and Del, End.
constexpr int kNumberOptions = 0x0568;
constexpr std::size_t kNumberWidth = 4;
constexpr std::size_t kShownSearchText = 18;

// The values match the positions in SearchMenuItems, where entry 0 is the title, so the two must
// be reordered together.
enum SearchChoice { kEscape = 0, kTextSearch = 1, kFirstRecord, kLastRecord, kFindRecord };

const std::vector<std::string>& SearchMenuItems() {
  static const std::vector<std::string> items = {"Search Menu", "  Text Search", " First Record", "  Last Record ",
                                                 " Find Record #"};
  return items;
}

// A one-row prompt window from column 10 to `right` on rows 17-19 with
// `prompt` and the field right after it.
void Prompt(Program& program, int right, std::string_view prompt, std::string& field, int options) {
  // Enter and Esc both keep what was typed.
  kit::AskInPromptLine(program.kit, windows::kSearchPrompt, {10, right, program.view.PopupColour(), "", prompt}, field,
                       {options});
  program.screen().ShowCursor(false);
}

void ShowNoMatch(Program& program) {
  editor::Beep(program);
  editor::PrintAt(program, editor::kMessageRow, editor::kMessageColumn, "   No Match Found  ", kLabelColour);
  editor::SetColour(program, kPanelColour);
}

void ShowMatch(Program& program, bool memo) {
  const std::string& text = program.search.searchText;
  editor::PrintAt(program, editor::kMessageRow, editor::kMessageColumn, "\xAF                  ", kPanelColour);
  editor::PrintAt(program, editor::kMessageRow, editor::kMessageColumn + 1,
                  std::string_view(text).substr(0, kShownSearchText));
  if (memo) editor::PrintAt(program, editor::kMessageRow, 17, "@Memo", kEditColour);
  editor::SetColour(program, kPanelColour);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Leading and inner blanks stay and count in the search. A field of nothing but blanks becomes an
// empty text, which the callers take as no search.
std::string NormaliseSearchText(std::string_view field) {
  std::string text(field);
  FoldInPlace(text.data(), text.size());
  const std::size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Each record is tested at most once. With 3 records and record 2 current the order is 3, 1, 2, so
// the current record is found again only when no other holds the text.
SearchMatch FindMatch(const store::RecordTable& table, std::string_view text) {
  const int count = table.recordCount;
  // An empty text would be found in every line, and clamp below needs a count of at least 1.
  if (count < 1 || text.empty()) return {};
  std::array<char, sizeof(CardRecord::text)> folded;
  int record = std::clamp(table.currentRecord, 1, count);
  for (int visited = 0; visited < count; ++visited) {
    record = record % count + 1;
    const CardRecord& card = table.records[std::size_t(record)];
    std::copy(std::begin(card.text), std::end(card.text), folded.begin());
    FoldInPlace(folded.data(), folded.size());
    SearchMatch match;
    for (int line = 1; line <= kLineCount; ++line) {
      // Each line is searched on its own, so a text cannot match across the end of one line and
      // the start of the next.
      std::string_view value(folded.data() + LineOffset(line), LineWidth(line));
      if (value.find(text) == std::string_view::npos) continue;
      match.record = record;
      if (line > 5) match.memo = true;
    }
    if (match.record != 0) return match;
  }
  return {};
}

// An exact half looks at the whole part: 2.5 gives 2 and 3.5 gives 4, while 2.51 is above the half
// and gives 3. The sign is applied after rounding, so -3.5 gives -4. GoToRecordNumber takes 0 as
// no request.
int ReadRecordNumber(std::string_view field) {
  // Far beyond any record number; keeps a long run of digits from
  // overflowing.
  constexpr long kCeiling = 1'000'000'000L;
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  long whole = 0;
  for (; i < field.size() && IsDigit(field[i]); ++i) whole = std::min(whole * 10 + (field[i] - '0'), kCeiling);
  int firstDecimal = 0;
  bool moreDecimals = false;
  if (i < field.size() && field[i] == '.') {
    ++i;
    if (i < field.size() && IsDigit(field[i])) firstDecimal = field[i++] - '0';
    for (; i < field.size() && IsDigit(field[i]); ++i) moreDecimals |= field[i] != '0';
  }
  const bool half = firstDecimal == 5 && !moreDecimals;
  if (firstDecimal > 5 || (firstDecimal == 5 && moreDecimals) || (half && whole % 2 == 1)) ++whole;
  return int(negative ? -whole : whole);
}

void PromptSearchText(Program& program, std::string& text) {
  std::string field = text.substr(0, kSearchWidth);
  field.resize(kSearchWidth, ' ');
  Prompt(program, 63, "Enter text to search for: ", field, kSearchOptions);
  text = NormaliseSearchText(field);
}

void FindNextMatch(Program& program) {
  const SearchMatch match = FindMatch(program.table, program.search.searchText);
  if (match.record == 0) {
    ShowNoMatch(program);
    return;
  }
  program.table.currentRecord = match.record;
  ShowMatch(program, match.memo);
}

// A number past the end goes to the last record with a beep: with 40 records, 55 shows the message
// and selects 40. Zero, a negative number or a blank field keeps the record that was current on
// entry.
void GoToRecordNumber(Program& program) {
  store::RecordTable& table = program.table;
  const int entryRecord = table.currentRecord;
  std::string field(kNumberWidth, ' ');
  Prompt(program, 46, "   Find Which Record Number ? ", field, kNumberOptions);
  const int n = ReadRecordNumber(field);
  if (n <= 0) {
    table.currentRecord = entryRecord;
  } else if (n > table.recordCount) {
    editor::Beep(program);
    editor::PrintAt(program, editor::kMessageRow, editor::kMessageColumn, " _# Not Yet Created", kLabelColour);
    editor::SetColour(program, kPanelColour);
    table.currentRecord = table.recordCount;
  } else {
    table.currentRecord = n;
  }
}

void SearchMenu(Program& program) {
  kit::MouseRangeX(program.kit, 8, 128);
  kit::MouseRangeY(program.kit, 8, 32);
  const int popup = program.view.PopupColour();
  int choice = kEscape;
  int key = 0;
  kit::PickMenu(program.kit, choice, key, 1, popup, popup, 0, 0, 4, SearchMenuItems());
  // The menu's place and items never change, so a menu that could not
  // open once would never open: showing it again would only loop.
  switch (choice) {
    case kTextSearch:
      PromptSearchText(program, program.search.searchText);
      if (!program.search.searchText.empty()) FindNextMatch(program);
      break;
    case kFirstRecord: program.table.currentRecord = 1; break;
    case kLastRecord: program.table.currentRecord = program.table.recordCount; break;
    case kFindRecord: GoToRecordNumber(program); break;
    default: break;
  }
}

void SearchAgain(Program& program) {
  std::string& text = program.search.searchText;
  if (text.empty()) PromptSearchText(program, text);
  if (!text.empty()) FindNextMatch(program);
  // Runs even when nothing was found or typed. A match has moved currentRecord, so the edit buffer
  // is loaded before the record is shown.
  store::LoadEditBuffer(program.table);
  editor::SetColour(program, kPanelColour);
  editor::ShowRecord(program);
}

// Emptying the held text is what makes SearchAgain ask; the old text is gone even if nothing new
// is typed.
void NewSearch(Program& program) {
  program.search.searchText.clear();
  SearchAgain(program);
}

}  // namespace tessel::recordops
