/*
 * Shows the Note Menu and turns the answer into one action on the note. The result travels back
 * through the reference parameters: `key` tells the editor whether to end, and an import's outcome
 * comes back in `import`. Printing and import work on the caller's lines in memory, so a print
 * shows what has been typed but not yet written.
 */
#include "tessel/notes/note_menu.h"

#include "common/console/keys.h"
#include "kit/kit.h"
#include "tessel/print/note_printing.h"
#include "tessel/program.h"
#include "tessel/window_numbers.h"

namespace tessel::notes {
namespace {

constexpr console::Attribute kMenuColour = 0x1F;
// The exit-key bit of F5, and what the menu hands back for it.
constexpr int kF5Bit = kit::menukey::F1 << 4;
constexpr int kF5Report = 0x3F00;
// The printer status window that the ready-printer prompt leaves open.

enum Choice { kReturn = 1, kAbandon, kLaser, kDotMatrix, kImport };

}  // namespace

const std::vector<std::string>& NoteMenuItems() {
  static const std::vector<std::string> items = {
      "Note Menu",
      "  Return to Records <F5>",
      " Return / Abandon Changes",
      "  Laser Print This Note ",
      "  Dot Matrix Print Note ",
      " Import Small .TXT File ",
  };
  return items;
}

void NoteMenu(Program& program, int& key, bool& abandonChanges, NoteLines& noteLines, ImportResult& import,
              dosfile::FileOps& ops) {
  kit::MouseRangeX(program.kit, 16, 184);
  kit::MouseRangeY(program.kit, 16, 40);
  int choice = 0;
  int menuKey = kF5Bit;
  kit::PickMenu(program.kit, choice, menuKey, 1, kMenuColour, kMenuColour, 2, 2, 5, NoteMenuItems());
  // F5 leaves no item chosen and is turned into the first item here; other ways out without a
  // choice leave `key` at 0.
  if (choice == 0 && menuKey == kF5Report) choice = kReturn;
  key = 0;
  switch (choice) {
    case kReturn: key = console::key::Esc; break;
    case kAbandon:
      abandonChanges = true;
      key = console::key::Esc;
      break;
    case kLaser:
    case kDotMatrix: print::PrintNoteFromMenu(program, choice == kLaser, StoredLines(noteLines)); break;
    case kImport: import = ImportTextFile(program, noteLines, ops); break;
    default: break;
  }
  kit::RemoveWindow(program.kit, windows::kPrintStatus);
}

}  // namespace tessel::notes
