/*
 * Repeats write until every byte is out, pausing in poll while a non-blocking descriptor is full.
 */
#include "common/console/write_all.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace tessel::console {

bool WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= std::size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      // A write returning 0 sets no errno, so the promised error is supplied here.
      if (n == 0) errno = EIO;
      return false;
    }
  }
  return true;
}

}  // namespace tessel::console
