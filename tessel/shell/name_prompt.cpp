/*
 * Asks for the base name of a card file in a single prompt line. For opening and saving as, it
 * only hands back the finished file name and leaves the work to the caller; for the default file
 * it stores the setting itself and returns nothing.
 */
#include "tessel/shell/name_prompt.h"

#include "common/card.h"
#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "tessel/shell/card_loading.h"
#include "tessel/store/default_setting.h"
#include "tessel/window_numbers.h"

namespace tessel::shell {
namespace {

constexpr int kNameOptions = 0x0181;
constexpr std::size_t kNameWidth = 8;

bool AllBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

const char* NamePromptText(NameMode mode) {
  switch (mode) {
    // All three texts are 32 characters long, padded in front, so a new wording should keep that
    // length.
    case NameMode::DefaultFile: return " Name of new default data file: ";
    case NameMode::SaveAs: return "  Name to save current file as: ";
    case NameMode::Open: break;
  }
  return " Name of new data file to open: ";
}

std::string NamePrompt(Program& program, NameMode mode) {
  std::string field(kNameWidth, ' ');
  const int exitCode =
      kit::AskInPromptLine(program.kit, windows::kNamePrompt,
                           {10, 59, program.view.PopupColour(), ".TSL Extension Not Needed", NamePromptText(mode)},
                           field, {kNameOptions});

  std::string result;
  // Enter on a blank field is treated like Esc.
  if (exitCode == kit::fieldexit::Enter && !AllBlank(field)) {
    std::string base = MakeBaseName(field);
    if (mode == NameMode::DefaultFile) {
      // The default in memory changes only once the setting has been written, so the two stay in
      // step when the write fails.
      if (editor::ReportFileStatus(program, store::WriteDefaultSetting(base))) program.store.defaultBaseName = base;
    } else {
      result = CardFileNameFor(base);
    }
  }
  program.screen().MoveCursor(1, 1);
  program.screen().ShowCursor(false);
  return result;
}

}  // namespace tessel::shell
