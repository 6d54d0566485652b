// The PCL escape-sequence syntax: which commands a byte string holds.
#include <gtest/gtest.h>

#include "tesprint/pcl_syntax.h"

namespace tessel::tesprint {
namespace {

// Every command and two-character sequence in the bytes, named, with the
// text bytes as themselves and broken sequences as "!name".
std::vector<std::string> Steps(std::string_view bytes) {
  // One parser takes the whole string, since a sequence is spread over many calls of Take and the
  // state between them lives in the parser.
  PclParser parser;
  std::vector<std::string> out;
  for (char ch : bytes) {
    // Where char is signed, a byte above 0x7F would be negative; the cast keeps it in 0 to 255.
    const uint8_t b = static_cast<uint8_t>(ch);
    switch (parser.Take(b)) {
      case PclStep::kConsumed:
        break;
      case PclStep::kText:
        out.push_back(std::string(1, ch));
        break;
      case PclStep::kTwoCharacter:
        out.push_back(std::string("ESC ") + static_cast<char>(parser.byte()));
        break;
      case PclStep::kCommand: {
        const PclCommand& c = parser.command();
        std::string name = c.Name() + (c.relative ? " rel" : "");
        // to_string writes six decimals; cutting two places after the start of the point keeps
        // one, unrounded: 0.5 becomes "0.500000", then "0.5".
        out.push_back(name + "=" + std::to_string(c.value).substr(0, std::to_string(c.value).find('.') + 2));
        // The parser has to be told how many data bytes follow before it takes the next one: after
        // "3W" the bytes a, b and c come back as data and Z as text again.
        if (c.terminator == 'W') parser.ExpectData(static_cast<long>(c.value));
        break;
      }
      case PclStep::kDataByte:
        out.push_back("data");
        break;
      case PclStep::kBroken:
        out.push_back("!" + parser.brokenName());
        break;
    }
  }
  return out;
}

struct SyntaxCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> steps;
};

TEST(PclSyntax, SplitsTheJobsSequences) {
  // "\x1b" "E" is two literals because E is a hex digit and would otherwise be read as part of the
  // escape.
  const SyntaxCase cases[] = {
      {"reset", "\x1b" "E", {"ESC E"}},
      {"symbol set without a group", "\x1b(10U", {"ESC (10U=10.0"}},
      {"numbers in the print format: blanks skipped", "\x1b&l 2 a 1 O",
       {"ESC &l2A=2.0", "ESC &l1O=1.0"}},
      {"pitch", "\x1b(s 12 H", {"ESC (s12H=12.0"}},
      {"combined column and row", "\x1b&a0c0R", {"ESC &a0C=0.0", "ESC &a0R=0.0"}},
      {"a decimal row", "\x1b&a.5R", {"ESC &a.5R=0.5"}},
      {"a relative move keeps its sign", "\x1b&a-120V\x1b&a+3R",
       {"ESC &a-120V rel=-120.0", "ESC &a+3R rel=3.0"}},
      {"margins run together without a second ESC", "\x1b&a1l&a255M",
       {"ESC &a1L=1.0", "ESC &a255M=255.0"}},
      {"vertical position and column in one", "\x1b&a 468 v 1 C",
       {"ESC &a468V=468.0", "ESC &a1C=1.0"}},
      {"text around a sequence", "A\x1b&a3400HB", {"A", "ESC &a3400H=3400.0", "B"}},
      {"data after W is not text", "\x1b)s3WabcZ", {"ESC )s3W=3.0", "data", "data", "data", "Z"}},
      {"the dot-matrix pitch code is a two-character sequence", "\x1b:", {"ESC :"}},
      {"a control byte breaks a sequence and is lost", "\x1b&a12\rX", {"!ESC &a12 CR", "X"}},
      {"ESC inside a sequence starts a new one", "\x1b&a1\x1b" "E", {"!ESC &a1 ESC", "ESC E"}},
      {"huge values are held at five digits", "\x1b&a123456789H", {"ESC &a123456789H=99999.0"}},
  };
  for (const SyntaxCase& c : cases) {
    EXPECT_EQ(Steps(c.bytes), c.steps) << c.what;
  }
}

// Steps shows nothing for a sequence that never ends, as its bytes are merely consumed, so this
// asks the parser itself. The digits leave the sequence open; the capital H ends it.
TEST(PclSyntax, KnowsWhenItWasCutOffInASequence) {
  PclParser parser;
  for (char ch : std::string("\x1b&a12")) parser.Take(static_cast<uint8_t>(ch));
  EXPECT_TRUE(parser.inSequence());
  parser.Take('H');
  EXPECT_FALSE(parser.inSequence());
}

}  // namespace
}  // namespace tessel::tesprint
