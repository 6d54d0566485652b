#include "common/cp437.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace tessel::cp437 {
namespace {

constexpr char32_t kGlyphs[256] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// Code points above 127 sorted for lookup, with a few look-alikes that
// keyboards produce (Greek beta and mu).
struct Reverse {
  std::array<std::pair<char32_t, uint8_t>, 140> entries{};
  std::size_t count = 0;
  Reverse() {
    for (int b = 128; b < 256; ++b) entries[count++] = {kGlyphs[b], uint8_t(b)};
    entries[count++] = {U'β', 225};
    entries[count++] = {U'μ', 230};
    std::sort(entries.begin(), entries.begin() + count);
  }
};

const Reverse& ReverseTable() {
  static const Reverse table;
  return table;
}

}  // namespace

char32_t ToUnicode(uint8_t byte) { return kGlyphs[byte]; }

int FromUnicode(char32_t cp) {
  if (cp < 128) return int(cp);
  const Reverse& r = ReverseTable();
  auto end = r.entries.begin() + r.count;
  auto it = std::lower_bound(r.entries.begin(), end, std::pair<char32_t, uint8_t>{cp, 0});
  if (it != end && it->first == cp) return it->second;
  // The control-code glyphs come back as their bytes.
  for (int b = 1; b < 32; ++b)
    if (kGlyphs[b] == cp) return b;
  if (cp == U'⌂') return 127;
  return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

namespace {

// The UTF-8 form of every byte's glyph, made once.
struct Utf8Glyphs {
  char bytes[256][4]{};
  uint8_t length[256]{};
  Utf8Glyphs() {
    for (int b = 0; b < 256; ++b) {
      std::string utf8;
      AppendUtf8(utf8, kGlyphs[b]);
      length[b] = uint8_t(utf8.size());
      std::copy(utf8.begin(), utf8.end(), bytes[b]);
    }
  }
};

const Utf8Glyphs& Utf8Table() {
  static const Utf8Glyphs table;
  return table;
}

}  // namespace

void AppendGlyphsUtf8(std::string& out, std::string_view bytes, char32_t nulGlyph) {
  // Printable ASCII is its own glyph: eight bytes at a time while all of
  // them are (no byte of 0x80 or more, none below 0x20, no 0x7F; a test
  // that errs only after a byte that is not, and then the bytes go one by
  // one). A text that is all such bytes (most are) is appended as it is,
  // without room made for wider glyphs.
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  std::size_t plain = 0;
  while (plain + 8 <= bytes.size()) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + plain, 8);
    const uint64_t del = w ^ (0x7F * kOnes);
    if ((w | ((w - 0x20 * kOnes) & ~w) | ((del - kOnes) & ~del)) & kHigh) break;
    plain += 8;
  }
  while (plain < bytes.size() && static_cast<unsigned char>(bytes[plain]) >= 0x20 &&
         static_cast<unsigned char>(bytes[plain]) < 0x7F)
    ++plain;
  if (plain == bytes.size()) {
    out.append(bytes);
    return;
  }
  const Utf8Glyphs& table = Utf8Table();
  const std::size_t start = out.size();
  out.resize(start + plain + 4 * (bytes.size() - plain));  // no glyph takes more than 4 bytes
  char* at = std::copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(plain), out.data() + start);
  char nul[4];
  std::size_t nulLength = 0;
  if (nulGlyph != kGlyphs[0]) {
    std::string utf8;
    AppendUtf8(utf8, nulGlyph);
    nulLength = utf8.size();
    std::copy(utf8.begin(), utf8.end(), nul);
  }
  for (unsigned char b : bytes.substr(plain)) {
    if (b >= 0x20 && b < 0x7F) {
      *at++ = char(b);
      continue;
    }
    if (b == 0 && nulLength > 0) {
      at = std::copy(nul, nul + nulLength, at);
      continue;
    }
    const char* from = table.bytes[b];
    at[0] = from[0];
    at[1] = from[1];
    at[2] = from[2];
    at[3] = from[3];
    at += table.length[b];
  }
  out.resize(std::size_t(at - out.data()));
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  AppendGlyphsUtf8(out, bytes);
  return out;
}

std::string FromUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    char32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out += '?'; ++i; continue; }
    if (extra > 0 && i + extra >= s.size()) {
      out += '?';
      break;
    }
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += extra + 1;
    // In literals, ASCII control codes (CR, LF, NUL…) are meant as bytes.
    int b = cp < 32 ? int(cp) : FromUnicode(cp);
    out += b < 0 ? '?' : char(b);
  }
  return out;
}

}  // namespace tessel::cp437
