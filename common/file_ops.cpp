/*
 * Makes the system calls behind a replaceable table and builds on it the retrying reads and
 * writes, the guarded open and the work on files by name. ReadFileStart and RemoveIfExists first
 * turn a name into its spelling on disk with LookUpNoCase; reading then goes through
 * OpenRegularFile and ReadFully. The lower layers report failure through errno, and the functions
 * that return a FileStatus turn it into text. So errno has to be saved before a further call, such
 * as Close, can overwrite it.
 */
#include "common/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/file_names.h"

namespace tessel::dosfile {

namespace {

constexpr std::size_t kSummaryWidth = 19;

}  // namespace

FileStatus FileStatus::Failed(std::string_view action, std::string_view name, std::string_view step,
                              int error) {
  FileStatus status;
  status.errorNumber = error;
  // The separators alone keep this from being empty, so ok(), which tests for that, is false even
  // for an error of 0.
  status.detail = std::string(name) + ": " + std::string(step) + ": " + std::strerror(error);
  status.summary = std::string(action) + ": " + ShortReason(error);
  // "Capture: Name taken" is exactly 19 characters and stays whole; a longer action word costs the
  // end of the reason.
  if (status.summary.size() > kSummaryWidth) status.summary.resize(kSummaryWidth);
  return status;
}

// Later failures are dropped, so the status goes on naming the step that failed first.
void FileStatus::Merge(const FileStatus& other) {
  if (ok() && !other.ok()) *this = other;
}

std::string ShortReason(int error) {
  switch (error) {
    case ENOSPC: return "Disk full";
    case EDQUOT: return "Over quota";
    case EFBIG:
    case EOVERFLOW: return "Too large";
    case EROFS: return "Read-only";
    case EACCES:
    case EPERM: return "No access";
    case ENOENT: return "Not found";
    case ENOTDIR: return "Bad path";
    case ELOOP: return "Link loop";
    case ENAMETOOLONG: return "Long name";
    case EEXIST:
    case ENOTEMPTY: return "Name taken";
    case EISDIR: return "Directory";
    // OpenRegularFile reports EINVAL for a pipe or device it has opened; ENXIO comes from the open
    // itself, as when a pipe is opened for writing without waiting and has no reader.
    case EINVAL:
    case ENXIO:
    case ENODEV: return "Not a file";
    case ETXTBSY:
    case EBUSY: return "File busy";
    // EWOULDBLOCK has the same value on Linux, so a refused non-blocking flock reads as "Locked"
    // too.
    case EAGAIN:
    case ENOLCK: return "Locked";
    case EXDEV: return "Other disk";
    case EMFILE:
    case ENFILE: return "Open limit";
    case ENOMEM: return "No memory";
    case EIO: return "I/O error";
    case ESTALE: return "Stale file";
    case ETIMEDOUT:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENOTCONN: return "No network";
    case EPIPE: return "Pipe ended";
    case EINTR: return "Interrupt";
    case EBADF: return "Bad handle";
    case ENOSYS:
    case EOPNOTSUPP: return "No support";
    default: return "Error " + std::to_string(error);
  }
}

int FileOps::Open(const std::string& path, int flags, mode_t mode) {
  int fd;
  // O_CLOEXEC is added whatever the caller passes, so a program started by exec does not inherit
  // the descriptor.
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}
ssize_t FileOps::Read(int fd, void* data, std::size_t size) { return ::read(fd, data, size); }
ssize_t FileOps::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileOps::Fsync(int fd) { return ::fsync(fd); }
// Offset 0 with length 0 covers the file from its start to its end.
int FileOps::StartWriteback(int fd) { return ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }
int FileOps::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileOps::Close(int fd) { return ::close(fd); }
int FileOps::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}
int FileOps::RenameNoReplace(const std::string& from, const std::string& to) {
  int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  // An existing target gives EEXIST and returns at once; only the errors that can mean an
  // unsupported flag or call lead on to the hard link.
  if (result == 0 || (errno != EINVAL && errno != ENOSYS)) return result;
  // File systems without RENAME_NOREPLACE: a hard link also refuses an
  // existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  // Both names lead to the same file until this succeeds; if it fails, -1 is returned with `to`
  // already in place.
  return ::unlink(from.c_str());
}
int FileOps::Unlink(const std::string& path) { return ::unlink(path.c_str()); }
int FileOps::Access(const std::string& path, int mode) { return ::access(path.c_str(), mode); }
// The ioctl is made on the destination and takes the source as its argument, the reverse of this
// method's order.
int FileOps::Clone(int from, int to) { return ::ioctl(to, FICLONE, from); }
ssize_t FileOps::CopyRange(int from, int to, std::size_t size) {
  // Null offsets make the kernel use and advance both descriptors' own file offsets, so the caller
  // positions them first and can call again for the rest.
  return ::copy_file_range(from, nullptr, to, nullptr, size, 0);
}
ssize_t FileOps::Pread(int fd, void* data, std::size_t size, off_t offset) { return ::pread(fd, data, size, offset); }
ssize_t FileOps::Pwrite(int fd, const void* data, std::size_t size, off_t offset) {
  return ::pwrite(fd, data, size, offset);
}
int FileOps::Ftruncate(int fd, off_t size) { return ::ftruncate(fd, size); }
int FileOps::Fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
off_t FileOps::Lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int FileOps::Flock(int fd, int operation) { return ::flock(fd, operation); }
int FileOps::Fcntl(int fd, int command, int argument) { return ::fcntl(fd, command, argument); }
int FileOps::Stat(const std::string& path, struct stat* info) { return ::stat(path.c_str(), info); }
int FileOps::Lstat(const std::string& path, struct stat* info) { return ::lstat(path.c_str(), info); }
int FileOps::ListDirectory(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return -1;
  for (;;) {
    // readdir returns null both at the end and on failure, and leaves errno alone at the end;
    // clearing it before each call tells the two apart.
    errno = 0;
    const dirent* entry = ::readdir(d);
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // Saved here because closedir may change errno.
  const int error = errno;
  ::closedir(d);
  if (error == 0) return 0;
  // A partial list is dropped, so that it cannot pass for the whole directory.
  names.clear();
  errno = error;
  return -1;
}
int FileOps::Mkdir(const std::string& path, mode_t mode) { return ::mkdir(path.c_str(), mode); }
// mkostemp writes the chosen name into the string's own buffer, so `pattern` afterwards holds the
// name of the new file.
int FileOps::MakeTemp(std::string& pattern) { return ::mkostemp(pattern.data(), O_CLOEXEC); }

FileOps& RealFileOps() {
  static FileOps real;  // stateless
  return real;
}

// With `size` 10, reads of 4, 4 and 0 bytes return 8. An error after some bytes returns -1, and
// their count is lost.
ssize_t ReadFully(FileOps& ops, int fd, void* data, std::size_t size) {
  char* into = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ops.Read(fd, into + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += std::size_t(n);
  }
  return ssize_t(got);
}

ssize_t PreadFully(FileOps& ops, int fd, void* data, std::size_t size, off_t offset) {
  char* into = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < size) {
    // After 30 bytes from offset 100, the next call asks from 130.
    const ssize_t n = ops.Pread(fd, into + got, size - got, offset + off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += std::size_t(n);
  }
  return ssize_t(got);
}

bool WriteFully(FileOps& ops, int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ops.Write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      // A write that returns 0 sets no errno, so the caller would report an old one; trying again
      // instead could loop without end.
      errno = ENOSPC;
      return false;
    }
    bytes += written;
    size -= std::size_t(written);
  }
  return true;
}

