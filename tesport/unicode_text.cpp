#include "tesport/unicode_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/cp437.h"
#include "common/text_fold.h"
#include "tesport/transliteration.h"

namespace tessel::tesport {
namespace {

// Windows-1252 0x80-0x9F; the five unassigned bytes keep their C1 value.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t Cp1252(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t(b); }

char32_t Latin9(unsigned char b) {
  switch (b) {
    case 0xA4: return 0x20AC;
    case 0xA6: return 0x0160;
    case 0xA8: return 0x0161;
    case 0xB4: return 0x017D;
    case 0xB8: return 0x017E;
    case 0xBC: return 0x0152;
    case 0xBD: return 0x0153;
    case 0xBE: return 0x0178;
    default: return b;
  }
}

// Length of the well-formed UTF-8 sequence at `pos`, 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t Utf8Length(std::string_view s, std::size_t pos) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b = at(pos);
  if (b < 0x80) return 1;
  std::size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (n == 0 || pos + n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((at(pos + i) & 0xC0) != 0x80) return 0;
  unsigned char c = at(pos + 1);
  if (b == 0xE0 && c < 0xA0) return 0;
  if (b == 0xED && c >= 0xA0) return 0;
  if (b == 0xF0 && c < 0x90) return 0;
  if (b == 0xF4 && c >= 0x90) return 0;
  return n;
}

template <typename Map>
std::string SingleByteToUtf8(std::string_view bytes, Map map) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) cp437::AppendUtf8(out, map(static_cast<unsigned char>(c)));
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// Close letters for the Latin letters that code page 437 lacks, from
// U+00C0 and from U+0100 on.
constexpr std::string_view kLatin1Letters =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// Other characters with a close form, sorted by code point.
// The modifier letters are what transliteration gives for the soft sign,
// the hamza and the ayin (Наталья → Natalʹâ, علي → ʿly).
constexpr std::array<std::pair<char32_t, std::string_view>, 47> kCloseForms = {{
    {0x00A6, "|"},   {0x00A9, "(c)"}, {0x00AD, "-"},   {0x00AE, "(R)"}, {0x00B3, "3"},   {0x00B4, "'"},
    {0x00B8, ","},   {0x00B9, "1"},   {0x00BE, "3/4"}, {0x0192, "\x9F"}, {0x01CD, "A"},  {0x01CE, "a"},
    {0x0218, "S"},   {0x0219, "s"},   {0x021A, "T"},   {0x021B, "t"},   {0x02B9, "'"},   {0x02BA, "\""},
    {0x02BB, "'"},   {0x02BC, "'"},   {0x02BE, "'"},   {0x02BF, "'"},   {0x02C6, "^"},   {0x02C8, "'"},
    {0x02DC, "~"},
    {0x2010, "-"},   {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},
    {0x2018, "'"},   {0x2019, "'"},   {0x201A, "'"},   {0x201B, "'"},   {0x201C, "\""},  {0x201D, "\""},
    {0x201E, "\""},  {0x201F, "\""},  {0x2022, "\xF9"}, {0x2026, "..."}, {0x2032, "'"},  {0x2033, "\""},
    {0x2039, "<"},   {0x203A, ">"},   {0x20AC, "EUR"}, {0x2122, "TM"},
}};

// The close form of a code point, empty when there is none.
std::string_view CloseForm(char32_t cp) {
  if (cp >= 0xC0 && cp < 0x100) return kLatin1Letters.substr(cp - 0xC0, 1);
  if (cp >= 0x100 && cp < 0x180) return kLatinExtendedA.substr(cp - 0x100, 1);
  auto it = std::lower_bound(kCloseForms.begin(), kCloseForms.end(), cp,
                             [](const auto& entry, char32_t value) { return entry.first < value; });
  if (it != kCloseForms.end() && it->first == cp) return it->second;
  if (cp == 0x00A0 || cp == 0x2002 || cp == 0x2003 || cp == 0x2009 || cp == 0x202F) return " ";
  return {};
}

bool IsCombiningMark(char32_t cp) { return cp >= 0x0300 && cp <= 0x036F; }

// A character the code page has no printable form of.
bool Lacks(char32_t cp) { return cp >= 128 && cp437::FromUnicode(cp) < 128; }

// A character the transform of its word changes: one the code page lacks,
// or a letter of another script that it has (Greek α, π).
bool Foreign(char32_t cp) { return cp >= 128 && (Lacks(cp) || transliteration::IsOtherScript(cp)); }

// Characters that make up a word for the transform: letters, digits,
// marks and signs of any script, not blanks or ASCII punctuation.
bool IsWordChar(char32_t cp) {
  if (cp < 128) return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
  return !transliteration::IsBlank(cp);
}

// One character as ToCardText places it when no transform reads it.
void PlaceChar(std::string& out, char32_t cp, std::string_view utf8, ImportTally& tally) {
  if (cp == '\n') {
    out += '\n';
  } else if (cp == '\t') {
    out += ' ';
  } else if (cp >= 32 && cp < 127) {
    out += char(cp);
  } else if (int b = cp >= 128 ? cp437::FromUnicode(cp) : -1; b >= 128) {
    out += char(b);
  } else if (IsCombiningMark(cp)) {
    ++tally.charsReplaced;  // the letter before it stands for both
  } else {
    std::string_view close = CloseForm(cp);
    if (close.empty() && tally.transliterate && !utf8.empty() && transliteration::Available()) {
      // Latin-ASCII's plain form, where all of it is in the code page.
      std::string ascii = transliteration::ToAscii(utf8);
      bool plain = !ascii.empty() && ascii != utf8;
      for (char c : ascii) plain = plain && c >= 32 && c < 127;
      out += plain ? std::string_view(ascii) : std::string_view("?");
    } else {
      out += close.empty() ? std::string_view("?") : close;
    }
    ++tally.charsReplaced;
  }
}

// The Latin text of a transliterated word: letters the code page has stay,
// the others as PlaceChar has them (not counted again: the word was).
void PlaceLatin(std::string& out, std::string_view latin) {
  ImportTally uncounted;
  for (std::size_t pos = 0; pos < latin.size();) {
    std::size_t start = pos;
    char32_t cp = NextCodePoint(latin, pos);
    PlaceChar(out, cp, latin.substr(start, pos - start), uncounted);
  }
}

// A CR (with the LF after it) placed as the one line break "\n"; false
// for any other character.
bool PlacedLineBreak(char32_t cp, std::string_view text, std::size_t& pos, std::string& out) {
  if (cp != '\r') return false;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  out += '\n';
  return true;
}

// Places a text as it is, character by character, printable ASCII a run
// at a time. With `stopAtLacking` it stops at the first character the code
// page lacks and returns false, `out` and `tally` then part-way.
bool PlaceAsIs(std::string_view text, std::string& out, ImportTally& tally, bool stopAtLacking) {
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = pos;
    while (end < text.size() && text[end] >= 32 && text[end] < 127) ++end;
    out.append(text.substr(pos, end - pos));
    pos = end;
    if (pos == text.size()) break;
    std::size_t start = pos;
    char32_t cp = NextCodePoint(text, pos);
    if (PlacedLineBreak(cp, text, pos, out)) continue;
    if (stopAtLacking && Lacks(cp)) return false;
    PlaceChar(out, cp, text.substr(start, pos - start), tally);
  }
  return true;
}

}  // namespace

