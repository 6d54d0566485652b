// A file layer for tests that behaves like the real one until told to fail
// a chosen call of a chosen step (with an errno), to stop dead at one as
// if the machine had lost power there, or to pause at one while something
// else happens (a signal arrives).
#pragma once
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/file_ops.h"

namespace tessel::testing {

enum class FileStep { Open, Read, Write, Fsync, StartWriteback, Fchmod, Close, Rename, RenameNoReplace, Unlink, Access,
                      Clone, CopyRange, Pread, Pwrite, Ftruncate, Fstat, Lseek, Flock, Fcntl, Stat, Lstat,
                      ListDirectory, Mkdir, MakeTemp };

inline const char* StepName(FileStep step) {
  switch (step) {
    case FileStep::Open: return "open";
    case FileStep::Read: return "read";
    case FileStep::Write: return "write";
    case FileStep::Fsync: return "fsync";
    case FileStep::StartWriteback: return "start-writeback";
    case FileStep::Fchmod: return "fchmod";
    case FileStep::Close: return "close";
    case FileStep::Rename: return "rename";
    case FileStep::RenameNoReplace: return "rename-noreplace";
    case FileStep::Unlink: return "unlink";
    case FileStep::Access: return "access";
    case FileStep::Clone: return "clone";
    case FileStep::CopyRange: return "copy-range";
    case FileStep::Pread: return "pread";
    case FileStep::Pwrite: return "pwrite";
    case FileStep::Ftruncate: return "ftruncate";
    case FileStep::Fstat: return "fstat";
    case FileStep::Lseek: return "lseek";
    case FileStep::Flock: return "flock";
    case FileStep::Fcntl: return "fcntl";
    case FileStep::Stat: return "stat";
    case FileStep::Lstat: return "lstat";
    case FileStep::ListDirectory: return "list-directory";
    case FileStep::Mkdir: return "mkdir";
    case FileStep::MakeTemp: return "make-temp";
  }
  return "?";
}

// Thrown at the call where a simulated crash happens: nothing after it runs.
struct PowerLoss : std::runtime_error {
  PowerLoss() : std::runtime_error("power lost") {}
};

class FaultyFileOps : public dosfile::FileOps {
 public:
  // The nth call (1-based) of `step` fails with `error`.
  void FailAt(FileStep step, int nth, int error) { faults_[step] = {nth, error}; }
  // The nth call of all calls (1-based), whatever its step, fails with
  // `error`.
  void FailCall(int nth, int error) {
    failCall_ = nth;
    failCallError_ = error;
  }
  // At the nth call of all calls (1-based), `onCrash` runs (to look at the
  // disk as a crash there would leave it) and PowerLoss is thrown.
  void CrashAtCall(int nth, std::function<void()> onCrash) {
    crashAt_ = nth;
    onCrash_ = std::move(onCrash);
  }
  // At the nth call (1-based) of `step`, `during` runs and the call waits
  // `pauseMs` milliseconds before it goes on as usual.
  void PauseAt(FileStep step, int nth, std::function<void()> during, int pauseMs = 20) {
    pauseStep_ = step;
    pauseAt_ = nth;
    during_ = std::move(during);
    pauseMs_ = pauseMs;
  }
  // Every write (and in-kernel copy) hands on at most this many bytes (0:
  // no limit).
  void LimitWrites(std::size_t bytes) { writeLimit_ = bytes; }
  // The file system offers neither clones nor in-kernel copies (as an old
  // kernel or a file system across a network): copies go byte by byte.
  void RefuseFastCopy() { fastCopy_ = false; }
  // The steps called so far, in order.
  const std::vector<FileStep>& calls() const { return calls_; }

