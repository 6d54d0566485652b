#include "common/card_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "common/companion_names.h"
#include "common/file_names.h"

namespace tessel {
namespace {

// `path` with its last part spelled as on disk, when such a file exists.
std::string OnDisk(const std::string& path, dosfile::FileOps& ops) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
  const std::string file = dosfile::FindFileNoCase(dir, path.substr(slash == std::string::npos ? 0 : slash + 1), ops);
  if (file.empty()) return path;
  return dir.empty() ? file : dir == "/" ? "/" + file : dir + "/" + file;
}

// The lock file opened for locking: created when missing. One that may not
// be written (another user's, or in a directory that may not be written)
// takes a lock just as well when it can be read.
int OpenLockFile(const std::string& path, dosfile::FileOps& ops) {
  int fd = ops.Open(path, O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return fd;
  const int error = errno;
  fd = ops.Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) errno = error;
  return fd;
}

// `path` as an absolute path, so that a lock names its file wherever the
// current directory goes later.
std::string Absolute(const std::string& path) {
  const std::string whole = !path.empty() && path[0] == '/' ? path : dosfile::CurrentDirectory() + "/" + path;
  // "." and "name/.." taken out, "/" doubled once: as the path's own
  // words say, with no look at the disk (a link stays as it is named).
  std::vector<std::string_view> parts;
  for (std::size_t at = 0; at <= whole.size();) {
    std::size_t end = whole.find('/', at);
    if (end == std::string::npos) end = whole.size();
    const std::string_view part = std::string_view(whole).substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string normal;
  for (std::string_view part : parts) normal.append("/").append(part);
  return normal.empty() ? "/" : normal;
}

}  // namespace

bool LockHeldByOther(const std::string& name, dosfile::FileOps& ops) {
  const std::string found = OnDisk(name, ops);
  const int fd = ops.Open(found, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return false;
  const bool held = ops.Flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ops.Close(fd);  // also drops the lock taken just now
  return held;
}

bool HeldLock::Take(const std::string& name) {
  // The lock file may be removed by its last holder just as it is opened:
  // a lock won on a file no longer under the name counts for nothing.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string path = OnDisk(name, *ops_);
    const int candidate = OpenLockFile(path, *ops_);
    if (candidate < 0) return false;
    if (ops_->Flock(candidate, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ops_->Close(candidate);
      errno = error;
      return false;
    }
    struct stat held, named;
    if (ops_->Fstat(candidate, &held) == 0 && ops_->Stat(path, &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      Release();
      fd_ = candidate;
      name_ = Absolute(path);
      return true;
    }
    ops_->Close(candidate);
  }
  errno = EAGAIN;
  return false;
}

void HeldLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so nobody takes a lock on the file on its
  // way out (a later taker checks that its file is still under the name).
  ops_->Unlink(name_);
  ops_->Close(fd_);
  fd_ = -1;
  name_.clear();
}

std::string CardLockName(const std::string& cardFile) { return CompanionName(cardFile, Companion::Lock); }

bool CardLock::Holds(const std::string& cardFile) const {
  return lock_.held() && dosfile::SameNameNoCase(lock_.name(), Absolute(CardLockName(cardFile)));
}

bool CardLock::InUseElsewhere(const std::string& cardFile) const {
  return !Holds(cardFile) && LockHeldByOther(CardLockName(cardFile), ops_);
}

CardLockResult CardLock::Take(const std::string& cardFile) {
  if (Holds(cardFile)) return CardLockResult::Held;
  const std::string name = CardLockName(cardFile);
  if (lock_.Take(name)) return CardLockResult::Held;
  if (errno == EWOULDBLOCK || LockHeldByOther(name, ops_)) return CardLockResult::InUse;
  lock_.Release();
  return CardLockResult::Unavailable;
}

}  // namespace tessel
