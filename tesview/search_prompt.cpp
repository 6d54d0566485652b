/*
 * Asks for a search text and moves the viewer to the next record that holds it. The prompt leaves
 * the text folded to upper case in the viewer, as the search compares it with upper-cased records.
 */
#include "tesview/record_search.h"
#include "tesview/viewer.h"

namespace tessel::tesview {

void SearchPrompt(Viewer& viewer) {
  kit::Kit& kit = viewer.kit;
  std::string field = viewer.searchText;
  field.resize(20, ' ');
  int number = kSearchWindow;
  kit::MakeWindow(kit, 12, 17, 65, 19, 1, 0x3F, "", number);
  kit::PrintInWindow(kit, kSearchWindow, "Enter text to search for: ");
  int position = 1, exitCode = kit::fieldexit::Continue;
  while (exitCode == kit::fieldexit::Continue)
    kit::FieldEditor(kit, kSearchWindow, field, 1, 0x0181, kit::exitkey::Esc, "", position,
                     exitCode);
  kit::HideWindowCursor(kit, kSearchWindow);
  kit::RemoveWindow(kit, kSearchWindow);
  // Esc keeps what was typed, as Enter does.
  FoldToUpper(field);
  // For an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // field is erased.
  field.erase(field.find_last_not_of(' ') + 1);
  viewer.searchText = field;
}

void Search(Viewer& viewer) {
  int64_t found =
      SearchRecords(viewer.file, viewer.viewRecord, viewer.searchText, viewer.searchScratch);
  // A result of 0 means no match, and the current record stays.
  if (found > 0) viewer.viewRecord = found;
}

}  // namespace tessel::tesview
