#include "common/safe_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tessel::dosfile {

namespace {

std::string DirectoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ResolveLink(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;  // a dangling link is replaced by the file itself
  std::string resolved = real;
  std::free(real);
  return resolved;
}

}  // namespace

SafeWriter::SafeWriter(FileOps& ops, std::string action) : ops_(ops), action_(std::move(action)) {}

SafeWriter::~SafeWriter() { Abort(); }

FileStatus SafeWriter::Fail(std::string_view name, std::string_view step, int error) {
  Abort();
  return FileStatus::Failed(action_, name, step, error);
}

FileStatus SafeWriter::Begin(const std::string& target, const std::string& tempName) {
  Abort();
  // Through a symbolic link the file it points to is replaced, with the
  // temp file beside it: a rename cannot cross file systems.
  target_ = ResolveLink(target);
  std::string temp = tempName.empty() ? target_ + ".$$$" : tempName;
  if (target_ != target && !tempName.empty()) temp = DirectoryOf(target_) + "/" + FileNameOf(tempName);
  struct stat st;
  keepMode_ = ops_.Stat(target_, &st) == 0;
  // A target that is there but cannot be looked at is not replaced blind
  // (its mode would be lost).
  if (!keepMode_ && errno != ENOENT) return Fail(target_, "stat", errno);
  if (keepMode_) {
    mode_ = st.st_mode & 07777;
    if (ops_.Access(target_, W_OK) != 0) return Fail(target_, "open", errno);
  }
  deferral_.emplace();
  // A leftover temp file (or anything planted under its name) is removed,
  // never written through.
  if (ops_.Unlink(temp) != 0 && errno != ENOENT) return Fail(temp, "remove", errno);
  fd_ = ops_.Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  if (fd_ < 0) return Fail(temp, "create", errno);
  temp_ = temp;
  return FileStatus::Ok();
}

FileStatus SafeWriter::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return FileStatus::Failed(action_, target_, "write", EBADF);
  if (!WriteFully(ops_, fd_, data, size)) return Fail(temp_, "write", errno);
  return FileStatus::Ok();
}

FileStatus SafeWriter::Commit() {
  if (fd_ < 0) return FileStatus::Failed(action_, target_, "write", EBADF);
  if (keepMode_ && ops_.Fchmod(fd_, mode_) != 0) return Fail(temp_, "chmod", errno);
  if (ops_.Fsync(fd_) != 0) return Fail(temp_, "fsync", errno);
  int fd = fd_;
  fd_ = -1;
  if (ops_.Close(fd) != 0) {
    int error = errno;
    return Fail(temp_, "close", error);
  }
  if (ops_.Rename(temp_, target_) != 0) return Fail(target_, "rename", errno);
  temp_.clear();
  // Make the rename itself durable; the new file is in place either way,
  // so a directory that cannot be flushed is not reported.
  int dir = ops_.Open(DirectoryOf(target_), O_RDONLY | O_DIRECTORY, 0);
  if (dir >= 0) {
    ops_.Fsync(dir);
    ops_.Close(dir);
  }
  deferral_.reset();
  return FileStatus::Ok();
}

void SafeWriter::Abort() {
  if (fd_ >= 0) {
    ops_.Close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ops_.Unlink(temp_);
    temp_.clear();
  }
  deferral_.reset();
}

FileStatus ReplaceFile(const std::string& target, std::string_view bytes, std::string_view action, FileOps& ops,
                       const std::string& tempName) {
  SafeWriter writer(ops, std::string(action));
  FileStatus status = writer.Begin(target, tempName);
  if (status) status = writer.Write(bytes);
  if (status) status = writer.Commit();
  return status;
}

}  // namespace tessel::dosfile
