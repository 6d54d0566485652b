// What the file and quit menus keep: the answer of the last quit menu.
#pragma once

namespace tessel::shell {

struct FileMenuState {
  // 1, 2 or 3 when the user may go on; 0 when the quit menu was cancelled
  // or refused, or its save failed.
  int quitResult = 0;
};

}  // namespace tessel::shell
