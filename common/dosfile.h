// The lock between programs on a card file (the rest of the file layer
// lives in file_names.h, file_ops.h and safe_writer.h).
#pragma once
#include <string>

#include "common/file_names.h"

namespace tessel::dosfile {

// Advisory locks between programs: an exclusive flock on a small lock file.
// The holder keeps the lock file open (and so locked) while it works; the
// kernel drops the lock when the holder ends, however it ends.

// True when another process holds the lock on the lock file `name` (an
// existing file, its last part matched without regard to case). A missing file, or one
// that cannot be opened, is not locked.
bool LockHeldByOther(const std::string& name);

// A lock this process holds: the lock file stays open (and so locked)
// until Release or destruction, which also remove it.
class HeldLock {
 public:
  HeldLock() = default;
  ~HeldLock() { Release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // Takes the lock on `name`, creating the file when missing, and gives up
  // the lock held before. False (errno EWOULDBLOCK when another process
  // holds it) with the old lock kept.
  bool Take(const std::string& name);
  void Release();
  bool held() const { return fd_ >= 0; }
  // The lock file's name on disk.
  const std::string& name() const { return name_; }

 private:
  int fd_ = -1;
  std::string name_;
};

}  // namespace tessel::dosfile
