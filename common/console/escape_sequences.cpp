#include "common/console/escape_sequences.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "common/console/pc_keys.h"
#include "common/cp437.h"

namespace tessel::console {
namespace {

// No key sequence is longer: an unfinished one this long is noise.
constexpr std::size_t kMaxSequence = 64;
constexpr int kMaxFields = 8;

// The numeric fields of a sequence: "1;5" gives {1, 5}. A field may carry
// sub-fields after ':' (kitty: "97:65;5:1"); the first is the value, and
// the second of the modifier field is kitty's event type.
struct Fields {
  char prefix = 0;  // '<', '=', '>' or '?' before the numbers
  int count = 0;
  std::array<int, kMaxFields> value{};
  int eventType = 1;  // kitty: 1 press, 2 repeat, 3 release
  bool tooMany = false;

  int At(int i, int fallback) const { return i < count ? value[i] : fallback; }
};

Fields ParseFields(std::string_view text) {
  Fields f;
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '<' || text[0] == '=' || text[0] == '>' || text[0] == '?'))
    f.prefix = text[i++];
  if (i == text.size()) return f;
  int field = 0, sub = 0, number = 0;
  bool digits = false;
  auto commit = [&] {
    if (sub == 0) f.value[field] = number;
    else if (field == 1 && sub == 1 && digits) f.eventType = number;
    number = 0;
    digits = false;
  };
  f.count = 1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == ';') {
      commit();
      if (++field >= kMaxFields) {
        f.tooMany = true;
        return f;
      }
      f.count = field + 1;
      sub = 0;
    } else if (c == ':') {
      commit();
      ++sub;
    } else if (c >= '0' && c <= '9') {
      if (number < 10'000'000) number = number * 10 + (c - '0');
      digits = true;
    }
  }
  commit();
  return f;
}

// Where a sequence ends: the index of its final byte, or why it has none.
struct SequenceEnd {
  enum { Found, Incomplete, Broken } state;
  std::size_t index;  // the final byte, or where the broken byte stands
};

// CSI: parameter bytes 0x30-0x3F, intermediates 0x20-0x2F, then a final
// byte 0x40-0x7E. rxvt ends its Shift forms with '$' (ESC [ 2 $), which
// is taken as a final byte here: no key sequence uses '$' otherwise.
SequenceEnd FindCsiEnd(std::string_view bytes, std::size_t from) {
  for (std::size_t j = from; j < bytes.size(); ++j) {
    uint8_t b = uint8_t(bytes[j]);
    if (b == '$' || (b >= 0x40 && b <= 0x7E)) return {SequenceEnd::Found, j};
    if (b >= 0x20 && b <= 0x3F) continue;
    return {SequenceEnd::Broken, j};
  }
  return {SequenceEnd::Incomplete, bytes.size()};
}

Modifiers WithAlt(Modifiers mods, bool alt) {
  mods.alt = mods.alt || alt;
  return mods;
}

int NamedCode(NamedKey key, int modifierParameter, bool altPrefix) {
  return NamedKeyCode(key, WithAlt(ModifiersFromParameter(modifierParameter), altPrefix));
}

// A character reported with its modifiers (kitty's CSI code;mods u and
// xterm's CSI 27;mods;code ~), given as a Unicode code point.
DecodeResult CharacterKey(int codePoint, Modifiers mods, std::size_t count) {
  int byte = codePoint < 128 ? codePoint : cp437::FromUnicode(char32_t(codePoint));
  if (byte < 0) {
    DecodeResult r = DiscardBytes(count);
    r.refused = !mods.alt && !mods.ctrl;
    return r;
  }
  return KeyOf(ModifiedCharacterCode(byte, mods), count);
}

