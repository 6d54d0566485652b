/*
 * Runs the main menu and the function keys that work while it is open. Picking an item ends the
 * menu with its number; a function key comes back as result 0 with a key code, acts at once, and
 * in most cases the menu opens again. F8 and F9 instead end it with a result the caller acts on,
 * and F10 leaves the program by an exception. The menu's position, the carousel step and the
 * advance delete confirmation live in program.shell, so they outlast a single call.
 */
#include "tessel/shell/main_menu.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

#include "common/file_names.h"
#include "common/file_ops.h"
#include "common/terminating_signals.h"
#include "kit/kit.h"
#include "tessel/editor/memo_editor.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "tessel/recordops/capture.h"
#include "tessel/recordops/search.h"
#include "tessel/shell/card_loading.h"
#include "tessel/store/card_file.h"
#include "tessel/utilities/calendar.h"
#include "tessel/utilities/help_viewer.h"
#include "tessel/utilities/pictures.h"

namespace tessel::shell {
namespace {

using editor::kLabelColour;
using editor::kPanelColour;

// F1-F4, F6-F10 (not F5), Left and Right end the menu.
constexpr int kMenuExitKeys = 0x0FEF;
// The items without the title, which is entry 0 of MainMenuItems.
constexpr int kItemCount = 9;

// PC keyboard scan codes, compared with the high byte of the returned key. F1 to F10 run without a
// gap from 0x3B to 0x44, so F5 must stay in the list to keep F6 onwards right.
enum Scan { F1 = 0x3B, F2, F3, F4, F5, F6, F7, F8, F9, F10, Left = 0x4B, Right = 0x4D };

// Column and row are text cells, while the mouse limits are in units of 8 to a cell: 16 to 80 is
// nine rows, one for each item.
struct MenuPlace {
  int column, row;
  int mouseMinX, mouseMaxX, mouseMinY, mouseMaxY;
};
constexpr MenuPlace kUpperLeft = {2, 1, 24, 144, 16, 80};
constexpr MenuPlace kLowerRight = {62, 15, 504, 624, 128, 192};

const MenuPlace& CurrentPlace(const Program& program) {
  return program.shell.menuAtBottom ? kLowerRight : kUpperLeft;
}

void PrintMessage(Program& program, const char* text) { editor::PrintAt(program, 23, 3, text); }

// F10: leaves without saving, unless a note must be saved first.
bool QuitWithoutSaving(Program& program) {
  // Asked before anything else, so a refusal leaves the backups and the screen as they were.
  if (RefuseUnsavedNotes(program)) return false;
  std::vector<std::string> farewell;
  dosfile::FileStatus status = store::DeleteBackups(program.table);
  // A backup that cannot be deleted does not stop the exit. The text travels with ProgramEnd,
  // since the screen is cleared just below.
  if (!status.ok()) farewell.push_back("tessel: " + status.detail);
  kit::HideMouse(program.kit);
  program.screen().SetColour(editor::kPlainColour);
  program.screen().Clear(editor::kPlainColour);
  program.screen().MoveCursor(1, 1);
  throw ProgramEnd{0, farewell};
}

void RestoreDirectory(Program& program, const std::string& directory) {
  // The directory may have been renamed or removed during the shell session, so a failure is
  // reported and the rebuild goes on.
  if (::chdir(directory.c_str()) != 0) editor::ReportProblem(program, "Dir. not restored");
}

}  // namespace

const std::vector<std::string>& MainMenuItems() {
  static const std::vector<std::string> items = {
      "Main Menu",     "   File Menu", "  Print Menu",  " Append Record", " Delete Record",
      " Insert Record", "  Record Sort ", "  Search Menu", " Capture Menu", "   Quit Menu"};
  return items;
}

void PlaceMenu(Program& program) {
  const MenuPlace& place = CurrentPlace(program);
  kit::MouseRangeX(program.kit, place.mouseMinX, place.mouseMaxX);
  kit::MouseRangeY(program.kit, place.mouseMinY, place.mouseMaxY);
}

int MainMenu(Program& program) {
  PlaceMenu(program);
  bool legendMark = false;
  int result = kMenuFailed;
  for (bool open = true; open;) {
    // Read afresh on each pass, so that a Right keypress moves the menu the next time it opens.
    const MenuPlace& place = CurrentPlace(program);
    const int popup = program.view.PopupColour();
    // This goes in as the set of exit keys and comes back as the key pressed, so it must be set
    // again before every call.
    int key = kMenuExitKeys;
    kit::PickMenu(program.kit, result, key, 1, popup, popup, place.column, place.row, kItemCount, MainMenuItems());
    if (result == kMenuFailed) {
      // The loop would open the failing menu again at once; a key wait
      // keeps it from spinning.
      editor::Beep(program);
      program.console.GetKey();
    }
    // An item number or kMenuFailed ends the menu here; only 0, meaning a key was pressed, reaches
    // the switch.
    if (result != 0) break;
    // The scan code is in the high byte: F7 arrives as 0x41 there, whatever the low byte holds.
    switch (key >> 8) {
      case F1:
        utilities::HelpViewer(program);
        ShowKeyLegend(program);
        legendMark = true;
        break;
      case F2:
        utilities::ShowCalendar(program);
        ShowMaxRecords(program);
        break;
      case F3:
        recordops::SearchAgain(program);
        break;
      case Left:
        recordops::NewSearch(program);
        break;
      case F4:
        PrintMessage(program, " F4/Record Capture ");
        recordops::CaptureRecord(program);
        break;
      case F6:
        CommandShell(program);
        break;
      case F7:
        // The message appears only after a good save, as SaveCardFile reports a failure itself.
        if (SaveCardFile(program)) PrintMessage(program, "F7/File Quick Saved");
        break;
      case F8:
        // When the carousel is refused or its save fails, the menu simply opens again on the same
        // file.
        if (FileCarousel(program)) {
          result = kMenuCarousel;
          open = false;
        }
        break;
      case F9:
        // The result is the same 4 as for picking Delete Record, so this flag is what tells the
        // two apart and skips the confirmation.
        program.shell.deleteConfirmed = true;
        PrintMessage(program, " F9/Record Deleted ");
        result = kMenuDelete;
        open = false;
        break;
      case F10:
        // Comes back only when unsaved notes forbid leaving; otherwise the exception passes
        // straight out of MainMenu.
        QuitWithoutSaving(program);
        break;
      case Right:
        program.shell.menuAtBottom = !program.shell.menuAtBottom;
        // Right shows the memo window if it is hidden; it never hides it.
        if (!program.editor.memoVisible) editor::ToggleMemoView(program);
        // Must follow the flip of menuAtBottom, from which PlaceMenu takes the mouse limits.
        PlaceMenu(program);
        break;
      default:  // Esc
        open = false;
        break;
    }
  }
  kit::HideMouse(program.kit);
  // Drawn once on the way out, and only if F1 put the key legend up.
  if (legendMark) utilities::DrawAboutBox(program);
  return result;
}

void ShowKeyLegend(Program& program) {
  static const std::array<const char*, 8> texts = {
      "\xF8   Disp. Calendar ", "\xF8   Search/ReSearch", "\xF8   Capture Record ", "\xF8   Go To DOS Shell",
      "\xF8   Save & Continue", "\xF8   File Carousel  ", "\xF8   Delete Record  ", "    Quit / No Save "};
  static const std::array<const char*, 7> labels = {"F2 ", "F3 ", "F4 ", "F6 ", "F7 ", "F8 ", "F9 "};
  editor::SetColour(program, kPanelColour);
  for (std::size_t i = 0; i < texts.size(); ++i) editor::PrintAt(program, 16 + int(i), 3, texts[i]);
  editor::SetColour(program, kLabelColour);
  // The labels are printed over the blanks left in the texts, in their own colour. They cover rows
  // 16 to 22; F10 is one character longer, so it is printed apart, starting a column further left.
  for (std::size_t i = 0; i < labels.size(); ++i) editor::PrintAt(program, 16 + int(i), 4, labels[i]);
  editor::PrintAt(program, 23, 3, "F10 ");
  editor::SetColour(program, kPanelColour);
}

void ShowMaxRecords(Program& program) {
  // The message slot is 19 columns wide, 3 to 21. The text before the number takes 15, so a
  // three-digit limit ends at column 20, and this blank clears what an earlier message left in
  // column 21.
  editor::PrintAt(program, 23, 21, " ");
  editor::PrintAt(program, 23, 3, " Max Records\xF3  " + std::to_string(program.table.maxRecords));
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  // Within single quotes only the quote itself is special, so it closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ShellCommand() {
  const char* shell = std::getenv("SHELL");
  // An empty SHELL counts as unset. The exec in the returned line puts the user's shell in place
  // of sh, so one EXIT leads straight back.
  const std::string program = shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
  // The notice goes to the normal screen, where the user meets the shell.
  return "printf '%s\\n' " + ShellQuote(kShellNotice) + "; exec " + ShellQuote(program);
}

void CommandShell(Program& program) {
  kit::HideMouse(program.kit);
  console::Screen& screen = program.screen();
  screen.SetColour(editor::kPlainColour);
  const std::string directory = dosfile::CurrentDirectory();
  screen.Clear(editor::kPlainColour);
  screen.PrintAt(1, 1, kShellNotice);
  int signal = 0;
  {
    // A signal that would end tessel while the shell runs waits for the
    // shell to end; tessel then ends as F10 does, so its lock and backups
    // are not left behind.
    const DeferTerminatingSignals waiting;
    program.console.RunInteractive(ShellCommand());
    signal = TakePendingTerminatingSignal();
  }
  // Thrown once the deferral has ended and before any redrawing, which would be wasted on a
  // program about to end.
  if (signal != 0) throw TerminatingSignal{signal};
  editor::SetColour(program, kPanelColour);
  bool titleShown = false;
  editor::ShowTitleScreen(program, titleShown);
  editor::DrawStatusPanel(program);
  editor::DrawCardFrames(program);
  if (program.editor.memoVisible) editor::DrawMemoWindow(program);
  // Comes before ShowFileAndDirectory, which displays the current directory.
  RestoreDirectory(program, directory);
  ShowFileAndDirectory(program);
  editor::ShowRecord(program);
}

bool FileCarousel(Program& program) {
  ShellState& shell = program.shell;
  // Turns 0, 1, 2, 3 into 1, 2, 3, 1. The new step is stored only after the save has succeeded, so
  // a refused F8 tries the same step again.
  const int step = shell.carouselStep % 3 + 1;
  static const std::array<const char*, 3> names = {"ADDRESS.TSL", "THINGS.TSL", "SCHEDULE.TSL"};
  const std::string stepName = names[std::size_t(step - 1)];
  const std::string otherwise = names[std::size_t(step % 3)];
  // If the step's own file is already open, the one after it is taken. Starting with ADDRESS.TSL
  // open, step 1 names that file, so THINGS.TSL comes next; step 2 then names THINGS.TSL and gives
  // SCHEDULE.TSL.
  const std::string next = program.table.cardFileName != stepName ? stepName : otherwise;
  // A next file that another tessel has loaded stops the carousel before
  // anything is saved or left.
  if (RefuseFileInUse(program, next)) return false;
  // A failed save keeps the file open: moving on would drop the edits.
  if (!SaveCardFile(program)) return false;
  // Must come before the name changes, because backup names are derived from cardFileName.
  DeleteBackups(program);
  shell.carouselStep = step;
  program.table.cardFileName = next;
  return true;
}

}  // namespace tessel::shell
