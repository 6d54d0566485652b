// The manager's program-wide state: one struct per subsystem, gathered
// with the console. Every procedure takes the Program (or the one piece it
// needs) by reference; a test builds a fresh one on a headless console.
#pragma once
#include <string>
#include <vector>

#include "common/console/console.h"
#include "kit/kit.h"
#include "tessel/editor/call_outs.h"
#include "tessel/editor/editor_state.h"
#include "tessel/editor/view_state.h"
#include "tessel/notes/note_state.h"
#include "tessel/print/print_state.h"
#include "tessel/recordops/search_state.h"
#include "tessel/shell/file_menu_state.h"
#include "tessel/shell/shell_state.h"
#include "tessel/store/record_table.h"
#include "tessel/utilities/help_state.h"

namespace tessel {

struct Program {
  // Fills callOuts with the subsystems above the editors.
  explicit Program(console::Console& console);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  console::Screen& screen() { return console.screen(); }

  console::Console& console;
  // The window kit: numbered pop-up windows, menus, the field editor.
  kit::Kit kit;

  // Card-file store: the record table and mustSave, defaultBaseName,
  // startDirectory.
  store::RecordTable table;
  store::StoreState store;
  // Record view: caption and arrow toggles, popupAttribute, cursorBottomLine.
  editor::ViewState view;
  // Editors: the copy buffers, the line editor's mode and cursor, memoVisible.
  editor::EditorState editor;
  // Program shell: command line, main menu placement, carousel.
  shell::ShellState shell;
  // File and quit menus: the last quit menu's answer.
  shell::FileMenuState files;
  // Record search: the held search text.
  recordops::SearchState search;
  // Notes: the note being edited and the whole-note clipboard.
  notes::NoteState notes;
  // Printing: the job flags and answers, the printer device.
  print::PrintState print;
  // Utilities: where the help file is looked for.
  utilities::HelpState help;
  // How the editors reach the subsystems above them.
  editor::CallOuts callOuts;
};

// Ends the program from deep inside (the "Can't load" stop, the quit menu,
// F10): caught by the shell's run loop, which returns `status`. `farewell`
// holds lines the program leaves on the terminal after it is restored.
struct ProgramEnd {
  int status = 0;
  std::vector<std::string> farewell;
  // The terminating signal that ended the program, or 0: once the
  // terminal is restored the process dies of it, as its sender expects.
  int signal = 0;
};

}  // namespace tessel
