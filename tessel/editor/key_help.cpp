#include "tessel/editor/key_help.h"

#include <array>
#include <string_view>

#include "common/cp437.h"
#include "kit/kit.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"

namespace tessel::editor {
namespace {

// Fourteen lines, each "~" starting the next; the Alt+M line is exactly as
// wide as the window and moves on by itself.
constexpr std::string_view kHelpText =
    "CTRL+HOME>1st Rcrd~CTRL+END>Last Rcrd~ALT+DEL>Del line~ALT+INS>Ins line~"
    "ALT+L>Mark Line~ALT+C>Copy Line~ALT+B>Buffer Rcrd~ALT+U>Undo Edit~"
    "ALT+O>Output Buffr~ALT+M<F11>Edit MemoALT+V>View Memo~ALT+=>Line Value~"
    "ALT+A>Accum Value~ALT+F>Record>File";

// The key letters picked out in the label colour: row, column, text.
struct Highlight {
  int row;
  int column;
  std::string_view text;
};
constexpr std::array<Highlight, 28> kHighlights = {{
    {3, 8, "HOME"}, {4, 8, "END"}, {5, 7, "DEL"}, {6, 7, "INS"},
    {7, 7, "L"},   {7, 14, "L"},  {8, 7, "C"},   {8, 9, "C"},
    {9, 7, "B"},   {9, 9, "B"},   {10, 7, "U"},  {10, 9, "U"},
    {11, 7, "O"},  {11, 9, "O"},  {12, 7, "M"},  {12, 9, "F11"},
    {12, 18, "M"}, {13, 7, "V"},  {13, 9, "V"},  {14, 7, "="},
    {15, 7, "A"},  {15, 9, "A"},  {16, 7, "F"},  {16, 16, "F"},
    {17, 7, "N"},  {17, 10, "F5"}, {17, 14, "N"}, {18, 4, "F4"},
}};

}  // namespace

void ShowKeyHelp(Program& program) {
  program.editor.helpWindowOpen = true;
  int number = kKeyHelpWindowNumber;
  kit::MakeWindow(program.kit, 2, 2, 22, 18, 2, kPanelColour, "", number);
  // Light top and left edges, as on the bevelled panels.
  PrintAt(program, 2, 2, "┌───┤F1 To Close├───"_cp, kLabelColour);
  for (int row = 3; row <= 18; ++row) PrintAt(program, row, 2, "│"_cp);
  kit::SetWindowAttribute(program.kit, kKeyHelpWindowNumber, kPanelColour);
  kit::PrintInWindow(program.kit, kKeyHelpWindowNumber, kHelpText);
  PrintAt(program, 17, 3, "Alt+N <F5>", kPanelColour);
  PrintAt(program, 17, 13, " Note Win║"_cp);
  PrintAt(program, 18, 3, "<F4> Capture Record║"_cp);
  SetColour(program, kLabelColour);
  for (const Highlight& mark : kHighlights) PrintAt(program, mark.row, mark.column, mark.text);
}

void RemoveKeyHelp(Program& program) {
  if (!program.editor.helpWindowOpen) return;
  kit::HideMouse(program.kit);
  CloseKeyHelp(program);
}

void ToggleKeyHelp(Program& program) {
  if (program.editor.helpWindowOpen) {
    RemoveKeyHelp(program);
  } else {
    ShowKeyHelp(program);
  }
}

}  // namespace tessel::editor
