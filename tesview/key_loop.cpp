/*
 * Redraws the current record, waits for one key and acts on it, until a key or a failed open ends
 * the loop. The cases mostly just change the viewer's state; the redraw at the top of the next
 * pass makes the change visible.
 */
#include "tesview/viewer.h"

namespace tessel::tesview {

LoopEnd KeyLoop(Viewer& viewer) {
  namespace key = console::key;
  for (;;) {
    ShowRecord(viewer);
    console::Key pressed = viewer.console.GetKey();
    switch (pressed.code) {
      case key::Esc:
        return LoopEnd::kNormal;
      case key::F7:
        return LoopEnd::kKeepWindow;
      case key::F3:
      case key::Left:
        SearchPrompt(viewer);
        Search(viewer);
        break;
      case key::Right:
        // The old window goes before the flag flips, and the new one stays empty until ShowRecord
        // fills it on the next pass.
        kit::RemoveWindow(viewer.kit, kRecordWindow);
        viewer.windowAtCorner = !viewer.windowAtCorner;
        OpenRecordWindow(viewer);
        break;
      case key::Home:
        viewer.viewRecord = 1;
        break;
      case key::End:
        viewer.viewRecord = viewer.file.recordCount;
        break;
      case key::PgDn:
        if (viewer.viewRecord >= viewer.file.recordCount)
          console::Beep(viewer.console);
        else
          ++viewer.viewRecord;
        break;
      case key::PgUp:
        if (viewer.viewRecord <= 1)
          console::Beep(viewer.console);
        else
          --viewer.viewRecord;
        break;
      case key::F8:
        viewer.fileName = FileList(viewer, viewer.fileName);
        // OpenFile closes the previous file first, so after a failure there is no record left to
        // return to.
        if (!OpenFile(viewer)) return LoopEnd::kNoFile;
        break;
      default:
        break;
    }
  }
}

}  // namespace tessel::tesview
