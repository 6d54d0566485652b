// Where a reader gets its bytes: a source read piece by piece.
#pragma once
#include <cstddef>

namespace tessel::tesport {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `room` bytes into `into`: how many, 0 at the end. Throws
  // InputError when the source cannot be read.
  virtual std::size_t Read(char* into, std::size_t room) = 0;
};

// The most of one value (a vCard property unfolded, a CSV field) that a
// reader holds: the rest of a longer one is passed over (a card and its
// note hold far less, so the value is cut all the same), and memory stays
// bounded whatever a file holds.
inline constexpr std::size_t kMaxPropertyBytes = std::size_t(1) << 20;

// The size of the pieces a source is read in.
inline constexpr std::size_t kReadPiece = 32768;

}  // namespace tessel::tesport
