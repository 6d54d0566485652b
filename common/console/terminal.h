// The terminal backend: shows the Screen on a real terminal (raw mode, the
// alternate screen, 16-colour SGR, code page 437 glyphs as UTF-8) and reads
// keys through the key decoder. Only the cells that changed since the last
// frame are sent. The terminal is restored when the console is destroyed,
// at exit, and on fatal or terminating signals.
#pragma once
#include <memory>
#include <string>

#include "common/console/console.h"

namespace tessel::console {

struct TerminalOptions {
  bool mouse = true;               // report left clicks (SGR mouse mode)
  bool synchronizedUpdate = true;  // wrap frames of several rows in CSI ?2026 h/l
  bool backgroundErase = true;     // send blanks as erases where TERM's terminal fills them in colour
  int inputFd = 0;                 // the terminal to read keys from …
  int outputFd = 1;                // … and to draw on
  // While the program waits for a key, a terminating signal (SIGTERM,
  // SIGHUP, SIGINT …) is thrown from GetKey as TerminatingSignal, so the
  // program can end in order (its files tidied) before it dies of it.
  // Elsewhere, and without this, the signal restores the terminal and
  // ends the process at once.
  bool orderlySignals = false;
};

class TerminalConsole : public Console {
 public:
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  Key GetKey() override;
  bool KeyReady() override;
  void Refresh() override;
  void Tone(int hertz, double ticks) override;
  Date Today() override;
  std::chrono::system_clock::time_point Now() override;
  bool HasColour() override;
  bool HasMouse() override;
  void ShowMouse(bool visible) override;
  int RunInteractive(const std::string& command) override;
  void EndKeepingRegion(int top, int left, int bottom, int right) override;

  // Sends the changed cells now (GetKey does this itself).
  void Flush();
  // Puts the terminal back as it was; the console shows nothing after this.
  void Restore();

  struct State;

 private:
  friend std::unique_ptr<TerminalConsole> OpenTerminal(const TerminalOptions&);
  explicit TerminalConsole(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Takes over the terminal (stdin and stdout unless the options name other
// descriptors). Returns null when either is not a terminal or a terminal
// console is already open.
std::unique_ptr<TerminalConsole> OpenTerminal(const TerminalOptions& options = {});

}  // namespace tessel::console
