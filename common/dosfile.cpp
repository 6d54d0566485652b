/*
 * Looks files up by name without regard to letter case and reads, copies, replaces and deletes
 * them, reporting failures as a FileStatus. Reading and writing go through a FileOps object, while
 * name lookups call the system directly. A replacement runs through SafeWriter in a fixed order:
 * Begin, then the writes or CopyFileStart, then Commit. A step that fails inside the writer aborts
 * it and removes the temp file, so later steps answer EBADF until the next Begin. CopyFileStart
 * works on the writer's own descriptor and leaves the Commit to its caller.
 */
#include "common/dosfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/text_fold.h"

namespace tessel::dosfile {

namespace {

constexpr std::size_t kSummaryWidth = 19;

// stat follows symbolic links, so a link to a regular file counts, while a directory or a dangling
// link does not.
bool IsRegularFile(const std::string& dir, const std::string& name) {
  std::string path = dir.empty() ? name : dir + "/" + name;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Every entry of a directory except "." and "..", in directory order.
std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  // A directory that cannot be opened gives the same answer as an empty one.
  if (!d) return names;
  while (dirent* entry = ::readdir(d)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(d);
  return names;
}

// "a/b.txt" gives "a", "/b.txt" gives "/", and a bare "b.txt" gives ".", so the result can be
// opened as a directory or prefixed to a file name.
std::string DirectoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A path that does not exist or is no link comes back unchanged, which lets Begin create new
// files. realpath follows a whole chain of links and allocates its result, which has to be freed
// here.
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

FileStatus FileStatus::Failed(std::string_view action, std::string_view name, std::string_view step,
                              int error) {
  FileStatus status;
  status.errorNumber = error;
  // ok() tests whether detail is empty. The fixed ": " parts make this a failure even when name
  // and step are empty.
  status.detail = std::string(name) + ": " + std::string(step) + ": " + std::strerror(error);
  status.summary = std::string(action) + ": " + ShortReason(error);
  // A longer action word costs the end of the reason: "Configure: No network" has 21 characters
  // and is cut to "Configure: No netwo".
  if (status.summary.size() > kSummaryWidth) status.summary.resize(kSummaryWidth);
  return status;
}

void FileStatus::Merge(const FileStatus& other) {
  if (ok() && !other.ok()) *this = other;
}

// New reasons must keep to 10 characters. The default does so for numbers of up to four digits: 71
// gives "Error 71". On Linux EWOULDBLOCK equals EAGAIN and ENOTSUP equals EOPNOTSUPP, so adding
// either as a case would not compile.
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
    case EINVAL:
    case ENXIO:
    case ENODEV: return "Not a file";
    case ETXTBSY:
    case EBUSY: return "File busy";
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

// An open interrupted by a signal is repeated here, so callers need no loop of their own. Read,
// Write, Pwrite and CopyRange do not repeat, and their callers check for EINTR. O_CLOEXEC keeps
// the descriptor from passing to programs started later.
int FileOps::Open(const std::string& path, int flags, mode_t mode) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}
ssize_t FileOps::Read(int fd, void* data, std::size_t size) { return ::read(fd, data, size); }
ssize_t FileOps::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileOps::Fsync(int fd) { return ::fsync(fd); }
int FileOps::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileOps::Close(int fd) { return ::close(fd); }
int FileOps::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}
// Errors other than EINVAL and ENOSYS, EEXIST among them, are the final answer. Those two lead to
// link and unlink, during which the file has both names for a moment.
int FileOps::RenameNoReplace(const std::string& from, const std::string& to) {
  int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result == 0 || (errno != EINVAL && errno != ENOSYS)) return result;
  // File systems without RENAME_NOREPLACE: a hard link also refuses an
  // existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  return ::unlink(from.c_str());
}
int FileOps::Unlink(const std::string& path) { return ::unlink(path.c_str()); }
int FileOps::Access(const std::string& path, int mode) { return ::access(path.c_str(), mode); }
// The ioctl is made on the destination and takes the source as its argument, hence the swapped
// order.
int FileOps::Clone(int from, int to) { return ::ioctl(to, FICLONE, from); }
// Null offsets make the kernel use and advance the file offsets of both descriptors. CopyExtent
// relies on this to go on with plain reads and writes where the kernel stopped.
ssize_t FileOps::CopyRange(int from, int to, std::size_t size) {
  return ::copy_file_range(from, nullptr, to, nullptr, size, 0);
}

int FileOps::Fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
off_t FileOps::Lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
ssize_t FileOps::Pread(int fd, void* data, std::size_t size, off_t offset) { return ::pread(fd, data, size, offset); }
ssize_t FileOps::Pwrite(int fd, const void* data, std::size_t size, off_t offset) {
  return ::pwrite(fd, data, size, offset);
}
int FileOps::Ftruncate(int fd, off_t size) { return ::ftruncate(fd, size); }

FileOps& RealFileOps() {
  static FileOps real;  // stateless
  return real;
}

// The sizes are compared first because std::equal reads as many characters of b as a has.
bool SameNameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldLetter(x) == FoldLetter(y); });
}