  int Open(const std::string& path, int flags, mode_t mode) override {
    return Step(FileStep::Open) ? FileOps::Open(path, flags, mode) : -1;
  }
  ssize_t Read(int fd, void* data, std::size_t size) override {
    return Step(FileStep::Read) ? FileOps::Read(fd, data, size) : -1;
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (!Step(FileStep::Write)) return -1;
    if (writeLimit_ && size > writeLimit_) size = writeLimit_;
    return FileOps::Write(fd, data, size);
  }
  int Fsync(int fd) override { return Step(FileStep::Fsync) ? FileOps::Fsync(fd) : -1; }
  int StartWriteback(int fd) override { return Step(FileStep::StartWriteback) ? FileOps::StartWriteback(fd) : -1; }
  int Fchmod(int fd, mode_t mode) override { return Step(FileStep::Fchmod) ? FileOps::Fchmod(fd, mode) : -1; }
  int Close(int fd) override {
    // The descriptor is released even when the close is reported failed,
    // as the system does.
    bool ok = Step(FileStep::Close);
    int result = FileOps::Close(fd);
    if (!ok) return -1;
    return result;
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Step(FileStep::Rename) ? FileOps::Rename(from, to) : -1;
  }
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    return Step(FileStep::RenameNoReplace) ? FileOps::RenameNoReplace(from, to) : -1;
  }
  int Unlink(const std::string& path) override { return Step(FileStep::Unlink) ? FileOps::Unlink(path) : -1; }
  int Access(const std::string& path, int mode) override {
    return Step(FileStep::Access) ? FileOps::Access(path, mode) : -1;
  }
  int Clone(int from, int to) override {
    if (!Step(FileStep::Clone)) return -1;
    if (!fastCopy_) return errno = EOPNOTSUPP, -1;
    return FileOps::Clone(from, to);
  }
  ssize_t CopyRange(int from, int to, std::size_t size) override {
    if (!Step(FileStep::CopyRange)) return -1;
    if (!fastCopy_) return errno = EXDEV, -1;
    if (writeLimit_ && size > writeLimit_) size = writeLimit_;
    return FileOps::CopyRange(from, to, size);
  }
  ssize_t Pread(int fd, void* data, std::size_t size, off_t offset) override {
    return Step(FileStep::Pread) ? FileOps::Pread(fd, data, size, offset) : -1;
  }
  ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset) override {
    if (!Step(FileStep::Pwrite)) return -1;
    if (writeLimit_ && size > writeLimit_) size = writeLimit_;
    return FileOps::Pwrite(fd, data, size, offset);
  }
  int Ftruncate(int fd, off_t size) override { return Step(FileStep::Ftruncate) ? FileOps::Ftruncate(fd, size) : -1; }
  int Fstat(int fd, struct stat* info) override { return Step(FileStep::Fstat) ? FileOps::Fstat(fd, info) : -1; }
  off_t Lseek(int fd, off_t offset, int whence) override {
    return Step(FileStep::Lseek) ? FileOps::Lseek(fd, offset, whence) : -1;
  }
  int Flock(int fd, int operation) override { return Step(FileStep::Flock) ? FileOps::Flock(fd, operation) : -1; }
  int Fcntl(int fd, int command, int argument) override {
    return Step(FileStep::Fcntl) ? FileOps::Fcntl(fd, command, argument) : -1;
  }
  int Stat(const std::string& path, struct stat* info) override {
    return Step(FileStep::Stat) ? FileOps::Stat(path, info) : -1;
  }
  int Lstat(const std::string& path, struct stat* info) override {
    return Step(FileStep::Lstat) ? FileOps::Lstat(path, info) : -1;
  }
  int ListDirectory(const std::string& dir, std::vector<std::string>& names) override {
    if (Step(FileStep::ListDirectory)) return FileOps::ListDirectory(dir, names);
    names.clear();
    return -1;
  }
  int Mkdir(const std::string& path, mode_t mode) override {
    return Step(FileStep::Mkdir) ? FileOps::Mkdir(path, mode) : -1;
  }
  int MakeTemp(std::string& pattern) override { return Step(FileStep::MakeTemp) ? FileOps::MakeTemp(pattern) : -1; }

 private:
  struct Fault {
    int nth;
    int error;
  };

  // Counts the call; false (errno set) when this call is to fail.
  bool Step(FileStep step) {
    calls_.push_back(step);
    if (crashAt_ > 0 && int(calls_.size()) == crashAt_) {
      if (onCrash_) onCrash_();
      throw PowerLoss();
    }
    if (failCall_ > 0 && int(calls_.size()) == failCall_) {
      errno = failCallError_;
      return false;
    }
    int count = ++counts_[step];
    if (pauseAt_ > 0 && step == pauseStep_ && count == pauseAt_) {
      if (during_) during_();
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
    }
    auto fault = faults_.find(step);
    if (fault != faults_.end() && fault->second.nth == count) {
      errno = fault->second.error;
      return false;
    }
    return true;
  }

  std::map<FileStep, Fault> faults_;
  std::map<FileStep, int> counts_;
  std::vector<FileStep> calls_;
  int crashAt_ = 0;
  int failCall_ = 0;
  int failCallError_ = 0;
  std::function<void()> onCrash_;
  std::size_t writeLimit_ = 0;
  FileStep pauseStep_ = FileStep::Open;
  int pauseAt_ = 0;
  std::function<void()> during_;
  int pauseMs_ = 0;
  bool fastCopy_ = true;
};

}  // namespace tessel::testing
