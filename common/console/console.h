// The abstract console every program runs on: the screen it draws into,
// the keys it reads, the tones it sounds and the clock it reads. The
// terminal backend shows it on a real terminal; the headless backend runs
// scripted keys for tests.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "common/console/keys.h"
#include "common/console/screen.h"

namespace tessel::console {

struct Date {
  int year = 2000;   // four digits
  int month = 1;     // 1-12
  int day = 1;       // 1-31
  int weekday = 6;   // 0 Sunday … 6 Saturday
};

class Console {
 public:
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Shows the screen and waits for the next key.
  virtual Key GetKey() = 0;
  // True when a key is waiting (never blocks).
  virtual bool KeyReady() = 0;
  // During long work: shows the screen if the last frame went out more
  // than about 30 ms ago. Cheap to call on every step.
  virtual void Refresh() = 0;
  // A tone of the given frequency for a number of clock ticks (1/18.2 s).
  virtual void Tone(int hertz, double ticks) = 0;
  // Today's date and the time of day (for the calendar, Alt+D, listings).
  virtual Date Today() = 0;
  virtual std::chrono::system_clock::time_point Now() = 0;
  // False on a terminal without colour (the monochrome adapter).
  virtual bool HasColour() = 0;
  // Mouse pointer where the terminal reports the mouse.
  virtual bool HasMouse() { return false; }
  virtual void ShowMouse(bool /*visible*/) {}
  // Hands the terminal to an interactive command (the command shell): the
  // terminal goes back to its normal screen and mode while it runs, and
  // the screen is sent whole afterwards. Returns the command's status.
  virtual int RunInteractive(const std::string& command) = 0;
  // Ends the display leaving rows top…bottom, columns left…right of the
  // screen written into the normal screen at the cursor, with colours.
  virtual void EndKeepingRegion(int top, int left, int bottom, int right) = 0;

  // Work that may wait until the screen is on the terminal but must be
  // done before the next key is handed back (the backups a load makes):
  // GetKey runs it once the frame is out, then shows what it drew. Work
  // still waiting from before is done first.
  void DeferUntilKey(std::function<void()> work) {
    RunDeferred();
    deferred_ = std::move(work);
  }
  bool HasDeferred() const { return static_cast<bool>(deferred_); }
  // Runs the deferred work now; false when there was none.
  bool RunDeferred() {
    if (!deferred_) return false;
    std::function<void()> work = std::move(deferred_);
    deferred_ = nullptr;
    work();
    return true;
  }

 private:
  Screen screen_;
  std::function<void()> deferred_;
};

// The error tone: 950 Hz for one clock tick.
inline void Beep(Console& console) { console.Tone(950, 1.0); }
// The paging click: 90 Hz for a quarter tick.
inline void Click(Console& console) { console.Tone(90, 0.25); }

}  // namespace tessel::console
