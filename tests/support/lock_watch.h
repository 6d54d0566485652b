// A file layer for race tests: it behaves like the real one, and from the
// moment a program opens the watched card file until the program is done
// it looks, before and after every file call, whether a tessel starting
// just then could take that card file's lock (the rule a tessel loads by),
// until the program removes the lock file as it gives the lock up.
// Each look is what a tessel started at that instant would see.
#pragma once
#include <string>
#include <vector>

#include "common/card_lock.h"
#include "common/file_names.h"
#include "common/file_ops.h"

namespace tessel::testing {

class LockWatch : public dosfile::FileOps {
 public:
  explicit LockWatch(std::string cardFile) : cardFile_(std::move(cardFile)) {}

  // "open", "read", … for each look at which a tessel could have loaded
  // the card file.
  const std::vector<std::string>& unlockedAt() const { return unlockedAt_; }
  int looks() const { return looks_; }

  int Open(const std::string& path, int flags, mode_t mode) override {
    if (dosfile::SameNameNoCase(path, cardFile_)) watching_ = true;
    Look("open " + path);
    return FileOps::Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* data, std::size_t size) override {
    Look("read");
    return FileOps::Read(fd, data, size);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    Look("write");
    return FileOps::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    Look("fsync");
    return FileOps::Fsync(fd);
  }
  int Close(int fd) override {
    Look("close");
    return FileOps::Close(fd);
  }
  int Rename(const std::string& from, const std::string& to) override {
    Look("before the rename of " + from);
    const int result = FileOps::Rename(from, to);
    Look("after the rename of " + from);
    return result;
  }
  int Unlink(const std::string& path) override {
    Look("unlink " + path);
    // The program gives up the card file's lock: it is done.
    const std::string lockFile = CardLockName(cardFile_);
    if (watching_ && path.size() >= lockFile.size() &&
        dosfile::SameNameNoCase(path.substr(path.size() - lockFile.size()), lockFile))
      watching_ = false;
    return FileOps::Unlink(path);
  }

 private:
  void Look(const std::string& what) {
    if (!watching_) return;
    ++looks_;
    CardLock tessel;
    if (tessel.Take(cardFile_) != CardLockResult::InUse) unlockedAt_.push_back(what);
  }

  std::string cardFile_;
  bool watching_ = false;
  int looks_ = 0;
  std::vector<std::string> unlockedAt_;
};

}  // namespace tessel::testing