char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  std::size_t n = Utf8Length(s, pos);
  auto at = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(s[i])); };
  char32_t cp;
  switch (n) {
    case 1: cp = at(pos); break;
    case 2: cp = ((at(pos) & 0x1F) << 6) | (at(pos + 1) & 0x3F); break;
    case 3: cp = ((at(pos) & 0x0F) << 12) | ((at(pos + 1) & 0x3F) << 6) | (at(pos + 2) & 0x3F); break;
    case 4:
      cp = ((at(pos) & 0x07) << 18) | ((at(pos + 1) & 0x3F) << 12) | ((at(pos + 2) & 0x3F) << 6) |
           (at(pos + 3) & 0x3F);
      break;
    default: cp = Cp1252(static_cast<unsigned char>(s[pos])); n = 1; break;
  }
  pos += n;
  return cp;
}

std::size_t UnfinishedLetter(std::string_view text) {
  for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: the lead is further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

bool IsNormalUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    // Eight ASCII bytes at a time.
    uint64_t eight;
    if (pos + 8 <= bytes.size() && (std::memcpy(&eight, bytes.data() + pos, 8), (eight & 0x8080808080808080u) == 0)) {
      pos += 8;
      continue;
    }
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    std::size_t n = Utf8Length(bytes, pos);
    if (n == 0) return false;
    pos += n;
  }
  return true;
}

