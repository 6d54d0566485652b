// What a PC keyboard reports for a key with its modifiers: the named keys
// of the cursor block and the function row, and the characters, turned
// into the key codes the programs test (a character 1-255, or minus the
// PC scan code). The key decoder names the key; this says its code.
#pragma once

namespace tessel::console {

enum class NamedKey {
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Tab, Enter, Backspace, Esc,
};

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// Modifiers from the parameter that xterm, VTE, kitty and tmux append to a
// sequence (1 + a bit set: 1 Shift, 2 Alt, 4 Ctrl, 32 Meta as Alt; the lock
// bits and Super are ignored).
Modifiers ModifiersFromParameter(int parameter);

// The code of a named key with modifiers; 0 when the PC has none for it.
int NamedKeyCode(NamedKey key, Modifiers mods);

// The code of Alt held with a printable character (US layout: the shifted
// symbols give their key's code); 0 when the PC has none.
int AltCharacterCode(char ch);

// The code of a character key (a code page 437 byte, or an ASCII control
// code) with modifiers, as from kitty's and xterm's modified-key reports;
// 0 when it gives no key.
int ModifiedCharacterCode(int byte, Modifiers mods);

}  // namespace tessel::console