bool WriteFully(FileOps& ops, int fd, std::string_view bytes) {
  return WriteFully(ops, fd, bytes.data(), bytes.size());
}

FileStatus OpenRegularFile(const std::string& path, int& fd, std::string_view action, FileOps& ops, int flags,
                           struct stat* info) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer (or,
  // for writing, a reader).
  fd = ops.Open(path, flags | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return FileStatus::Failed(action, path, "open", errno);
  struct stat st;
  // The check is made on the open descriptor, so it concerns the very file that will be used, even
  // if the path has come to lead elsewhere.
  int error = ops.Fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? 0 : EINVAL;
  if (error == 0) {
    // O_NONBLOCK means nothing to a regular file's reads and writes; it is
    // cleared for good order, and a failure to clear it changes nothing.
    const int status = ops.Fcntl(fd, F_GETFL, 0);
    if (status >= 0) ops.Fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    if (info) *info = st;
    return FileStatus::Ok();
  }
  ops.Close(fd);
  fd = -1;
  return FileStatus::Failed(action, path, "open", error);  // EINVAL reads "Not a file"
}

FileStatus ReadFileStart(const std::string& name, std::size_t limit, std::string& bytes, std::string_view action,
                         FileOps& ops) {
  std::string path;
  if (LookUpNoCase("", name, path, ops) < 0) return FileStatus::Failed(action, name, "look up", errno);
  // A name not found is opened as given, so that the open reports the reason.
  if (path.empty()) path = name;
  int fd = -1;
  struct stat st;
  FileStatus status = OpenRegularFile(path, fd, action, ops, O_RDONLY, &st);
  if (!status) return status;
  bytes.clear();
  // Room for the whole file at once: no copy of what was read so far each
  // time the string grows.
  if (st.st_size > 0) bytes.reserve(std::min(limit, std::size_t(st.st_size)));
  char piece[65536];
  while (bytes.size() < limit) {
    // With a limit of 100000 and a longer file, the first round asks for 65536 bytes and the
    // second for the remaining 34464. The size from fstat only reserves room; the reads decide
    // where the file ends.
    ssize_t got = ReadFully(ops, fd, piece, std::min(sizeof piece, limit - bytes.size()));
    if (got < 0) {
      int error = errno;
      ops.Close(fd);
      return FileStatus::Failed(action, path, "read", error);
    }
    bytes.append(piece, std::size_t(got));
    if (std::size_t(got) < sizeof piece) break;  // the end of the file
  }
  ops.Close(fd);
  return FileStatus::Ok();
}

FileStatus ReadWholeFile(const std::string& name, std::string& bytes, std::string_view action, FileOps& ops) {
  // npos is the largest size_t, so the limit does not cut the file.
  return ReadFileStart(name, std::string::npos, bytes, action, ops);
}

FileStatus RemoveIfExists(const std::string& name, std::string_view action, FileOps& ops) {
  std::string path;
  if (LookUpNoCase("", name, path, ops) < 0) return FileStatus::Failed(action, name, "look up", errno);
  if (path.empty()) return FileStatus::Ok();
  // The file may vanish between the look-up and this call; ENOENT then counts as success, since it
  // is gone either way.
  if (ops.Unlink(path) != 0 && errno != ENOENT) return FileStatus::Failed(action, path, "delete", errno);
  return FileStatus::Ok();
}

}  // namespace tessel::dosfile
