// The printing subsystem's program-wide state: the flags and answers that
// the print jobs share for the whole run.
#pragma once
#include <string>

namespace tessel::print {

struct PrintState {
  // A downloaded soft font may be chosen at the laser set-up.
  bool softFontDownloaded = false;
};

}  // namespace tessel::print
