#include "tessel/notes/note_window.h"

#include "kit/kit.h"
#include "tessel/program.h"

namespace tessel::notes {

void OpenNoteWindow(Program& program, std::string_view title) {
  int number = kNoteWindow;
  kit::MakeWindow(program.kit, 2, 2, 78, 24, 1, 0x1F, title, number);
}

}  // namespace tessel::notes
