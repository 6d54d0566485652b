/*
 * Edits the search text in a prompt line and, as a separate step, moves viewRecord to the next
 * record holding it.
 */
#include "tesview/record_search.h"
#include "tesview/viewer.h"

namespace tessel::tesview {

void SearchPrompt(Viewer& viewer) {
  kit::Kit& kit = viewer.kit;
  std::string field = viewer.searchText;
  field.resize(20, ' ');
  kit::AskInPromptLine(kit, kSearchWindow, {12, 65, 0x3F, "", "Enter text to search for: "}, field, {0x0181});
  kit.console.screen().ShowCursor(false);
  // Esc keeps what was typed, as Enter does.
  FoldToUpper(field);
  // In an all-blank field npos + 1 wraps to 0, so everything is erased.
  field.erase(field.find_last_not_of(' ') + 1);
  viewer.searchText = field;
}

void Search(Viewer& viewer) {
  int64_t found =
      SearchRecords(viewer.file, viewer.viewRecord, viewer.searchText, viewer.searchScratch);
  // On 0, no match, the current record stays.
  if (found > 0) viewer.viewRecord = found;
}

}  // namespace tessel::tesview
