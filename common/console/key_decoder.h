// The key decoder: a pure function from the bytes a terminal sends to the
// keys the programs read. It knows the forms of xterm, VTE, kitty (its
// CSI … u protocol), xterm's modifyOtherKeys, tmux, rxvt, PuTTY and the
// Linux console; UTF-8 text becomes code page 437 characters.
#pragma once
#include <cstddef>
#include <string_view>

#include "common/console/keys.h"

namespace tessel::console {

struct DecodeResult {
  enum Kind {
    NeedMore,  // the bytes so far begin a key: wait for more
    Discard,   // drop `consumed` bytes: no key (unknown, broken, refused)
    KeyReady,  // `key` is ready; it took `consumed` bytes
  };
  Kind kind = NeedMore;
  std::size_t consumed = 0;
  Key key;
  // A character that code page 437 lacks was typed (kind is Discard): the
  // caller sounds the error tone.
  bool refused = false;
};

// Decodes the first key in `bytes`. `inputEnded` says that no more bytes
// came within the Esc wait, so a lone Esc or a cut-off sequence is final:
// an Esc alone is the Esc key, a cut-off sequence is dropped.
DecodeResult DecodeKey(std::string_view bytes, bool inputEnded);

}  // namespace tessel::console
