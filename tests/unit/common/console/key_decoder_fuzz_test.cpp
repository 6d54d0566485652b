// Random input never crashes the decoder, always makes progress, and never
// yields a key the programs do not know.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "common/console/key_decoder.h"

namespace tessel::console {
namespace {

// Every extended code a PC keyboard gives for the keys the decoder knows.
std::set<int> KnownExtendedCodes() {
  std::set<int> codes = {-14, -15, -26, -27, -28, -39, -40, -41, -43, -51, -52, -53,
                         -71, -72, -73, -75, -77, -79, -80, -81, -82, -83,
                         -141, -145, -146, -147, -148, -151, -152, -153, -155, -157,
                         -159, -160, -161, -162, -163, -165};
  auto range = [&](int from, int to) {
    for (int c = from; c >= to; --c) codes.insert(c);
  };
  range(-16, -25);    // Alt+Q … Alt+P
  range(-30, -38);    // Alt+A … Alt+L
  range(-44, -50);    // Alt+Z … Alt+M
  range(-59, -68);    // F1 … F10
  range(-84, -113);   // Shift, Ctrl, Alt with F1 … F10
  range(-115, -119);  // Ctrl+Left, Right, End, PgDn, Home
  range(-120, -132);  // Alt+1 … Alt+0, Alt+-, Alt+=, Ctrl+PgUp
  range(-133, -140);  // F11, F12 and their Shift, Ctrl, Alt forms
  return codes;
}

// Bytes weighted towards what sequences are made of, so that the random
// input reaches deep into the sequence forms.
std::string RandomInput(std::mt19937& rng, std::size_t length) {
  static const std::string pieces[] = {"\x1b", "[", "O", ";", ":", "<", "?", "~", "u", "^", "$",
                                       "M", "m", "1", "2", "3", "5", "27", "\xc3", "\xe2", "\x94"};
  std::uniform_int_distribution<int> pick(0, 2);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::string s;
  while (s.size() < length) {
    if (pick(rng) == 0) s += char(anyByte(rng));
    else s += pieces[piece(rng)];
  }
  return s;
}

void CheckStream(std::string_view bytes, const std::set<int>& known, std::mt19937& rng) {
  // The bytes arrive in random chunks, as reads from a terminal do.
  std::uniform_int_distribution<std::size_t> chunk(1, 8);
  std::string pending;
  std::size_t fed = 0;
  while (fed < bytes.size() || !pending.empty()) {
    if (fed < bytes.size()) {
      std::size_t n = std::min(chunk(rng), bytes.size() - fed);
      pending.append(bytes.substr(fed, n));
      fed += n;
    }
    bool ended = fed == bytes.size();
    while (!pending.empty()) {
      DecodeResult r = DecodeKey(pending, ended);
      if (r.kind == DecodeResult::NeedMore) {
        ASSERT_FALSE(ended) << "asked for more after the input ended";
        break;
      }
      ASSERT_GE(r.consumed, 1u);
      ASSERT_LE(r.consumed, pending.size());
      if (r.kind == DecodeResult::KeyReady) {
        const Key& k = r.key;
        if (k.click) {
          ASSERT_GE(k.row, 1);
          ASSERT_GE(k.column, 1);
        } else if (k.code > 0) {
          ASSERT_LE(k.code, 255);
          ASSERT_EQ(k.text, std::string(1, char(k.code)));
        } else {
          ASSERT_TRUE(known.count(k.code)) << "unknown code " << k.code;
          ASSERT_EQ(k.text, std::string(1, '\0') + char(-k.code));
        }
      }
      pending.erase(0, r.consumed);
    }
  }
}

TEST(KeyDecoderFuzz, RandomBytesGiveOnlyKnownKeys) {
  const std::set<int> known = KnownExtendedCodes();
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 rng(seed);
    std::string input = RandomInput(rng, 200);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    CheckStream(input, known, rng);
    if (HasFatalFailure()) return;
  }
}

TEST(KeyDecoderFuzz, EveryShortSequenceEndsDecoded) {
  // All two-byte tails after ESC [ and ESC O, decoded as final input.
  const std::set<int> known = KnownExtendedCodes();
  std::mt19937 rng(7);
  for (const char* head : {"\x1b[", "\x1bO", "\x1b\x1b[", "\x1b[1;"}) {
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; b += 3) {
        std::string s = std::string(head) + char(a) + char(b);
        CheckStream(s, known, rng);
        if (HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace tessel::console
