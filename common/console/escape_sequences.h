// The control-sequence half of the key decoder: CSI (ESC [) and SS3 (ESC O)
// sequences, as sent for the cursor block, the function row, modified keys
// and mouse reports.
#pragma once
#include <string_view>

#include "common/console/key_decoder.h"

namespace tessel::console {

// `bytes` starts with ESC '['. `altPrefix`: an extra ESC came before it
// (Alt on terminals that send Alt as an ESC prefix).
DecodeResult DecodeCsi(std::string_view bytes, bool inputEnded, bool altPrefix);

// `bytes` starts with ESC 'O'.
DecodeResult DecodeSs3(std::string_view bytes, bool inputEnded, bool altPrefix);

// Results shared by both halves.
DecodeResult NeedMoreBytes();
DecodeResult DiscardBytes(std::size_t count);
// A key of `code` taking `count` bytes; code 0 (no such key) discards them.
DecodeResult KeyOf(int code, std::size_t count);

}  // namespace tessel::console
