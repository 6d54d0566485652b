#include "tessel/shell/quit_menu.h"

#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "tessel/shell/card_loading.h"
#include "tessel/shell/name_prompt.h"
#include "tessel/store/card_file.h"

namespace tessel::shell {
namespace {

// Saves the records under `newName`; the old card file, its notes and its
// backups are handled first when the quit item asked. On the way to another
// file only the records are written, unless the note file has changed
// since the load (mustSave: a new note, or a deleted record's note taken
// out and the numbers above it lowered). Then the notes go with the
// records, whose note numbers follow them, and the old file and its notes
// are put back as loaded.
bool SaveAs(Program& program, QuitFrom from, const std::string& newName) {
  // Saving over a file another tessel has loaded would be undone by its
  // next save, or undo it.
  if (RefuseFileInUse(program, newName)) return false;
  store::RecordTable& table = program.table;
  if (from == QuitFrom::MainMenu || program.store.mustSave) {
    if (!editor::ReportFileStatus(program, store::SaveUnderNewName(table, program.store, newName))) return false;
    // From here on the notes are under the new name, so the table is too;
    // if its records cannot be written now, the panel says which file a
    // later save goes to.
    table.cardFileName = newName;
    if (!SaveCardFile(program)) {
      ShowFileAndDirectory(program);
      return false;
    }
    DeleteBackups(program);
    return true;
  }
  const std::string oldName = table.cardFileName;
  table.cardFileName = newName;
  if (!SaveCardFile(program)) {
    table.cardFileName = oldName;
    return false;
  }
  DeleteBackups(program);
  return true;
}

int Choose(Program& program, int item, QuitFrom from) {
  switch (item) {
    case 1:
      if (!SaveCardFile(program)) return 0;
      DeleteBackups(program);
      return 1;
    case 2:
      if (RefuseUnsavedNotes(program)) return 0;
      DeleteBackups(program);
      return 2;
    case 3: {
      const std::string newName = NamePrompt(program, NameMode::SaveAs);
      if (newName.empty() || !SaveAs(program, from, newName)) return 0;
      return 3;
    }
    default: return 0;  // Esc, or the menu could not be opened
  }
}

}  // namespace

const std::vector<std::string>& QuitMenuItems() {
  static const std::vector<std::string> items = {"Select", " Save Current File with Changes",
                                                 "  Do Not Save / Ignore Changes", "  Save File With New File Name"};
  return items;
}

int QuitMenu(Program& program, QuitFrom from) {
  kit::MouseRangeX(program.kit, 336, 598);
  kit::MouseRangeY(program.kit, 24, 40);
  program.files.quitResult = 0;
  const int popup = program.view.PopupColour();
  int item = 0, key = 0;
  kit::PickMenu(program.kit, item, key, 1, popup, popup, 41, 2, 3, QuitMenuItems());
  program.files.quitResult = Choose(program, item, from);
  return program.files.quitResult;
}

}  // namespace tessel::shell