// The numbered keys of the VT220 form ESC [ n ~ (xterm, VTE, tmux, PuTTY,
// rxvt, the Linux console, kitty). Returns false for other numbers.
bool TildeKey(int number, NamedKey& key, bool& shifted) {
  shifted = false;
  switch (number) {
    case 1: case 7: key = NamedKey::Home; return true;   // 7: rxvt
    case 2: key = NamedKey::Ins; return true;
    case 3: key = NamedKey::Del; return true;
    case 4: case 8: key = NamedKey::End; return true;    // 8: rxvt
    case 5: key = NamedKey::PgUp; return true;
    case 6: key = NamedKey::PgDn; return true;
    case 11: case 12: case 13: case 14: case 15:         // rxvt, PuTTY, kitty's F3
      key = NamedKey(int(NamedKey::F1) + number - 11); return true;
    case 17: case 18: case 19: case 20: case 21:
      key = NamedKey(int(NamedKey::F6) + number - 17); return true;
    case 23: key = NamedKey::F11; return true;
    case 24: key = NamedKey::F12; return true;
    default: break;
  }
  // rxvt and the Linux console send Shift+F3 … Shift+F10 as F13 … F20.
  constexpr int kShiftedF[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 8; ++i)
    if (kShiftedF[i] == number) {
      key = NamedKey(int(NamedKey::F3) + i);
      shifted = true;
      return true;
    }
  return false;
}

// ESC [ n ~ with xterm's modifier field, or rxvt's ESC [ n ^ (Ctrl),
// ESC [ n $ (Shift) and ESC [ n @ (Ctrl+Shift).
DecodeResult NumberedKey(const Fields& f, char final, bool altPrefix, std::size_t count) {
  int number = f.At(0, 0);
  // xterm's modifyOtherKeys: ESC [ 27 ; mods ; code ~
  if (final == '~' && number == 27 && f.count >= 3)
    return CharacterKey(f.value[2], WithAlt(ModifiersFromParameter(f.value[1]), altPrefix), count);
  NamedKey key = NamedKey::Esc;
  bool shifted = false;
  if (!TildeKey(number, key, shifted)) return DiscardBytes(count);
  Modifiers mods = WithAlt(ModifiersFromParameter(f.At(1, 1)), altPrefix);
  mods.shift = mods.shift || shifted || final == '$' || final == '@';
  mods.ctrl = mods.ctrl || final == '^' || final == '@';
  return KeyOf(NamedKeyCode(key, mods), count);
}

// kitty's keys beyond Unicode text: the keypad (private-use code points).
bool KittyFunctionalKey(int code, int& character, NamedKey& key) {
  character = 0;
  if (code >= 57399 && code <= 57408) { character = '0' + (code - 57399); return true; }
  constexpr char kKeypad[] = "./*-+\r=,";  // 57409 … 57416
  if (code >= 57409 && code <= 57416) { character = kKeypad[code - 57409]; return true; }
  constexpr NamedKey kBlock[] = {NamedKey::Left, NamedKey::Right, NamedKey::Up, NamedKey::Down,
                                 NamedKey::PgUp, NamedKey::PgDn, NamedKey::Home, NamedKey::End,
                                 NamedKey::Ins,  NamedKey::Del};  // 57417 … 57426
  if (code >= 57417 && code <= 57426) { key = kBlock[code - 57417]; return true; }
  return false;
}

// kitty's keyboard protocol: ESC [ code ; mods u.
DecodeResult KittyKey(const Fields& f, bool altPrefix, std::size_t count) {
  if (f.eventType == 3) return DiscardBytes(count);  // a release
  int code = f.At(0, 0);
  Modifiers mods = WithAlt(ModifiersFromParameter(f.At(1, 1)), altPrefix);
  int character;
  NamedKey key = NamedKey::Esc;
  if (KittyFunctionalKey(code, character, key))
    return character ? CharacterKey(character, mods, count) : KeyOf(NamedKeyCode(key, mods), count);
  if (code >= 0xE000 && code <= 0xF8FF) return DiscardBytes(count);  // modifier keys, media keys
  return CharacterKey(code, mods, count);
}

// SGR mouse: ESC [ < button ; column ; row M (press) or m (release).
// Only a press of the left button is a click; the rest is dropped.
DecodeResult SgrMouse(const Fields& f, char final, std::size_t count) {
  constexpr int kModifierBits = 4 | 8 | 16;
  if (final != 'M' || f.count < 3 || (f.value[0] & ~kModifierBits) != 0) return DiscardBytes(count);
  if (f.value[1] < 1 || f.value[2] < 1) return DiscardBytes(count);
  DecodeResult r = KeyOf(0, count);
  r.kind = DecodeResult::KeyReady;
  r.key = Key::Click(f.value[2], f.value[1]);
  return r;
}

