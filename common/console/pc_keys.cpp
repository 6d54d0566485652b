#include "common/console/pc_keys.h"

#include "common/console/keys.h"

namespace tessel::console {
namespace {

struct NamedCodes {
  int plain, shift, ctrl, alt;
};

// Indexed by NamedKey. Shift on the cursor block gives the plain key, as
// on a PC with Num Lock off.
constexpr NamedCodes kNamed[] = {
    {-72, -72, -141, -152},   // Up
    {-80, -80, -145, -160},   // Down
    {-75, -75, -115, -155},   // Left
    {-77, -77, -116, -157},   // Right
    {-71, -71, -119, -151},   // Home
    {-79, -79, -117, -159},   // End
    {-73, -73, -132, -153},   // PgUp
    {-81, -81, -118, -161},   // PgDn
    {-82, -82, -146, -162},   // Ins
    {-83, -83, -147, -163},   // Del
    {-59, -84, -94, -104},    // F1
    {-60, -85, -95, -105},    // F2
    {-61, -86, -96, -106},    // F3
    {-62, -87, -97, -107},    // F4
    {-63, -88, -98, -108},    // F5
    {-64, -89, -99, -109},    // F6
    {-65, -90, -100, -110},   // F7
    {-66, -91, -101, -111},   // F8
    {-67, -92, -102, -112},   // F9
    {-68, -93, -103, -113},   // F10
    {-133, -135, -137, -139}, // F11
    {-134, -136, -138, -140}, // F12
    {9, -15, -148, -165},     // Tab
    {13, 13, 10, -28},        // Enter (Ctrl+Enter is a line feed)
    {8, 8, 127, -14},         // Backspace
    {27, 27, 27, 27},         // Esc
};

// The unshifted key under a shifted US-layout symbol.
char UnshiftedSymbol(char ch) {
  constexpr const char* kShifted = "!@#$%^&*()_+{}:\"~|<>?";
  constexpr const char* kPlain = "1234567890-=[];'`\\,./";
  for (int i = 0; kShifted[i]; ++i)
    if (kShifted[i] == ch) return kPlain[i];
  return ch;
}

int CtrlCharacterCode(int byte) {
  if (byte >= 'a' && byte <= 'z') return byte - 'a' + 1;
  if (byte >= 'A' && byte <= 'Z') return byte - 'A' + 1;
  switch (byte) {
    case '[': return 27;
    case '\\': return 28;
    case ']': return 29;
    case '^': case '6': return 30;
    case '_': case '-': return 31;
    default: return 0;  // Ctrl+Space and Ctrl+2 give NUL: no key
  }
}

}  // namespace

Modifiers ModifiersFromParameter(int parameter) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & (2 | 32)) != 0, (bits & 4) != 0};
}

int NamedKeyCode(NamedKey key, Modifiers mods) {
  const NamedCodes& c = kNamed[int(key)];
  if (mods.alt) return c.alt;
  if (mods.ctrl) return c.ctrl;
  if (mods.shift) return c.shift;
  return c.plain;
}

int AltCharacterCode(char ch) {
  if (int scan = AltLetterScan(ch)) return -scan;
  if (ch == ' ') return ' ';
  switch (UnshiftedSymbol(ch)) {
    case '1': return -120;
    case '2': return -121;
    case '3': return -122;
    case '4': return -123;
    case '5': return -124;
    case '6': return -125;
    case '7': return -126;
    case '8': return -127;
    case '9': return -128;
    case '0': return -129;
    case '-': return -130;
    case '=': return -131;
    case '[': return -26;
    case ']': return -27;
    case ';': return -39;
    case '\'': return -40;
    case '`': return -41;
    case '\\': return -43;
    case ',': return -51;
    case '.': return -52;
    case '/': return -53;
    default: return 0;
  }
}

int ModifiedCharacterCode(int byte, Modifiers mods) {
  switch (byte) {
    case 27: return NamedKeyCode(NamedKey::Esc, mods);
    case 13: return NamedKeyCode(NamedKey::Enter, mods);
    case 9: return NamedKeyCode(NamedKey::Tab, mods);
    case 8: case 127: return NamedKeyCode(NamedKey::Backspace, mods);
    default: break;
  }
  if (byte <= 0 || byte > 255) return 0;
  bool ascii = byte >= 32 && byte < 127;
  if (mods.alt) return ascii ? AltCharacterCode(char(byte)) : 0;
  if (mods.ctrl) return CtrlCharacterCode(byte);
  if (mods.shift && byte >= 'a' && byte <= 'z') return byte - 'a' + 'A';
  return byte;
}

}  // namespace tessel::console
