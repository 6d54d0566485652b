/*
 * Runs the program from its arguments to its end: start-up loads the first card file, then each
 * round of the main loop takes a choice from the main menu and Dispatch carries it out. The loop
 * has no exit of its own. Quitting, a card file that cannot be loaded and a terminating signal all
 * arrive in RunTessel as thrown objects, and there the card lock is released before the ProgramEnd
 * is returned.
 */
#include "tessel/shell/TSDESIGN.h"

#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

#include "common/file_names.h"
#include "common/file_ops.h"
#include "common/terminating_signals.h"
#include "tessel/editor/record_editor.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/print/print_command.h"
#include "tessel/print/printer_prompts.h"
#include "tessel/recordops/capture.h"
#include "tessel/recordops/records.h"
#include "tessel/recordops/search.h"
#include "tessel/recordops/sort.h"
#include "tessel/shell/card_loading.h"
#include "tessel/shell/command_line.h"
#include "tessel/shell/file_menu.h"
#include "tessel/editor/file_picker.h"
#include "tessel/shell/main_menu.h"
#include "tessel/shell/quit_menu.h"
#include "tessel/store/card_file.h"
#include "tessel/store/card_lock.h"
#include "tessel/store/default_setting.h"

namespace tessel::shell {
namespace {

using editor::kLabelColour;
using editor::kPanelColour;

// An empty first argument adds nothing, but a later empty one still adds its blank, so a, an empty
// argument and b give a and b with two blanks between.
std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    if (!text.empty()) text += ' ';
    text += argument;
  }
  return text;
}

// The carousel reserves the table without lowering the record limit; when
// even that fails the file is loaded the ordinary way.
void LoadCarouselFile(Program& program) {
  if (!store::ReserveRecordTable(program.table, false)) {
    ReloadCurrentFile(program);
    return;
  }
  // This flag lives in the shell state, so it carries over from one carousel file to the next;
  // ReloadCardFile starts with a fresh one each time.
  OpenCardFile(program, program.shell.carouselTitleShown);
  store::LoadEditBuffer(program.table);
  editor::ShowRecord(program);
}

// A confirmation given beforehand skips the question and serves for one delete: the flag is
// cleared whatever the outcome.
void DeleteChoice(Program& program) {
  if (program.shell.deleteConfirmed || editor::ConfirmDelete(program)) recordops::DeleteRecord(program);
  program.shell.deleteConfirmed = false;
}

void QuitChoice(Program& program) {
  const int quitResult = QuitMenu(program, QuitFrom::MainMenu);
  kit::HideMouse(program.kit);
  if (quitResult > 0) ExitProgram(program);
}

}  // namespace

// The order matters: the record limit is set before the load reserves the table, and the start
// directory is read before the printer target is given it. The load can throw ProgramEnd, for
// instance when another tessel has the file open.
void StartUp(Program& program, const std::string& commandLine) {
  CommandLineChoice choice = ReadCommandLine(commandLine);
  program.view.popupAttribute = choice.popupAttribute;
  program.shell.commandLineIsFile = choice.commandLineIsFile;
  program.shell.commandLine = choice.fileText;
  program.view.cursorBottomLine = program.console.HasColour() ? 7 : 12;
  program.table.maxRecords = store::kStartMaxRecords;
  program.table.currentRecord = 1;
  program.store.startDirectory = dosfile::CurrentDirectory();
  program.shell.currentDirectory = program.store.startDirectory;
  // Where printer bytes go; a relative path stays where the program started.
  const char* printer = std::getenv("TESSEL_PRINTER");
  program.print.printer.SetTarget(printer != nullptr ? printer : "", program.store.startDirectory);
  print::WatchPrinterWaits(program);
  kit::Initialise(program.kit, 5);

  store::DefaultSetting setting = store::ReadDefaultSetting(true);
  program.store.defaultBaseName = setting.baseName;
  program.table.cardFileName = CardFileNameFor(setting.baseName);
  if (program.shell.commandLineIsFile) program.table.cardFileName = choice.fileText;
  ReloadCurrentFile(program);
  // Held back until now because the load redraws the whole screen.
  editor::ReportFileStatus(program, setting.status);
}

