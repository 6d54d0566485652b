#include "common/dosfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tessel::dosfile {

bool LockHeldByOther(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : name.substr(0, slash);
  const std::string file = FindFileNoCase(dir, name.substr(slash == std::string::npos ? 0 : slash + 1));
  const std::string found = file.empty() || dir.empty() ? file : dir + "/" + file;
  if (found.empty()) return false;
  const int fd = ::open(found.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // also drops the lock taken just now
  return held;
}

bool HeldLock::Take(const std::string& name) {
  // The lock file may be removed by its last holder just as it is opened:
  // a lock won on a file no longer under the name counts for nothing.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string path = DiskName(name);
    const int candidate = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (candidate < 0) return false;
    if (::flock(candidate, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(candidate);
      errno = error;
      return false;
    }
    struct stat held, named;
    if (::fstat(candidate, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      Release();
      fd_ = candidate;
      name_ = path;
      return true;
    }
    ::close(candidate);
  }
  errno = EAGAIN;
  return false;
}

void HeldLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so nobody takes a lock on the file on its
  // way out (a later taker checks that its file is still under the name).
  ::unlink(name_.c_str());
  ::close(fd_);
  fd_ = -1;
  name_.clear();
}

}  // namespace tessel::dosfile
