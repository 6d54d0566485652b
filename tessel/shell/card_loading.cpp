#include "tessel/shell/card_loading.h"

#include <cstdlib>
#include <string>

#include "common/console/keys.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "tessel/store/card_file.h"
#include "tessel/store/card_lock.h"
#include "tessel/window_numbers.h"

namespace tessel::shell {
namespace {

using editor::kPanelColour;

// The three lines of the stop when a card file is too large to load.
std::vector<std::string> CantLoadLines(const std::string& cardFileName) {
  return {
      "Can't load " + cardFileName + ", insufficent memory or disk space available.",
      "Run Chkdsk from DOS; you need 512K memory available; make sure you have",
      "disk space available for the program to build a backup on disk.",
  };
}

// The printed lines also travel in the exception as its farewell. Three lines fill rows 1 to 3, so
// the cursor is left on row 4.
[[noreturn]] void StopCantLoad(Program& program) {
  ProgramEnd end{0, CantLoadLines(program.table.cardFileName)};
  console::Screen& screen = program.screen();
  screen.SetColour(editor::kPlainColour);
  screen.Clear(editor::kPlainColour);
  int row = 1;
  for (const std::string& line : end.farewell) screen.PrintAt(row++, 1, line);
  screen.MoveCursor(row, 1);
  throw end;
}

// Another tessel has the named file loaded: saying so is all this one can
// do, since loading it too would let the two saves overwrite each other.
[[noreturn]] void StopInUse(Program& program) {
  editor::ReportProblem(program, kInUseMessage);
  program.console.GetKey();
  ProgramEnd end{1, {"tessel: " + program.table.cardFileName + " is open in another tessel; nothing was opened."}};
  console::Screen& screen = program.screen();
  screen.SetColour(editor::kPlainColour);
  screen.Clear(editor::kPlainColour);
  screen.MoveCursor(1, 1);
  throw end;
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

std::string DisplayDirectory() {
  std::string directory = dosfile::CurrentDirectory();
  // An unset or empty HOME leaves the path unshortened.
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return directory;
  std::string homeText = home;
  while (homeText.size() > 1 && homeText.back() == '/') homeText.pop_back();
  // Every absolute path starts with "/", so a root home directory is not abbreviated.
  if (homeText == "/") return directory;
  if (directory == homeText) return "~";
  // The slash check keeps siblings apart: with a home of /home/u, /home/u/cards becomes ~/cards,
  // but /home/u2 stays whole.
  if (directory.compare(0, homeText.size(), homeText) == 0 && directory.size() > homeText.size() &&
      directory[homeText.size()] == '/')
    return "~" + directory.substr(homeText.size());
  return directory;
}

void ShowFileAndDirectory(Program& program) {
  editor::SetColour(program, kPanelColour);
  // Padded so that a shorter name leaves nothing of a longer one behind.
  editor::PrintAt(program, 10, 68, Padded(DisplayDirectory().substr(0, 12), 12));
  editor::PrintAt(program, 12, 68, Padded(program.table.cardFileName.substr(0, 12), 12));
}

void ReloadCardFile(Program& program) {
  if (!store::ReserveRecordTable(program.table)) StopCantLoad(program);
  bool titleShown = false;
  OpenCardFile(program, titleShown);
}

void OpenCardFile(Program& program, bool& titleShown) {
  editor::ShowTitleScreen(program, titleShown);
  editor::DrawStatusPanel(program);
  dosfile::FileStatus status = ReadCardFile(program);
  editor::DrawCardFrames(program);
  if (program.editor.memoVisible) editor::DrawMemoWindow(program);
  program.store.startDirectory = dosfile::CurrentDirectory();
  // Reported only now: the about box of the card frames covers the slot.
  editor::ReportFileStatus(program, status);
}

dosfile::FileStatus ReadCardFile(Program& program) {
  store::LoadResult result =
      store::ReadCardFile(program.table, program.store, store::RealFileOps(), store::LoadBackups::Later);
  if (result.outcome == store::LoadOutcome::TooMany) StopCantLoad(program);
  if (result.outcome == store::LoadOutcome::InUse) StopInUse(program);
  if (result.backupsDue) {
    // The backups need not hold up the first frame of the file: they are
    // made, flushed, once it is on the terminal and before any key is acted
    // on, so no save or file change can come first. A failure shows in the
    // message slot then.
    program.console.DeferUntilKey([&program, name = program.table.cardFileName] {
      editor::ReportFileStatus(program, store::MakeLoadBackups(name));
    });
  }
  ShowFileAndDirectory(program);
  program.table.currentRecord = 1;
  return result.status;
}

bool SaveCardFile(Program& program) {
  if (!editor::ReportFileStatus(program, store::SaveCardFile(program.table, program.store))) return false;
  // The cards are saved; a note file that could not be trimmed is said at
  // the next key wait, after the save's own message.
  if (!program.store.noteTrim.ok())
    program.console.DeferUntilKey(
        [&program, status = program.store.noteTrim] { editor::ReportFileStatus(program, status); });
  return true;
}

bool DeleteBackups(Program& program) { return editor::ReportFileStatus(program, store::DeleteBackups(program.table)); }

bool BackupCardFile(Program& program) { return editor::ReportFileStatus(program, store::BackupCardFile(program.table)); }

bool BackupNoteFile(Program& program) { return editor::ReportFileStatus(program, store::BackupNoteFile(program.table)); }

bool RefuseFileInUse(Program& program, const std::string& cardFileName) {
  if (!store::CardFileInUse(program.store, cardFileName)) return false;
  editor::ReportProblem(program, kInUseMessage);
  return true;
}

bool RefuseUnsavedNotes(Program& program) {
  if (!program.store.mustSave) return false;
  editor::Beep(program);
  int window = windows::kUnsavedNotes;
  kit::MakeWindow(program.kit, 10, 17, 63, 19, 1, program.view.PopupColour(), "", window);
  if (window > 0) kit::PrintInWindow(program.kit, window, "   You have created a note & must SAVE your work");
  program.console.GetKey();
  if (window > 0) kit::RemoveWindow(program.kit, window);
  return true;
}

}  // namespace tessel::shell