void ReloadCurrentFile(Program& program) { ReloadCardFile(program); }

ProgramEnd EndOnSignal(Program& program, int signal) {
  // As F10 ends: the backups go, unless a note must still be saved (then
  // they and the files on disk belong together, for the user to mend).
  std::vector<std::string> farewell;
  if (!program.store.mustSave) {
    const dosfile::FileStatus status = store::DeleteBackups(program.table);
    // Goes out with the ProgramEnd because the screen is cleared just below.
    if (!status.ok()) farewell.push_back("tessel: " + status.detail);
  }
  program.screen().SetColour(editor::kPlainColour);
  program.screen().Clear(editor::kPlainColour);
  program.screen().MoveCursor(1, 1);
  return ProgramEnd{128 + signal, farewell, signal};
}

void ExitProgram(Program& program) {
  bool titleShown = false;
  editor::ShowTitleScreen(program, titleShown);
  // The title must reach the terminal before the sleep, or the pause would show the previous
  // screen.
  program.console.Refresh();
  std::this_thread::sleep_for(std::chrono::milliseconds(program.shell.exitPauseMilliseconds));
  program.console.Refresh();
  program.screen().SetColour(editor::kPlainColour);
  program.screen().Clear(editor::kPlainColour);
  program.screen().MoveCursor(1, 1);
  throw ProgramEnd{0, {}};
}

void EnterRecordEditor(Program& program) {
  editor::SetColour(program, kPanelColour);
  editor::PrintAt(program, 15, 69, "[F5]\xF9NOTE");
  editor::PrintAt(program, 14, 74, "MENU");
  editor::RecordEditor(program);
  // This and HELP fill columns 69 to 77, the same nine that the F5 label took, so nothing of the
  // editor's label remains.
  editor::PrintAt(program, 15, 69, "[F1]\xF9", kPanelColour);
  editor::PrintAt(program, 15, 74, "HELP", kLabelColour);
  editor::SetColour(program, kPanelColour);
}

void Dispatch(Program& program, int menuChoice) {
  switch (menuChoice) {
    case 0: EnterRecordEditor(program); break;
    case 1: RunFileMenu(program); break;
    case 2: print::PrintCommand(program); break;
    // When the table is full the append is refused, but the editor still opens.
    case 3: recordops::AppendRecord(program); EnterRecordEditor(program); break;
    case 4: DeleteChoice(program); break;
    case 5: recordops::InsertRecord(program); break;
    // Sorting moves whole records, so the old number could point at another card. Record 1 is
    // chosen even when nothing was sorted.
    case 6: recordops::SortRecords(program); program.table.currentRecord = 1; break;
    case 7: recordops::SearchMenu(program); break;
    case 8: recordops::RunCaptureChoice(program, recordops::CaptureMenu(program)); break;
    case 9: QuitChoice(program); break;
    case 10: LoadCarouselFile(program); break;
    default: break;  // -1: the menu could not be opened
  }
}

void MainLoop(Program& program) {
  for (;;) {
    program.editor.cursorColumn = 0;
    // Runs at the top of each round, so a command such as the search menu need only set
    // currentRecord.
    editor::GoToRecord(program);
    program.shell.menuChoice = MainMenu(program);
    // Only bad_alloc stops here; ProgramEnd and TerminatingSignal pass through to RunTessel.
    try {
      Dispatch(program, program.shell.menuChoice);
    } catch (const std::bad_alloc&) {
      // Memory that runs out in a command ends the command, never the
      // program: the table and the files are as the command left them,
      // each step of which keeps them whole.
      editor::ReportProblem(program, "No memory");
    }
  }
}

ProgramEnd RunTessel(Program& program, const std::vector<std::string>& arguments) {
  try {
    StartUp(program, JoinArguments(arguments));
    MainLoop(program);
  } catch (ProgramEnd& end) {
    store::ReleaseCardLock(program.store);
    return end;
  } catch (const TerminatingSignal& stop) {
    // The backups are dealt with while the card lock is still held.
    ProgramEnd end = EndOnSignal(program, stop.signal);
    store::ReleaseCardLock(program.store);
    return end;
  }
}

}  // namespace tessel::shell
