#include "common/safe_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// `path`, or the file it points to when it is a symbolic link. -1 with
// errno when it cannot be looked at (a missing file is no failure): a
// link that was not seen would be replaced by a plain file.
int ResolveLink(FileOps& ops, const std::string& path, std::string& resolved) {
  resolved = path;
  struct stat st;
  if (ops.Lstat(path, &st) != 0) return errno == ENOENT ? 0 : -1;
  if (!S_ISLNK(st.st_mode)) return 0;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return 0;  // a dangling link is replaced by the file itself
  resolved = real;
  std::free(real);
  return 0;
}

}  // namespace

SafeWriter::SafeWriter(FileOps& ops, std::string action) : ops_(ops), action_(std::move(action)) {}

SafeWriter::~SafeWriter() { Abort(); }

FileStatus SafeWriter::Fail(std::string_view name, std::string_view step, int error) {
  // The status is made before Abort: `name` may be the temp file's name,
  // which Abort clears.
  FileStatus status = FileStatus::Failed(action_, name, step, error);
  Abort();
  return status;
}

FileStatus SafeWriter::Begin(const std::string& target, const std::string& tempName) {
  Abort();
  // Through a symbolic link the file it points to is replaced, with the
  // temp file beside it: a rename cannot cross file systems.
  if (ResolveLink(ops_, target, target_) != 0) return Fail(target, "stat", errno);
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

FileStatus SafeWriter::WriteAt(off_t offset, const void* data, std::size_t size) {
  if (fd_ < 0) return FileStatus::Failed(action_, target_, "write", EBADF);
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ops_.Pwrite(fd_, bytes, size, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Fail(temp_, "write", errno);
    if (written == 0) return Fail(temp_, "write", ENOSPC);
    bytes += written;
    size -= std::size_t(written);
    offset += written;
  }
  return FileStatus::Ok();
}

FileStatus SafeWriter::Resize(off_t size) {
  if (fd_ < 0) return FileStatus::Failed(action_, target_, "write", EBADF);
  if (ops_.Ftruncate(fd_, size) != 0) return Fail(temp_, "write", errno);
  if (ops_.Lseek(fd_, size, SEEK_SET) != size) return Fail(temp_, "seek", errno);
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

namespace {

constexpr std::size_t kCopyPiece = 4096;
// What one copy_file_range call is asked for; the kernel may do less.
constexpr std::size_t kKernelPiece = std::size_t(1) << 30;

// Bytes [from, from + size) of `in` to the same place of the temp file:
// in the kernel while it copies, then in pieces of 4096 bytes from where
// it stopped (a real failure is reported there).
FileStatus CopyExtent(int in, const std::string& inName, off_t from, off_t size, SafeWriter& writer,
                      std::string_view action, FileOps& ops) {
  const int out = writer.descriptor();
  if (ops.Lseek(in, from, SEEK_SET) != from) return FileStatus::Failed(action, inName, "seek", errno);
  if (ops.Lseek(out, from, SEEK_SET) != from) return FileStatus::Failed(action, inName, "seek", errno);
  off_t done = 0;
  while (done < size) {
    const ssize_t copied = ops.CopyRange(in, out, std::min<std::uint64_t>(kKernelPiece, std::uint64_t(size - done)));
    if (copied < 0 && errno == EINTR) continue;
    if (copied <= 0) break;
    done += copied;
  }
  char piece[kCopyPiece];
  while (done < size) {
    const ssize_t got = ops.Read(in, piece, std::min<std::uint64_t>(sizeof piece, std::uint64_t(size - done)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FileStatus::Failed(action, inName, "read", errno);
    if (got == 0) break;  // the file shrank meanwhile: the rest reads as a hole
    FileStatus status = writer.Write(piece, std::size_t(got));
    if (!status) return status;
    done += got;
  }
  return FileStatus::Ok();
}

}  // namespace

FileStatus CopyFileStart(int in, const std::string& inName, std::uint64_t length, SafeWriter& writer,
                         std::string_view action, FileOps& ops) {
  const off_t end = off_t(length);
  off_t position = 0;
  while (position < end) {
    off_t data = ops.Lseek(in, position, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // nothing but a hole from here on
    if (data < 0) data = position;           // no holes known here: all is data
    if (data >= end) break;
    off_t hole = ops.Lseek(in, data, SEEK_HOLE);
    if (hole < 0 || hole > end) hole = end;
    if (hole <= data) hole = end;
    FileStatus status = CopyExtent(in, inName, data, hole - data, writer, action, ops);
    if (!status) return status;
    position = hole;
  }
  return writer.Resize(end);
}

}  // namespace tessel::dosfile