// Returns the entry's name without `dir`. lstat does not follow links, so a dangling link counts
// as an existing name. With "README.txt" and "Readme.TXT" on disk, "readme.txt" finds
// "README.txt", since 'E' sorts before 'e'. A name containing a slash can be found only by the
// exact test, as directory entries contain none.
std::string FindFileNoCase(const std::string& dir, const std::string& name) {
  if (name.empty()) return {};
  std::string exact = dir.empty() ? name : dir + "/" + name;
  struct stat st;
  if (::lstat(exact.c_str(), &st) == 0) return name;
  std::string found;
  for (const std::string& entry : DirectoryEntries(dir)) {
    // Of several spellings, take the first in byte order so the choice
    // does not depend on the directory's order.
    if (SameNameNoCase(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  return found;
}

std::string DiskName(const std::string& name) {
  std::string found = FindFileNoCase("", name);
  return found.empty() ? name : found;
}

bool FileExistsNoCase(const std::string& name) { return !FindFileNoCase("", name).empty(); }

// Greedy match that remembers the last star and where its run ends in the name. For "*.TXT" and
// "a.b.txt" the star first takes nothing, then "a"; the dot matches but 'T' fails against 'b', so
// the star grows to "a." and then "a.b", after which ".txt" matches. The dot is an ordinary
// character: "*.*" does not match "README".
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || FoldLetter(pattern[p]) == FoldLetter(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListMatching(const std::string& pattern) {
  std::vector<std::string> names;
  for (std::string& entry : DirectoryEntries(""))
    if (WildcardMatch(pattern, entry) && IsRegularFile("", entry)) names.push_back(std::move(entry));
  return names;
}

std::string CurrentDirectory() {
  std::string path(4096, '\0');
  // The buffer has to hold the path and its terminating zero; a longer path makes getcwd fail and
  // gives ".". The resize then cuts off the unused zero bytes.
  if (!::getcwd(path.data(), path.size())) return ".";
  path.resize(std::strlen(path.c_str()));
  return path;
}

SafeWriter::SafeWriter(FileOps& ops, std::string action) : ops_(ops), action_(std::move(action)) {}

SafeWriter::~SafeWriter() { Abort(); }

// Callers pass errno by value, so the close and unlink in Abort cannot change the error that is
// reported.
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
  target_ = ResolveLink(target);
  std::string temp = tempName.empty() ? target_ + ".$$$" : tempName;
  // If "a.txt" links to "/data/a.txt", a temp name of "a.tmp" becomes "/data/a.tmp".
  if (target_ != target && !tempName.empty()) temp = DirectoryOf(target_) + "/" + FileNameOf(tempName);
  struct stat st;
  keepMode_ = ::stat(target_.c_str(), &st) == 0;
  if (keepMode_) {
    mode_ = st.st_mode & 07777;
    // Renaming over a file needs write permission on its directory, not on the file, so without
    // this test a read-only target would be replaced.
    if (ops_.Access(target_, W_OK) != 0) return Fail(target_, "open", errno);
  }
  // Signals are held back before the temp file exists; one arriving between its creation and the
  // setting of temp_ could otherwise leave it behind.
  deferral_.emplace();
  // A leftover temp file (or anything planted under its name) is removed,
  // never written through.
  if (ops_.Unlink(temp) != 0 && errno != ENOENT) return Fail(temp, "remove", errno);
  // O_EXCL makes the open fail if the name has reappeared since the unlink. The mode 0666, less
  // the umask, is what a new target keeps; for an existing one Commit sets the saved mode.
  fd_ = ops_.Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  if (fd_ < 0) return Fail(temp, "create", errno);
  // Recorded only once the file is created, so that a failure before this point does not make
  // Abort unlink a file this writer did not make.
  temp_ = temp;
  return FileStatus::Ok();
}

// A write may take fewer bytes than asked: if 4096 of 5000 are accepted, the loop goes on with the
// remaining 904. A result of zero is reported as a full disk, since repeating it might not end.
FileStatus SafeWriter::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return FileStatus::Failed(action_, target_, "write", EBADF);
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ops_.Write(fd_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Fail(temp_, "write", errno);
    if (written == 0) return Fail(temp_, "write", ENOSPC);
    bytes += written;
    size -= std::size_t(written);
  }
  return FileStatus::Ok();
}

// Same loop as Write, but pwrite takes an explicit position, so `offset` has to advance along with
// the data.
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
  // ftruncate leaves the file offset where it was, so without the seek a following Write would not
  // start at the new end.
  if (ops_.Lseek(fd_, size, SEEK_SET) != size) return Fail(temp_, "seek", errno);
  return FileStatus::Ok();
}

FileStatus SafeWriter::Commit() {
  if (fd_ < 0) return FileStatus::Failed(action_, target_, "write", EBADF);
  // The mode is set before the fsync, so both the contents and the permissions are in place when
  // the rename makes the file visible.
  if (keepMode_ && ops_.Fchmod(fd_, mode_) != 0) return Fail(temp_, "chmod", errno);
  // Flushing must come before the rename; otherwise a crash could leave the target's name on a
  // file whose data never reached the disk.
  if (ops_.Fsync(fd_) != 0) return Fail(temp_, "fsync", errno);
  int fd = fd_;
  // Cleared before the close so that Abort, called through Fail, does not close the same number
  // again. On Linux the descriptor is released even when close reports an error.
  fd_ = -1;
  if (ops_.Close(fd) != 0) {
    int error = errno;
    return Fail(temp_, "close", error);
  }
  if (ops_.Rename(temp_, target_) != 0) return Fail(target_, "rename", errno);
  // The temp name no longer exists after the rename; clearing it keeps a later Abort from
  // unlinking whatever has that name by then.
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

// May be called in any state and repeatedly: Begin, Fail and the destructor all do so, and after a
// successful Commit it finds nothing to remove. The deferral ends last, so waiting signals arrive
// when the temp file is gone.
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
  // An early failure skips the remaining steps, and the writer's destructor clears up whatever is
  // left on return.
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
  // Both offsets are set to `from` because the extent must land at the same place in the temp
  // file; what is skipped between extents becomes a hole.
  if (ops.Lseek(in, from, SEEK_SET) != from) return FileStatus::Failed(action, inName, "seek", errno);
  if (ops.Lseek(out, from, SEEK_SET) != from) return FileStatus::Failed(action, inName, "seek", errno);
  off_t done = 0;
  while (done < size) {
    const ssize_t copied = ops.CopyRange(in, out, std::min<std::uint64_t>(kKernelPiece, std::uint64_t(size - done)));
    if (copied < 0 && errno == EINTR) continue;
    // Zero or an error other than EINTR ends the kernel copy without a report. `done` and both
    // file offsets then agree, so the loop below takes over at that byte.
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

// Walks the file from one data extent to the next. With length 10000, data at 0-4096 and from 8192
// on, and a hole between, it copies [0, 4096), jumps to 8192 and copies [8192, 10000). A read or
// seek failure leaves the writer open, and its temp file goes when the caller aborts or destroys
// it.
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
    // Guarantees that `position` moves forward, so the loop ends whatever the file system answers.
    if (hole <= data) hole = end;
    FileStatus status = CopyExtent(in, inName, data, hole - data, writer, action, ops);
    if (!status) return status;
    position = hole;
  }
  // Gives the file its full length when it ends in a hole, which no write has reached.
  return writer.Resize(end);
}

FileStatus OpenRegularFile(const std::string& path, int& fd, std::string_view action, FileOps& ops) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer.
  fd = ops.Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return FileStatus::Failed(action, path, "open", errno);
  struct stat st;
  // The type is checked on the open descriptor rather than the path, so the file tested is the one
  // that will be read.
  int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? 0 : EINVAL;
  if (error == 0) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return FileStatus::Ok();
  }
  ops.Close(fd);
  fd = -1;
  FileStatus status = FileStatus::Failed(action, path, "open", error);
  if (error == EINVAL) status.summary = (std::string(action) + ": Not a file").substr(0, kSummaryWidth);
  return status;
}

