/*
 * Shows the file menu and carries out the item picked from it. Opening, creating and changing
 * directory all leave the open card file, so they pass through the quit menu first and stop there
 * if it does not let the file go. Once it has, a card file is loaded again whatever the user does
 * next, even after Esc. Messages come after that reload, which would otherwise draw over them.
 */
#include "tessel/shell/file_menu.h"

#include "common/card.h"
#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/print/soft_font.h"
#include "tessel/program.h"
#include "tessel/shell/TSDESIGN.h"
#include "tessel/shell/card_loading.h"
#include "tessel/shell/change_directory.h"
#include "tessel/editor/file_picker.h"
#include "tessel/shell/name_prompt.h"
#include "tessel/shell/quit_menu.h"
#include "tessel/store/card_lock.h"

namespace tessel::shell {
namespace {

// The values follow the order of FileMenuItems, whose entry 0 is the title, so the first choice is
// 1 and SaveAndContinue is 7. Moving a menu line means moving its value here too.
enum Item { Open = 1, New, DefaultFile, Delete, Directory, Font, SaveAndContinue };

void OpenExistingFile(Program& program) {
  if (QuitMenu(program, QuitFrom::FileChange) <= 0) return;
  const std::string picked = editor::FilePicker(program, "*.TSL", editor::PickerMode::Load);
  // An empty pick means nothing was chosen, so it passes as usable and brings up no message.
  const bool usable = picked.empty() || OpenableCardName(picked);
  // A file another tessel has loaded is not opened: this one goes on with
  // the file it had, as the quit menu left it.
  const bool inUse = !picked.empty() && usable && store::CardFileInUse(program.store, picked);
  // With any of the three tests failed the name stays as the quit menu left it, and the reload
  // below brings that file back.
  if (!picked.empty() && usable && !inUse) program.table.cardFileName = picked;
  ReloadCurrentFile(program);
  if (!usable) editor::ReportProblem(program, kUnusableNameMessage);
  if (inUse) editor::ReportProblem(program, kInUseMessage);
}

void NewFile(Program& program) {
  if (QuitMenu(program, QuitFrom::FileChange) <= 0) return;
  const std::string name = NamePrompt(program, NameMode::Open);
  const bool inUse = !name.empty() && store::CardFileInUse(program.store, name);
  // No OpenableCardName test is needed as in OpenExistingFile, because NamePrompt has already
  // built the name from MakeBaseName.
  if (!name.empty() && !inUse) program.table.cardFileName = name;
  ReloadCurrentFile(program);
  if (inUse) editor::ReportProblem(program, kInUseMessage);
}

void NewDirectory(Program& program) {
  const DirectoryChange change = ChangeDirectory(program);
  // Without fileLeft the open file was never given up, so the table and screen still stand and
  // nothing is reloaded.
  if (!change.fileLeft) return;
  ReloadCurrentFile(program);
  // The reload rebuilt the screen over the first report.
  if (change.failed) editor::ShowMessage(program, kBadDirectoryMessage);
  if (change.inUse) editor::ReportProblem(program, kInUseMessage);
}

void SaveFileAndContinue(Program& program) {
  // The backups are renewed only after a good save, and the note backup only after the card
  // backup.
  if (!SaveCardFile(program)) return;
  if (BackupCardFile(program)) BackupNoteFile(program);
}

}  // namespace

const std::vector<std::string>& FileMenuItems() {
  static const std::vector<std::string> items = {
      " File Menu ",          "    Open An Existing File",   "      New File Creation",
      "  Name A Default Data File", "       Delete A File",     "  Change Drive \\ Directory",
      "  Download Font To LaserJet", "   Save File and Continue"};
  return items;
}

int FileMenu(Program& program) {
  kit::MouseRangeX(program.kit, 376, 606);
  // At 8 mouse units to a text row, 8 to 56 covers seven rows, one for each item.
  kit::MouseRangeY(program.kit, 8, 56);
  const int popup = program.view.PopupColour();
  int result = 0, key = 0;
  kit::PickMenu(program.kit, result, key, 1, popup, popup, 46, 0, 7, FileMenuItems());
  // The menu's place is fixed, so a window that cannot be opened would
  // fail again at once: it counts as Esc.
  return result > 0 ? result : 0;
}

void FileMenuChoice(Program& program, int choice, dosfile::FileOps& ops) {
  switch (choice) {
    case Open: OpenExistingFile(program); break;
    case New: NewFile(program); break;
    case DefaultFile: NamePrompt(program, NameMode::DefaultFile); break;
    // Delete is the one item that uses the caller's ops; it does not pass through the quit menu,
    // since the open file is not being left.
    case Delete: editor::FilePicker(program, "*.TSL", editor::PickerMode::Delete, ops); break;
    case Directory: NewDirectory(program); break;
    case Font: print::DownloadFontCommand(program); break;
    case SaveAndContinue: SaveFileAndContinue(program); break;
    default: break;
  }
}

void RunFileMenu(Program& program) { FileMenuChoice(program, FileMenu(program)); }

bool OpenableCardName(const std::string& name) {
  std::string text = name;
  // The name is reduced to its base and built up again; a difference in letter case alone still
  // passes.
  return dosfile::SameNameNoCase(CardFileNameFor(MakeBaseName(text)), name);
}

}  // namespace tessel::shell
