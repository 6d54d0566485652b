#include "common/console/terminal_modes.h"

#include <string_view>

namespace tessel::console {

std::string SetUpBytes(const TerminalModes& modes) {
  std::string s;
  s += "\x1b[?1049h";  // alternate screen (the shell's screen comes back at the end)
  s += "\x1b[?7l";     // autowrap off: the last column never wraps or scrolls
  s += "\x1b[?25l";    // cursor hidden until a frame places it
  s += "\x1b[?1l";     // cursor keys in normal mode (ESC [ A)
  s += "\x1b>";        // keypad in numeric mode
  s += "\x1b[?1036h";  // xterm: Alt sends ESC before the key, not an 8-bit character
  if (modes.mouse) {
    s += "\x1b[?1000h";  // report button presses
    s += "\x1b[?1006h";  // … in the SGR form ESC [ < b ; x ; y M
  }
  return s;
}

std::string RestoreBytes(const TerminalModes& modes) {
  std::string s;
  s += "\x1b[?2026l";  // end a frame that an interruption cut short
  if (modes.mouse) {
    s += "\x1b[?1006l";  // mouse reports off
    s += "\x1b[?1000l";
  }
  s += "\x1b[?1036l";  // xterm's Alt back to its default
  s += "\x1b[0m";      // colours reset
  s += "\x1b[0 q";     // the terminal's own cursor shape
  s += "\x1b[?25h";    // cursor shown
  s += "\x1b[?7h";     // autowrap on
  s += "\x1b[?1049l";  // back to the normal screen
  return s;
}

std::string SmallTerminalBytes(int rows, int columns) {
  std::string_view text = "Please make the window at least 80 x 25";
  if (columns < int(text.size())) text = "80 x 25 needed";
  if (columns < int(text.size())) text = "80x25";
  int row = rows > 1 ? (rows + 1) / 2 : 1;
  int column = columns > int(text.size()) ? (columns - int(text.size())) / 2 + 1 : 1;
  std::string s = "\x1b[0m\x1b[2J\x1b[?25l\x1b[" + std::to_string(row) + ";" +
                  std::to_string(column) + "H";
  s += text;
  return s;
}

}  // namespace tessel::console