// If the file cannot be opened, `bytes` keeps its old contents; after a read error it holds what
// was read up to then.
FileStatus ReadFileStart(const std::string& name, std::size_t limit, std::string& bytes, std::string_view action,
                         FileOps& ops) {
  std::string path = DiskName(name);
  int fd = -1;
  FileStatus status = OpenRegularFile(path, fd, action, ops);
  if (!status) return status;
  bytes.clear();
  // Room for the whole file at once: no copy of what was read so far each
  // time the string grows.
  struct stat st;
  // The size is only a hint for the allocation. The loop reads until end of file or `limit`, so a
  // file that grows or shrinks meanwhile is handled too.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(std::min(limit, std::size_t(st.st_size)));
  char piece[65536];
  while (bytes.size() < limit) {
    // With a limit of 100000 the first call asks for 65536 bytes and, if it gets them, the next
    // for 34464.
    ssize_t got = ops.Read(fd, piece, std::min(sizeof piece, limit - bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      ops.Close(fd);
      return FileStatus::Failed(action, path, "read", error);
    }
    if (got == 0) break;
    bytes.append(piece, std::size_t(got));
  }
  ops.Close(fd);
  return FileStatus::Ok();
}

FileStatus ReadWholeFile(const std::string& name, std::string& bytes, std::string_view action, FileOps& ops) {
  // npos is the largest size_t value, so the limit has no practical effect.
  return ReadFileStart(name, std::string::npos, bytes, action, ops);
}

FileStatus RemoveIfExists(const std::string& name, std::string_view action, FileOps& ops) {
  std::string path = FindFileNoCase("", name);
  if (path.empty()) return FileStatus::Ok();
  // ENOENT here means the file vanished between the lookup and the unlink, which is the wanted
  // result anyway.
  if (ops.Unlink(path) != 0 && errno != ENOENT) return FileStatus::Failed(action, path, "delete", errno);
  return FileStatus::Ok();
}

}  // namespace tessel::dosfile
