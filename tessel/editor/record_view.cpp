/*
 * Paints the working screen from the record table: the edited record on the middle card, the one
 * before above it and the next two below, with end boxes where there is none. GoToRecord settles
 * the record number, loads the edit buffer and calls ShowRecord, which writes the card, memo
 * lines, note mark and counters and then the neighbours. Frames and panels are drawn separately,
 * so the text positions must match them. Many prints use the colour selected last, so the order of
 * SetColour calls matters.
 */
#include "tessel/editor/record_view.h"

#include <array>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "tessel/editor/call_outs.h"
#include "tessel/editor/memo_editor.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "tessel/window_numbers.h"

namespace tessel::editor {
namespace {

constexpr int kCardLeft = 27;      // left edge of every card frame
constexpr int kCardText = 28;      // first text column
constexpr int kCardRight = 63;     // right edge
constexpr int kCardWidth = 35;
// Each frame takes seven rows, and the next one starts eight rows down. The first and last run
// over the screen edges; DrawFrame skips those rows.
constexpr std::array<int, 4> kCardTops = {-1, 7, 15, 23};

// The end box stands where the file has no further records. Its two
// captions alternate on every drawing, so paging against either end of the
// file visibly does something, and the two boxes of a one-record file
// differ.
constexpr std::array<std::array<std::string_view, 2>, 2> kEndCaptions = {{
    {"  No further  ", "    cards     "},
    {"   The  End   ", " of this file "},
}};
// A box row is 10 columns on the left, 14 of caption and 11 on the right, which fills the 35 of
// the card; another caption length would shift the right side.
static_assert(kEndCaptions[0][0].size() == 14 && kEndCaptions[0][1].size() == 14);
static_assert(kEndCaptions[1][0].size() == 14 && kEndCaptions[1][1].size() == 14);

const std::string kBoxTop = "         ┌──────────────┐          "_cp;
const std::string kBoxBottom = "         └──────────────┘          "_cp;
const std::string kBoxLeft = "         │"_cp;
const std::string kBoxRight = "│          "_cp;

void PrintLine(Program& program, int row, std::string_view line) {
  PrintAt(program, row, kCardText, line, kPanelColour);
}

void ProductRow(Program& program, int row) {
  PrintAt(program, row, kCardText, kBoxLeft, kPanelColour);
  PrintAt(program, row, kCardText + 10, kProductLine, kLabelColour);
  PrintAt(program, row, kCardText + 24, kBoxRight, kPanelColour);
}

// Draws all but the top edge, four rows. The box above the card has no row left for that edge, and
// below the card the caller prints it first.
void EndBox(Program& program, int firstRow) {
  ProductRow(program, firstRow);
  ViewState& view = program.view;
  view.captionToggle = !view.captionToggle;
  const auto& caption = kEndCaptions[view.captionToggle ? 0 : 1];
  for (int i = 0; i < 2; ++i)
    PrintLine(program, firstRow + 1 + i, kBoxLeft + std::string(caption[std::size_t(i)]) + kBoxRight);
  PrintLine(program, firstRow + 3, kBoxBottom);
}

// " n" right-aligned in five columns, then two blanks.
std::string CounterText(int value) {
  // 7 becomes four blanks, "7" and two blanks, seven characters in all; five digits or more make
  // the text longer.
  std::string text(value < 0 ? 0 : 1, ' ');  // a blank where a minus sign would stand
  text.append(std::to_string(value));
  if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
  text.append(2, ' ');
  return text;
}

void DrawFrame(Program& program, int top) {
  console::Screen& screen = program.screen();
  const std::string across(kCardWidth, '\xC4');
  const std::string doubleAcross(kCardWidth, '\xCD');
  auto inside = [](int row) { return row >= 1 && row <= console::Screen::kRows; };
  if (inside(top)) {
    screen.Put(top, kCardLeft, "\xDA" + across, kLabelColour);  // ┌─
    screen.PutChar(top, kCardRight, 0xB7, kPanelColour);        // ╖
  }
  for (int row = top + 1; row <= top + 5; ++row) {
    if (!inside(row)) continue;
    screen.PutChar(row, kCardLeft, 0xB3, kLabelColour);   // │
    screen.PutChar(row, kCardRight, 0xBA, kPanelColour);  // ║
  }
  if (inside(top + 6)) {
    screen.PutChar(top + 6, kCardLeft, 0xD4, kLabelColour);                // ╘
    screen.Put(top + 6, kCardText, doubleAcross + "\xBC", kPanelColour);  // ═╝
  }
}

void ShowNeighbours(Program& program) {
  const store::RecordTable& table = program.table;
  const int current = table.currentRecord;
  if (current > 1) {
    for (int line = 2; line <= 5; ++line) PrintLine(program, line - 1, table.records[std::size_t(current - 1)].Line(line));
  } else {
    EndBox(program, 1);
  }
  ToggleCardArrows(program);
  if (current + 1 <= table.recordCount) {
    for (int line = 1; line <= 5; ++line) PrintLine(program, 15 + line, table.records[std::size_t(current + 1)].Line(line));
  } else {
    PrintLine(program, 16, kBoxTop);
    EndBox(program, 17);
  }
  if (current + 2 <= table.recordCount) {
    PrintLine(program, 24, table.records[std::size_t(current + 2)].Line(1));
    PrintLine(program, 25, table.records[std::size_t(current + 2)].Line(2));
  } else {
    PrintLine(program, 24, kBoxTop);
    ProductRow(program, 25);
  }
}

}  // namespace

void ShowTitleScreen(Program& program, bool& shown) {
  if (shown) return;
  shown = true;
  console::Screen& screen = program.screen();
  screen.Clear(kBackgroundColour);
  SetColour(program, kBackgroundColour);
  int row = 3;
  DrawEmblem(program, row, 4);
  SetColour(program, kBlankingColour);
  row = 1;
  DrawEmblem(program, row, 1);
  BevelBox(program, 3, 18, 19, 58);
  DrawBanner(program);
}

void DrawStatusPanel(Program& program) {
  BevelBox(program, 6, 66, 9, 13);
  PrintAt(program, 7, 68, "Rec#", kPanelColour);
  PrintAt(program, 7, 72, " of_", kLabelColour);
  PrintAt(program, 7, 76, "#", kPanelColour);
  PrintAt(program, 7, 77, "Cl", kLabelColour);
  PrintAt(program, 7, 79, "#", kPanelColour);
  SetColour(program, kLabelColour);
  PrintAt(program, 9, 69, "Drive\\Dir");
  PrintAt(program, 11, 71, "File");
  PrintAt(program, 13, 68, "Press For:");
  PrintAt(program, 14, 68, "[ESC]");
  PrintAt(program, 14, 73, "\xF9", kBlinkDotColour);
  PrintAt(program, 14, 74, "EDIT", kPanelColour);
  PrintAt(program, 15, 69, "[F1]\xF9", kPanelColour);
  PrintAt(program, 15, 74, "HELP", kLabelColour);
  SetColour(program, kPanelColour);
}

void DrawCardFrames(Program& program) {
  for (int top : kCardTops) DrawFrame(program, top);
  DrawAboutBox(program);
}

// Inside the frame are rows 9 to 12 and columns 3 to 22, where the memo lines go; HideMemoWindow
// blanks the whole block of 6 rows by 22 columns.
void DrawMemoWindow(Program& program) { BevelBox(program, 8, 2, 4, 20); }

// The caller sets currentRecord first, and stores any edit, since the edit buffer is loaded anew.
// One past maxRecords is stepped back with a tone; one past recordCount adds a blank record: with
// 12 records, 13 makes the count 13.
void GoToRecord(Program& program) {
  store::RecordTable& table = program.table;
  if (table.currentRecord == table.maxRecords + 1) {
    Beep(program);
    PrintAt(program, kMessageRow, kMessageColumn, "Max Records Reached", kLabelColour);
    SetColour(program, kPanelColour);
    --table.currentRecord;
  }
  if (table.currentRecord > table.recordCount) {
    table.recordCount = table.currentRecord;
    store::InitBlankRecord(table, table.currentRecord);
  }
  store::LoadEditBuffer(table);
  ShowRecord(program);
}

void ShowRecord(Program& program) {
  const store::RecordTable& table = program.table;
  for (int line = 1; line <= 5; ++line) PrintAt(program, 7 + line, kCardText, table.editRecord.Line(line));
  // Going through MemoEditor also removes the key help and sets cursorColumn to 1, so the cursor
  // does not keep its column when the memo window shows.
  if (program.editor.memoVisible) MemoEditor(program, false, 0);
  // The range is tested before the table is indexed, so a record number of 0 simply shows no note
  // mark.
  const bool hasNote = table.currentRecord >= 1 && table.currentRecord <= table.Capacity() &&
                       table.records[std::size_t(table.currentRecord)].HasNote();
  PrintAt(program, 15, 79, hasNote ? "\xA5" : " ", kLabelColour);  // Ñ
  PrintAt(program, 8, 67, std::string(13, ' '), kPanelColour);
  PrintAt(program, 8, 67, CounterText(table.currentRecord));
  // Starts on the two trailing blanks of the first counter, so it has to be printed after it.
  PrintAt(program, 8, 72, CounterText(table.recordCount));
  if (table.recordCount >= 1) ShowNeighbours(program);
  program.screen().MoveCursor(1, 1);
  program.screen().ShowCursor(false);
}

void ShowMemoLines(Program& program) {
  SetColour(program, kPanelColour);
  for (int memo = 1; memo <= 4; ++memo) PrintAt(program, 8 + memo, 3, program.table.editRecord.Line(5 + memo));
}

void ToggleCardArrows(Program& program) {
  ViewState& view = program.view;
  // Each call swaps the two attributes between the diagonals, so the arrows change as records are
  // drawn.
  view.arrowToggle = !view.arrowToggle;
  const Attribute a = view.arrowToggle ? 0x79 : 0x7F;
  const Attribute b = view.arrowToggle ? 0x7F : 0x79;
  console::Screen& screen = program.screen();
  screen.PutChar(9, 26, 26, a);
  screen.PutChar(11, 64, 27, a);
  screen.PutChar(11, 26, 26, b);
  screen.PutChar(9, 64, 27, b);
  SetColour(program, kPanelColour);
}

void ShowRecordBuffer(Program& program) {
  PrintAt(program, 16, 3, "[COPY", kLabelColour);
  PrintAt(program, 16, 8, "\x19", kPanelColour);  // ↓
  PrintAt(program, 16, 9, "RECORD Alt-O]", kLabelColour);
  SetColour(program, kPanelColour);
  for (int i = 1; i <= 5; ++i) {
    const std::string& line = program.editor.recordClipboard[std::size_t(i - 1)];
    // Only the preview is cut to 17 characters; the buffer keeps the full text. A shorter line is
    // fine, as substr stops at its end.
    PrintAt(program, 16 + i, 3, line.substr(0, 17) + "..");
  }
  SetColour(program, kLabelColour);
}

void ShowMarkedLine(Program& program) {
  PrintAt(program, 23, 3, program.editor.markedLine.substr(0, 17) + "..", kEditColour);
  PrintAt(program, 22, 3, "[COPY", kLabelColour);
  PrintAt(program, 22, 8, "\x19", kPanelColour);
  PrintAt(program, 22, 9, "FIELD  Alt-C]", kLabelColour);
}

void CloseKeyHelp(Program& program) {
  if (!program.editor.helpWindowOpen) return;
  kit::RemoveWindow(program.kit, windows::kKeyHelp);
  program.editor.helpWindowOpen = false;
}

void HideMemoWindow(Program& program) {
  SetColour(program, kBlankingColour);
  // Blanking comes first, since the emblem is then drawn again with the same two calls as on the
  // title screen.
  for (int row = 8; row <= 13; ++row) PrintAt(program, row, 2, std::string(22, ' '));
  SetColour(program, kBackgroundColour);
  int row = 3;
  DrawEmblem(program, row, 4);
  SetColour(program, kBlankingColour);
  row = 1;
  DrawEmblem(program, row, 1);
  SetColour(program, kLabelColour);
  // Writes a vertical stroke in column 18 and clears the five columns to its right; done after the
  // emblem so that the emblem cannot cover it.
  for (int r = 8; r <= 13; ++r) PrintAt(program, r, 18, "\xB3     ");
  PrintAt(program, 14, 74, "MENU ", kPanelColour);
}

}  // namespace tessel::editor
