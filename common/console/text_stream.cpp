/*
 * Moves program text through file descriptors or out of a string, retrying calls that a signal
 * interrupts.
 */
#include "common/console/text_stream.h"

#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

#include "common/console/write_all.h"

namespace tessel::console {

bool FdOut::Write(std::string_view text) { return WriteAll(fd_, text.data(), text.size()); }

long FdIn::Read(char* into, std::size_t room) {
  for (;;) {
    ssize_t n = ::read(fd_, into, room);
    if (n >= 0 || errno != EINTR) return long(n);
  }
}

long StringIn::Read(char* into, std::size_t room) {
  // Once at_ reaches the end this is 0, which Read returns as end of input.
  std::size_t n = std::min(room, text_.size() - at_);
  std::memcpy(into, text_.data() + at_, n);
  at_ += n;
  return long(n);
}

}  // namespace tessel::console
