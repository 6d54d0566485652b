// The kit probe: a small program on the real terminal for the terminal
// tests. It draws a framed window, shows every key it reads on row 25 as
// "KEY <code> <key text bytes in hex>" (a click as "CLICK <row> <column>"),
// and counts the keys on row 24. F2 opens a pick menu, F3 a field editor,
// F8 runs a command in the shell, F7 ends keeping the window in the
// normal screen, F10 ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/console/terminal.h"
#include "common/cp437.h"
#include "kit/kit.h"

namespace {

using namespace tessel;
using console::Key;
using console::Screen;

constexpr console::Attribute kBackground = 0x31;
constexpr console::Attribute kWindow = 0x1F;

std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, out.empty() ? "%02x" : " %02x", b);
    out += buf;
  }
  return out;
}

void ShowLine(Screen& screen, int row, const std::string& text) {
  screen.Put(row, 1, std::string(80, ' '), kBackground);
  screen.Put(row, 1, text, kBackground);
}

void ShowKey(Screen& screen, const Key& key, int count) {
  if (key.click)
    ShowLine(screen, 25, "CLICK " + std::to_string(key.row) + " " + std::to_string(key.column));
  else
    ShowLine(screen, 25, "KEY " + std::to_string(key.code) + " " + Hex(key.text));
  ShowLine(screen, 24, "COUNT " + std::to_string(count));
}

void DrawProbe(kit::Kit& kit, int& window) {
  Screen& screen = kit.console.screen();
  screen.Clear(kBackground);
  window = 1;
  kit::MakeWindow(kit, 10, 3, 70, 9, 2, kWindow, "Kit Probe", window);
  kit::PrintInWindow(kit, window, "F2 menu  F3 field  F8 shell  F7 keep  F10 end~");
  kit::PrintInWindow(kit, window, "Box: "_cp + "┌─┬─┐ │ ╔═╗ ░▒▓█"_cp);
  // A strip of the sixteen foreground colours on black.
  for (int c = 0; c < 16; ++c) screen.PutChar(12, 10 + c, "0123456789ABCDEF"[c], uint8_t(c));
  screen.Put(13, 10, "blink", 0x8E);
  screen.Put(14, 10, std::string("Esc byte:") + char(27) + char(7) + char(0), 0x07);
}

void RunMenu(kit::Kit& kit) {
  std::vector<std::string> items = {"Menu", "First", "Second", "Quit"};
  int result = 0, key = 0;
  kit::PickMenu(kit, result, key, 1, 0x70, 0x1F, 30, 14, 3, items);
  ShowLine(kit.console.screen(), 23, "MENU " + std::to_string(result) + " " + std::to_string(key));
  if (result == 3) {
    kit.console.GetKey();  // shows the menu's result before ending
    std::exit(0);
  }
}

void RunField(kit::Kit& kit, int window) {
  kit::SetWindowCursor(kit, window, 2, 3);
  std::string field(20, ' ');
  int position = 1, exitCode = 0;
  kit::FieldEditor(kit, window, field, 1, kit::field::ShowText | kit::field::InsDel, kit::exitkey::Esc,
                   "", position, exitCode);
  std::size_t end = field.find_last_not_of(' ');
  field.resize(end == std::string::npos ? 0 : end + 1);
  kit.console.screen().ShowCursor(false);
  ShowLine(kit.console.screen(), 23, "FIELD " + std::to_string(exitCode) + " [" + field + "]");
}

}  // namespace

int main() {
  auto terminal = console::OpenTerminal();
  if (!terminal) {
    std::fprintf(stderr, "kit_probe: needs a terminal on stdin and stdout\n");
    return 2;
  }
  kit::Kit kit(*terminal);
  kit::Initialise(kit, 5);
  int window = 0;
  DrawProbe(kit, window);
  terminal->screen().ShowCursor(false);
  ShowLine(terminal->screen(), 23, "READY");
  int count = 0;
  for (;;) {
    Key key = terminal->GetKey();
    ShowKey(terminal->screen(), key, ++count);
    if (key.code == console::key::F10) break;
    if (key.code == console::key::F2) RunMenu(kit);
    if (key.code == console::key::F3) RunField(kit, window);
    if (key.code == console::key::F8) {
      int status = terminal->RunInteractive("echo SHELL RAN; sleep 1");
      ShowLine(terminal->screen(), 23, "SHELL " + std::to_string(status));
    }
    if (key.code == console::key::F7) {
      terminal->EndKeepingRegion(3, 10, 9, 70);
      return 0;
    }
    if (key.code == console::key::F9) console::Beep(*terminal);
  }
  return 0;
}
