// A source that hands out its bytes a few at a time, for the readers'
// tests of where pieces break.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "tesport/byte_source.h"

namespace tessel::tesport {

// Bytes handed out at most `size` at a time.
class PiecesSource : public ByteSource {
 public:
  PiecesSource(std::string_view bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  std::size_t Read(char* into, std::size_t room) override {
    const std::size_t n = std::min({room, size_, bytes_.size()});
    bytes_.copy(into, n);
    bytes_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view bytes_;
  std::size_t size_;
};

}  // namespace tessel::tesport