// The old X10 mouse report ESC [ M b x y (terminals without SGR mode).
DecodeResult X10Mouse(std::string_view bytes, std::size_t finalIndex, bool inputEnded) {
  std::size_t count = finalIndex + 4;
  if (bytes.size() < count) return inputEnded ? DiscardBytes(bytes.size()) : NeedMoreBytes();
  int button = uint8_t(bytes[finalIndex + 1]) - 32;
  int column = uint8_t(bytes[finalIndex + 2]) - 32;
  int row = uint8_t(bytes[finalIndex + 3]) - 32;
  if ((button & ~(4 | 8 | 16)) != 0 || column < 1 || row < 1) return DiscardBytes(count);
  DecodeResult r = DiscardBytes(count);
  r.kind = DecodeResult::KeyReady;
  r.key = Key::Click(row, column);
  return r;
}

// Cursor keys and Home/End (A B C D H F) and F1-F4 (P Q R S) with xterm's
// modifier field: ESC [ 1 ; mods X (xterm, VTE, tmux, kitty).
DecodeResult LetterKey(const Fields& f, char final, bool altPrefix, std::size_t count) {
  NamedKey key = NamedKey::Esc;
  switch (final) {
    case 'A': key = NamedKey::Up; break;
    case 'B': key = NamedKey::Down; break;
    case 'C': key = NamedKey::Right; break;
    case 'D': key = NamedKey::Left; break;
    case 'H': key = NamedKey::Home; break;
    case 'F': key = NamedKey::End; break;
    case 'P': key = NamedKey::F1; break;
    case 'Q': key = NamedKey::F2; break;
    // ESC [ 1 ; 3 R is Alt+F3, never a cursor report: the program does not
    // ask for one. Other row numbers are reports from elsewhere.
    case 'R': key = NamedKey::F3; break;
    case 'S': key = NamedKey::F4; break;
    default: return DiscardBytes(count);
  }
  if (f.At(0, 1) > 1 || f.count > 2) return DiscardBytes(count);
  return KeyOf(NamedCode(key, f.At(1, 1), altPrefix), count);
}

// rxvt's Shift+arrows: ESC [ a … ESC [ d.
DecodeResult RxvtShiftArrow(char final, bool altPrefix, std::size_t count) {
  constexpr NamedKey kArrows[] = {NamedKey::Up, NamedKey::Down, NamedKey::Right, NamedKey::Left};
  return KeyOf(NamedKeyCode(kArrows[final - 'a'], {.shift = true, .alt = altPrefix}), count);
}

}  // namespace

DecodeResult DecodeCsi(std::string_view bytes, bool inputEnded, bool altPrefix) {
  if (bytes.size() == 2) {
    // ESC [ alone: Alt+[ on terminals that send Alt as a prefix.
    if (!inputEnded) return NeedMoreBytes();
    return altPrefix ? DiscardBytes(2) : KeyOf(AltCharacterCode('['), 2);
  }
  // The Linux console's F1-F5: ESC [ [ A … ESC [ [ E.
  if (bytes[2] == '[') {
    if (bytes.size() == 3) return inputEnded ? DiscardBytes(3) : NeedMoreBytes();
    char c = bytes[3];
    if (c < 'A' || c > 'E') return DiscardBytes(4);
    NamedKey key = NamedKey(int(NamedKey::F1) + (c - 'A'));
    return KeyOf(NamedKeyCode(key, {.alt = altPrefix}), 4);
  }
  SequenceEnd end = FindCsiEnd(bytes, 2);
  if (end.state == SequenceEnd::Incomplete)
    return inputEnded || bytes.size() >= kMaxSequence ? DiscardBytes(bytes.size()) : NeedMoreBytes();
  if (end.state == SequenceEnd::Broken) return DiscardBytes(end.index);
  std::size_t count = end.index + 1;
  char final = bytes[end.index];
  if (final == 'M' && end.index == 2) return X10Mouse(bytes, end.index, inputEnded);
  // Intermediate bytes belong to no key sequence.
  std::string_view text = bytes.substr(2, end.index - 2);
  for (char c : text)
    if (uint8_t(c) < 0x30) return DiscardBytes(count);
  Fields f = ParseFields(text);
  if (f.tooMany) return DiscardBytes(count);
  if (f.prefix == '<' && (final == 'M' || final == 'm')) return SgrMouse(f, final, count);
  if (f.prefix != 0) return DiscardBytes(count);  // replies to queries never sent
  switch (final) {
    case '~': case '^': case '$': case '@': return NumberedKey(f, final, altPrefix, count);
    case 'u': return KittyKey(f, altPrefix, count);
    // Shift+Tab (xterm, VTE, tmux, rxvt, PuTTY, kitty).
    case 'Z': return KeyOf(key::ShiftTab, count);
    case 'a': case 'b': case 'c': case 'd': return RxvtShiftArrow(final, altPrefix, count);
    default: return LetterKey(f, final, altPrefix, count);
  }
}

