// Decodes a whole byte stream the way the terminal console does: a
// sequence cut off at the end of the stream is decoded as final (the Esc
// wait passed), discarded bytes give no key.
#pragma once
#include <string_view>
#include <vector>

#include "common/console/key_decoder.h"

namespace tessel::console::keystream {

struct StreamResult {
  std::vector<Key> keys;
  int refusals = 0;
};

inline StreamResult DecodeStream(std::string_view bytes) {
  StreamResult out;
  while (!bytes.empty()) {
    DecodeResult r = DecodeKey(bytes, false);
    if (r.kind == DecodeResult::NeedMore) r = DecodeKey(bytes, true);
    if (r.kind == DecodeResult::NeedMore || r.consumed == 0 || r.consumed > bytes.size()) break;
    if (r.kind == DecodeResult::KeyReady) out.keys.push_back(r.key);
    if (r.refused) ++out.refusals;
    bytes.remove_prefix(r.consumed);
  }
  return out;
}

inline std::vector<int> CodesOf(const StreamResult& r) {
  std::vector<int> codes;
  for (const Key& k : r.keys) codes.push_back(k.code);
  return codes;
}

}  // namespace tessel::console::keystream