std::string NormalizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t n = Utf8Length(bytes, pos);
    if (n > 0) {
      out.append(bytes.substr(pos, n));
      pos += n;
    } else {
      cp437::AppendUtf8(out, Cp1252(static_cast<unsigned char>(bytes[pos++])));
    }
  }
  return out;
}

std::string CharsetToUtf8(std::string_view bytes, std::string_view charset) {
  std::string name = Lower(charset);
  if (name == "iso-8859-1" || name == "latin1" || name == "iso8859-1" || name == "latin-1")
    return SingleByteToUtf8(bytes, [](unsigned char b) { return char32_t(b); });
  if (name == "iso-8859-15" || name == "latin9" || name == "iso8859-15")
    return SingleByteToUtf8(bytes, Latin9);
  if (name == "windows-1252" || name == "cp1252")
    return SingleByteToUtf8(bytes, Cp1252);
  return NormalizeUtf8(bytes);
}

std::string ToCardText(std::string_view utf8, ImportTally& tally) {
  std::string out;
  out.reserve(utf8.size());
  const int replaced = tally.charsReplaced;
  // Most texts hold no letter the code page lacks: they are placed in one
  // pass, which stops at the first such letter when there is a transform
  // to read it into Latin.
  if (PlaceAsIs(utf8, out, tally, tally.transliterate)) return out;
  out.clear();
  tally.charsReplaced = replaced;
  if (!transliteration::Available()) {
    PlaceAsIs(utf8, out, tally, false);
    return out;
  }
  const std::string composed = transliteration::Composed(NormalizeUtf8(utf8));
  const std::string_view text = composed;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t start = pos;
    char32_t cp = NextCodePoint(text, pos);
    if (PlacedLineBreak(cp, text, pos, out)) continue;
    if (IsWordChar(cp)) {
      // The whole word goes through the transform when any of it needs to:
      // scripts are read by syllables and words, not letter by letter.
      int lacking = Lacks(cp) ? 1 : 0, other = Foreign(cp) ? 1 : 0;
      std::size_t end = pos;
      for (std::size_t next = end; next < text.size(); end = next) {
        char32_t c = NextCodePoint(text, next);
        if (!IsWordChar(c)) break;
        lacking += Lacks(c) ? 1 : 0;
        other += Foreign(c) ? 1 : 0;
      }
      std::string_view word = text.substr(start, end - start);
      pos = end;
      if (lacking > 0) {
        PlaceLatin(out, transliteration::ToLatin(word));
        tally.charsReplaced += other;
      } else {
        for (std::size_t p = 0; p < word.size();) {
          std::size_t s0 = p;
          char32_t c = NextCodePoint(word, p);
          PlaceChar(out, c, word.substr(s0, p - s0), tally);
        }
      }
      continue;
    }
    PlaceChar(out, cp, text.substr(start, pos - start), tally);
  }
  return out;
}

std::string CardTextToUtf8(std::string_view bytes) { return cp437::ToUtf8(bytes); }

std::string BytesToRaw(std::string_view bytes) {
  std::string out;
  cp437::AppendGlyphsUtf8(out, bytes, char32_t(0x2400));
  return out;
}

std::string RawToBytes(std::string_view utf8, ImportTally& tally) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t start = pos;
    char32_t cp = NextCodePoint(utf8, pos);
    int b = cp == 0x2400 ? 0 : cp >= 32 ? cp437::FromUnicode(cp) : -1;
    if (b >= 0) {
      out += char(b);
    } else {
      out += ToCardText(utf8.substr(start, pos - start), tally);
    }
  }
  return out;
}

}  // namespace tessel::tesport
