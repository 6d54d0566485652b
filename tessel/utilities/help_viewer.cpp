#include "tessel/utilities/help_viewer.h"

#include <algorithm>
#include <chrono>

#include "common/console/keys.h"
#include "common/file_names.h"
#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "tessel/recordops/search.h"
#include "tessel/utilities/help_file.h"

namespace tessel::utilities {
namespace {

namespace k = console::key;

constexpr console::Attribute kHelpColour = 0x17;  // light grey on blue

struct Viewer {
  Program& program;
  HelpFile& file;
  int top = 1;
  std::string searchText;
};

// The lines from the top down. Each line's bytes go on the screen as
// their glyphs: a "~" or a CR in the help text never breaks the line or
// scrolls the window.
void ShowLines(Viewer& viewer) {
  kit::Kit& kit = viewer.program.kit;
  const kit::Window& window = kit.windows[kHelpWindow];
  viewer.top = ShownTop(viewer.top, viewer.file.lines());
  const int last = std::min(viewer.top + kHelpPageLines - 1, viewer.file.lines());
  if (last < viewer.top) return;
  const bool read = viewer.file.ReadPage(viewer.top, last - viewer.top + 1);
  const std::string blank(kHelpLineWidth, ' ');
  for (int row = 0; row <= last - viewer.top; ++row) {
    kit::SetWindowCursor(kit, kHelpWindow, 0, row);
    const std::string_view text = read ? viewer.file.PageLine(row) : std::string_view(blank);
    viewer.program.screen().Put(window.top + 1 + row, window.left + 1, text, window.attribute);
  }
}

// Keys typed during the first moments of a search wait for what follows
// it; a search that goes on longer shows "    Searching      " on the
// terminal and reads keys: Esc stops it, others are passed over.
constexpr std::chrono::milliseconds kSearchKeysAfter{100};

void Search(Viewer& viewer) {
  Program& program = viewer.program;
  recordops::PromptSearchText(program, viewer.searchText);
  if (viewer.searchText.empty()) return;
  editor::ShowMessage(program, "    Searching      ");
  const auto since = std::chrono::steady_clock::now();
  const auto keepGoing = [&program, since] {
    if (std::chrono::steady_clock::now() - since < kSearchKeysAfter) return true;
    program.console.Refresh();
    while (program.console.KeyReady())
      if (program.console.GetKey().code == k::Esc) return false;
    return true;
  };
  const int match = viewer.file.FindLine(viewer.top + 1, viewer.searchText, keepGoing);
  // A search stopped by Esc found nothing.
  if (match <= 0) {
    editor::ShowMessage(program, "  No Match Found   ");
    return;
  }
  viewer.top = match;
  editor::ShowMessage(program, "Match Shown, Line 1");
}

}  // namespace

std::string FindHelpFile(const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    const std::string name = dosfile::FindFileNoCase(directory, kHelpFileName);
    if (!name.empty()) return directory.empty() ? name : directory + "/" + name;
  }
  return {};
}

void HelpViewer(Program& program, dosfile::FileOps& ops) {
  const std::string path = FindHelpFile(program.help.helpDirectories);
  if (path.empty()) {
    editor::ShowMessage(program, "No Tessel.Hlp File ");
    return;
  }
  HelpFile file(ops);
  if (!editor::ReportFileStatus(program, file.Open(path))) return;
  int window = kHelpWindow;
  kit::MakeWindow(program.kit, 19, 4, 76, 22, 1, kHelpColour, "", window);
  if (window != kHelpWindow) return;
  kit::SetWrap(program.kit, kHelpWindow, 1);

  Viewer viewer{program, file, 1, {}};
  bool redraw = true;
  for (bool done = false; !done;) {
    if (redraw) ShowLines(viewer);
    redraw = true;
    const int key = program.console.GetKey().code;
    switch (key) {
      case k::Home:
      case k::End:
      case k::Up:
      case k::Down:
      case k::PgUp:
      case k::PgDn:
        viewer.top = PagedTop(key, viewer.top, file.lines());
        break;
      case k::Esc:
      case k::F1:
        done = true;
        break;
      case k::F3:
        Search(viewer);
        break;
      default:
        redraw = false;
        break;
    }
  }
  kit::RemoveWindow(program.kit, kHelpWindow);
}

}  // namespace tessel::utilities
