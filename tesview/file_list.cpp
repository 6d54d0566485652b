#include <algorithm>
#include <vector>

#include "common/file_names.h"
#include "tesview/record_search.h"
#include "tesview/viewer.h"

namespace tessel::tesview {
namespace {

// The system's directory listing names files in upper case, so the list
// is in the byte order of the upper-case names (as the manager's picker);
// names that differ only in case keep a fixed order between them.
bool ListsBefore(const std::string& a, const std::string& b) {
  std::string upperA = a, upperB = b;
  FoldToUpper(upperA);
  FoldToUpper(upperB);
  return upperA != upperB ? upperA < upperB : a < b;
}

}  // namespace

std::string FileList(Viewer& viewer, const std::string& currentName) {
  std::vector<std::string> names = dosfile::ListMatching("*.TSL");
  if (names.empty()) {
    console::Beep(viewer.console);
    return currentName;
  }
  std::sort(names.begin(), names.end(), ListsBefore);
  int count = int(names.size());
  names.emplace_back();  // the entry that keeps the current file

  kit::Kit& kit = viewer.kit;
  kit::MouseRangeX(kit, 32, 144);
  kit::MouseRangeY(kit, 40, 160);
  int number = kFileListWindow;
  kit::MakeWindow(kit, 4, 5, 19, 22, 1, 0x1F, "LOAD", number);
  kit::SetWindowAttribute(kit, kFileListWindow, 0x17);
  int scroll = 0, item = 1, status = kit::liststatus::GoingOn;
  while (status == kit::liststatus::GoingOn)
    kit::PickList(kit, kFileListWindow, scroll, 0x17, count + 1, names, item, status);
  kit::HideMouse(kit);
  kit::RemoveWindow(kit, kFileListWindow);

  // The highlighted entry is taken whether the list ended with Enter or Esc.
  if (item < 1 || item > count) return currentName;
  return names[size_t(item - 1)];
}

}  // namespace tessel::tesview
