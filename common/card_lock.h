// The lock on a card file, shared by every program that writes one. It is
// an advisory lock, an exclusive flock on the card file's "$$K" companion:
// the holder keeps the lock file open (and so locked) from before it reads
// the card file until it has renamed the new one into place, and the
// kernel drops the lock when the holder ends, however it ends. The lock
// file is empty and stays only while it is held (a crash may leave it
// behind, unlocked, which means nothing). Where no lock file can be made
// (a read-only directory) the card file is used without one.
#pragma once
#include <string>

#include "common/file_ops.h"

namespace tessel {

// True when another process holds the lock on the lock file `name` (an
// existing file, its last part matched without regard to case). A missing
// file, or one that cannot be opened, is not locked. Every look at the
// disk here goes through `ops`, as it does in the lock types below.
bool LockHeldByOther(const std::string& name, dosfile::FileOps& ops = dosfile::RealFileOps());

// A lock this process holds on a lock file: the file stays open (and so
// locked) until Release or destruction, which also remove it.
class HeldLock {
 public:
  HeldLock() : HeldLock(dosfile::RealFileOps()) {}
  explicit HeldLock(dosfile::FileOps& ops) : ops_(&ops) {}
  ~HeldLock() { Release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // Takes the lock on `name` (its last part matched without regard to
  // case), creating the file when missing, and gives up the lock held
  // before. False (errno EWOULDBLOCK when another process holds it) with
  // the old lock kept.
  bool Take(const std::string& name);
  void Release();
  bool held() const { return fd_ >= 0; }
  // The lock file's name on disk, as an absolute path.
  const std::string& name() const { return name_; }

 private:
  dosfile::FileOps* ops_;
  int fd_ = -1;
  std::string name_;
};

// The lock file of the card file `cardFile` (a name, or a path).
std::string CardLockName(const std::string& cardFile);

enum class CardLockResult {
  Held,         // this lock holds the card file's lock now
  InUse,        // another program holds it; the lock held before is kept
  Unavailable,  // no lock can be had there, and nobody else holds one; the
                // lock held before is given up
};

// The lock of one card file at a time.
class CardLock {
 public:
  CardLock() : CardLock(dosfile::RealFileOps()) {}
  explicit CardLock(dosfile::FileOps& ops) : ops_(ops), lock_(ops) {}
  // Takes the lock of `cardFile` and gives up the one held before (for
  // its own card file it holds already, nothing changes).
  CardLockResult Take(const std::string& cardFile);
  // True when another program holds the lock of `cardFile`; never when
  // this lock is the holder.
  bool InUseElsewhere(const std::string& cardFile) const;
  bool Holds(const std::string& cardFile) const;
  void Release() { lock_.Release(); }
  bool held() const { return lock_.held(); }

 private:
  dosfile::FileOps& ops_;
  HeldLock lock_;
};

}  // namespace tessel