DecodeResult DecodeSs3(std::string_view bytes, bool inputEnded, bool altPrefix) {
  if (bytes.size() == 2) {
    // ESC O alone: Alt+Shift+O.
    if (!inputEnded) return NeedMoreBytes();
    return altPrefix ? DiscardBytes(2) : KeyOf(AltCharacterCode('O'), 2);
  }
  // Older xterm and konsole put a modifier digit inside: ESC O 5 P.
  std::size_t j = 2;
  int modifier = 1;
  while (j < bytes.size() && (std::isdigit(uint8_t(bytes[j])) || bytes[j] == ';')) {
    modifier = bytes[j] == ';' ? 0 : std::min(modifier * 10, 1000) + (bytes[j] - '0');
    ++j;
  }
  if (j == bytes.size()) return inputEnded || j >= kMaxSequence ? DiscardBytes(j) : NeedMoreBytes();
  uint8_t final = uint8_t(bytes[j]);
  std::size_t count = j + 1;
  if (final < 0x40 || final > 0x7E) return DiscardBytes(j);
  if (j == 2) modifier = 1;
  switch (final) {
    // F1-F4 (xterm, VTE, tmux, kitty, PuTTY in its xterm mode).
    case 'P': return KeyOf(NamedCode(NamedKey::F1, modifier, altPrefix), count);
    case 'Q': return KeyOf(NamedCode(NamedKey::F2, modifier, altPrefix), count);
    case 'R': return KeyOf(NamedCode(NamedKey::F3, modifier, altPrefix), count);
    case 'S': return KeyOf(NamedCode(NamedKey::F4, modifier, altPrefix), count);
    // The cursor block in application mode.
    case 'A': return KeyOf(NamedCode(NamedKey::Up, modifier, altPrefix), count);
    case 'B': return KeyOf(NamedCode(NamedKey::Down, modifier, altPrefix), count);
    case 'C': return KeyOf(NamedCode(NamedKey::Right, modifier, altPrefix), count);
    case 'D': return KeyOf(NamedCode(NamedKey::Left, modifier, altPrefix), count);
    case 'H': return KeyOf(NamedCode(NamedKey::Home, modifier, altPrefix), count);
    case 'F': return KeyOf(NamedCode(NamedKey::End, modifier, altPrefix), count);
    // rxvt's Ctrl+arrows: ESC O a … ESC O d.
    case 'a': return KeyOf(NamedKeyCode(NamedKey::Up, {.alt = altPrefix, .ctrl = true}), count);
    case 'b': return KeyOf(NamedKeyCode(NamedKey::Down, {.alt = altPrefix, .ctrl = true}), count);
    case 'c': return KeyOf(NamedKeyCode(NamedKey::Right, {.alt = altPrefix, .ctrl = true}), count);
    case 'd': return KeyOf(NamedKeyCode(NamedKey::Left, {.alt = altPrefix, .ctrl = true}), count);
    // The keypad in application mode (Linux console, PuTTY, rxvt).
    case 'M': return KeyOf(key::Enter, count);
    case 'X': return KeyOf('=', count);
    default: break;
  }
  if (final >= 'j' && final <= 'y') {
    constexpr char kKeypad[] = "*+,-./0123456789";  // j … y
    return KeyOf(kKeypad[final - 'j'], count);
  }
  return DiscardBytes(count);
}

}  // namespace tessel::console
