#include "common/console/key_decoder.h"

#include <cstdint>

#include "common/console/escape_sequences.h"
#include "common/console/pc_keys.h"
#include "common/cp437.h"

namespace tessel::console {
namespace {

constexpr uint8_t kEsc = 0x1B;

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// One UTF-8 character: its length and code point, or a Discard/NeedMore.
struct Utf8Char {
  DecodeResult::Kind kind;
  std::size_t length;
  char32_t codePoint;
};

Utf8Char ReadUtf8(std::string_view bytes, bool inputEnded) {
  uint8_t lead = uint8_t(bytes[0]);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0) return {DecodeResult::Discard, 1, 0};
  char32_t cp = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size())
      return {inputEnded ? DecodeResult::Discard : DecodeResult::NeedMore, i, 0};
    uint8_t b = uint8_t(bytes[i]);
    if (!IsContinuation(b)) return {DecodeResult::Discard, i, 0};
    cp = (cp << 6) | (b & 0x3F);
  }
  bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  bool invalid = cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
  if (overlong || invalid) return {DecodeResult::Discard, length, 0};
  return {DecodeResult::KeyReady, length, cp};
}

// Typed text beyond ASCII: its code page 437 character, or refused.
DecodeResult DecodeUtf8(std::string_view bytes, bool inputEnded) {
  Utf8Char ch = ReadUtf8(bytes, inputEnded);
  if (ch.kind == DecodeResult::NeedMore) return NeedMoreBytes();
  if (ch.kind == DecodeResult::Discard) return DiscardBytes(ch.length);
  int byte = cp437::FromUnicode(ch.codePoint);
  if (byte <= 0) {
    DecodeResult refused = DiscardBytes(ch.length);
    refused.refused = byte < 0;
    return refused;
  }
  return KeyOf(byte, ch.length);
}

// A single ASCII byte. Backspace arrives as DEL (127) from most terminals
// and as BS (8) from some (PuTTY's option, the Linux console's setting).
DecodeResult DecodeAscii(uint8_t b) {
  if (b == 0) return DiscardBytes(1);  // Ctrl+Space, Ctrl+2
  if (b == 127) return KeyOf(key::Backspace, 1);
  return KeyOf(b, 1);
}

// ESC ESC: rxvt and PuTTY send Alt with a cursor or function key as ESC
// before its sequence. Otherwise the first ESC is the Esc key by itself.
DecodeResult DecodeDoubleEscape(std::string_view bytes, bool inputEnded) {
  if (bytes.size() < 3 && !inputEnded) return NeedMoreBytes();
  if (bytes.size() >= 3 && (bytes[2] == '[' || bytes[2] == 'O')) {
    std::string_view rest = bytes.substr(1);
    DecodeResult r = bytes[2] == '[' ? DecodeCsi(rest, inputEnded, true)
                                     : DecodeSs3(rest, inputEnded, true);
    if (r.kind != DecodeResult::NeedMore) r.consumed += 1;
    return r;
  }
  return KeyOf(key::Esc, 1);
}

// ESC followed by a character: Alt held with that key (xterm with
// metaSendsEscape, VTE, tmux, rxvt, PuTTY, the Linux console).
DecodeResult DecodeAltPrefix(std::string_view bytes, bool inputEnded) {
  uint8_t b = uint8_t(bytes[1]);
  switch (b) {
    case '[': return DecodeCsi(bytes, inputEnded, false);
    case 'O': return DecodeSs3(bytes, inputEnded, false);
    case kEsc: return DecodeDoubleEscape(bytes, inputEnded);
    // The Linux console sends ESC Tab for Shift+Tab.
    case '\t': return KeyOf(key::ShiftTab, 2);
    case '\r': return KeyOf(NamedKeyCode(NamedKey::Enter, {.alt = true}), 2);
    case 8: case 127: return KeyOf(NamedKeyCode(NamedKey::Backspace, {.alt = true}), 2);
    default: break;
  }
  if (b >= 0x20 && b < 0x7F) return KeyOf(AltCharacterCode(char(b)), 2);
  if (b >= 0x80) {
    // Alt with a character beyond ASCII: no PC key; drop it whole.
    Utf8Char ch = ReadUtf8(bytes.substr(1), inputEnded);
    if (ch.kind == DecodeResult::NeedMore) return NeedMoreBytes();
    return DiscardBytes(1 + ch.length);
  }
  return DiscardBytes(2);  // Ctrl+Alt+letter: no PC key
}

DecodeResult DecodeEscape(std::string_view bytes, bool inputEnded) {
  if (bytes.size() == 1) return inputEnded ? KeyOf(key::Esc, 1) : NeedMoreBytes();
  return DecodeAltPrefix(bytes, inputEnded);
}

}  // namespace

DecodeResult NeedMoreBytes() { return DecodeResult{}; }

DecodeResult DiscardBytes(std::size_t count) {
  DecodeResult r;
  r.kind = DecodeResult::Discard;
  r.consumed = count;
  return r;
}

DecodeResult KeyOf(int code, std::size_t count) {
  if (code == 0) return DiscardBytes(count);
  DecodeResult r;
  r.kind = DecodeResult::KeyReady;
  r.consumed = count;
  r.key = Key::Code(code);
  return r;
}

DecodeResult DecodeKey(std::string_view bytes, bool inputEnded) {
  if (bytes.empty()) return NeedMoreBytes();
  uint8_t first = uint8_t(bytes[0]);
  if (first == kEsc) return DecodeEscape(bytes, inputEnded);
  if (first >= 0x80) return DecodeUtf8(bytes, inputEnded);
  return DecodeAscii(first);
}

}  // namespace tessel::console
