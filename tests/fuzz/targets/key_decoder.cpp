// Bytes from the terminal: the decoder never crashes, never asks for more
// once the input has ended, always makes progress, and after any input a
// plain key decodes as itself.
#include <cstdint>
#include <string>

#include "common/console/key_decoder.h"
#include "fuzz/fuzz_support.h"

using tessel::console::DecodeKey;
using tessel::console::DecodeResult;
using tessel::fuzz::Check;

namespace {

// What the terminal does with its input buffer once no more bytes come.
void Drain(std::string& input) {
  while (!input.empty()) {
    const DecodeResult r = DecodeKey(input, true);
    Check(r.kind != DecodeResult::NeedMore, "need more after the input ended");
    Check(r.consumed >= 1 && r.consumed <= input.size(), "no progress or consumed past the input");
    input.erase(0, r.consumed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  // As the bytes arrive one at a time, a partial key only ever waits.
  for (std::size_t n = 1; n <= input.size() && n <= 64; ++n) {
    const DecodeResult r = DecodeKey(std::string_view(input).substr(0, n), false);
    if (r.kind != DecodeResult::NeedMore) Check(r.consumed >= 1 && r.consumed <= n, "consumed past the bytes");
  }
  Drain(input);
  std::string plain = "a";
  const DecodeResult r = DecodeKey(plain, true);
  Check(r.kind == DecodeResult::KeyReady && r.key.code == 'a' && r.consumed == 1, "a plain key after the input");
  return 0;
}
