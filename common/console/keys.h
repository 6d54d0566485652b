// Key codes: a character key gives its code page 437 code (1-255); an
// extended key gives minus its PC scan code. Its key text is the character,
// or a zero byte followed by the scan code.
#pragma once
#include <string>

namespace tessel::console {

namespace key {
constexpr int Backspace = 8, Tab = 9, Enter = 13, CtrlY = 25, Esc = 27;
constexpr int ShiftTab = -15;
constexpr int Home = -71, Up = -72, PgUp = -73, Left = -75, Right = -77, End = -79;
constexpr int Down = -80, PgDn = -81, Ins = -82, Del = -83;
constexpr int F1 = -59, F2 = -60, F3 = -61, F4 = -62, F5 = -63, F6 = -64, F7 = -65,
              F8 = -66, F9 = -67, F10 = -68, F11 = -133, F12 = -134;
// Shift+F1…F10 are −84…−93, Ctrl+F1…F10 −94…−103.
constexpr int AltF1 = -104, AltF2 = -105, AltF10 = -113, AltF11 = -139, AltF12 = -140;
constexpr int CtrlLeft = -115, CtrlRight = -116, CtrlEnd = -117, CtrlPgDn = -118, CtrlHome = -119;
constexpr int CtrlPgUp = -132;
constexpr int AltEquals = -131, AltMinus = -130;
constexpr int AltIns = -162, AltDel = -163;
constexpr int AltComma = -51;
// Alt+letters (PC scan codes).
constexpr int AltQ = -16, AltW = -17, AltE = -18, AltR = -19, AltT = -20, AltY = -21,
              AltU = -22, AltI = -23, AltO = -24, AltP = -25;
constexpr int AltA = -30, AltS = -31, AltD = -32, AltF = -33, AltG = -34, AltH = -35,
              AltJ = -36, AltK = -37, AltL = -38;
constexpr int AltZ = -44, AltX = -45, AltC = -46, AltV = -47, AltB = -48, AltN = -49, AltM = -50;
// Alt+1 … Alt+9 are −120 … −128, Alt+0 is −129.
constexpr int Alt1 = -120, Alt0 = -129;
}  // namespace key

// The scan code of Alt+letter for 'A'…'Z' (or 'a'…'z'), 0 for others.
int AltLetterScan(char letter);

struct Key {
  int code = 0;       // as above
  std::string text;   // one character, or "\0" + scan code
  // A mouse click (left button) at a 1-based screen cell; code is 0 then.
  bool click = false;
  int row = 0;
  int column = 0;

  static Key Char(unsigned char c) { return Key{c, std::string(1, char(c))}; }
  static Key Extended(int code) {
    std::string t(1, '\0');
    t += char(-code);
    return Key{code, t};
  }
  static Key Code(int code) { return code < 0 ? Extended(code) : Char((unsigned char)code); }
  static Key Click(int row, int column) { return Key{0, std::string(), true, row, column}; }
  bool operator==(const Key&) const = default;
};

}  // namespace tessel::console
