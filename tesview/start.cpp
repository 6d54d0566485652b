/*
 * Runs the viewer from start to finish. It saves the cursor, takes a file name from the command
 * line or the list, opens the file, and hands control to the key loop. The loop's result then
 * picks the ending, and each way out puts the cursor back.
 */
#include "tesview/view_name.h"
#include "tesview/viewer.h"

namespace tessel::tesview {
namespace {

void RestoreCursor(Viewer& viewer) {
  console::Screen& screen = viewer.console.screen();
  screen.MoveCursor(viewer.startRow, viewer.startColumn);
  screen.ShowCursor(true);
  screen.SetCursorShape(6, 7);
}

}  // namespace

// The old file is closed before the new name is checked, so a false return leaves no file open.
bool OpenFile(Viewer& viewer) {
  CloseViewedFile(viewer.file);
  if (IsBareExtension(viewer.fileName)) {
    console::Beep(viewer.console);
    return false;
  }
  // The file is opened for reading only: a missing name is not created and
  // an empty file is left as it is.
  if (OpenViewedFile(viewer.file, viewer.fileName) != OpenOutcome::kOpened) {
    console::Beep(viewer.console);
    return false;
  }
  // The previous file's position may lie beyond the end of this one.
  viewer.viewRecord = 1;
  return true;
}

void NormalEnd(Viewer& viewer) {
  kit::ClearWindow(viewer.kit, kRecordWindow);
  kit::RemoveWindow(viewer.kit, kRecordWindow);
  RestoreCursor(viewer);
  CloseViewedFile(viewer.file);
}

void KeepWindowEnd(Viewer& viewer) {
  RestoreCursor(viewer);
  CloseViewedFile(viewer.file);
  Region r = RecordWindowRegion(viewer.windowAtCorner);
  viewer.console.EndKeepingRegion(r.top, r.left, r.bottom, r.right);
}

int RunTesview(Viewer& viewer, std::string_view commandLine) {
  console::Screen& screen = viewer.console.screen();
  // The position is read before kit and windows can move the cursor; RestoreCursor depends on it.
  viewer.startRow = screen.cursorRow();
  viewer.startColumn = screen.cursorColumn();
  screen.ShowCursor(false);
  kit::Initialise(viewer.kit, 5);

  if (!commandLine.empty()) {
    viewer.fileName = ViewFileName(commandLine);
  } else {
    viewer.fileName = FileList(viewer, "");
    if (viewer.fileName.empty()) {
      RestoreCursor(viewer);
      return 0;
    }
  }
  if (!OpenFile(viewer)) {
    RestoreCursor(viewer);
    return 0;
  }
  OpenRecordWindow(viewer);
  // A failed open inside the loop also takes the normal ending; closing the file again there does
  // nothing, as its descriptor is already -1.
  if (KeyLoop(viewer) == LoopEnd::kKeepWindow)
    KeepWindowEnd(viewer);
  else
    NormalEnd(viewer);
  return 0;
}

}  // namespace tessel::tesview
