// The file layer's system calls behind one table (FileOps), so that a test
// can make any one of them fail, and the few loops and checks every
// program needs on top of them: whole reads and writes, the opening of a
// regular file, whole-file reads and the removal of a file.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::dosfile {

// The outcome of a file operation: ok, or what failed and why.
struct FileStatus {
  int errorNumber = 0;  // errno of the failing step; 0 when ok
  std::string detail;   // e.g. "tempfile.$$$: write: No space left on device"
  std::string summary;  // at most 19 characters, for the message slot

  bool ok() const { return detail.empty(); }
  explicit operator bool() const { return ok(); }

  static FileStatus Ok() { return {}; }
  // `action` is a short word for the summary ("Save", "Backup" …), `name`
  // and `step` say where it failed, `error` is the errno.
  static FileStatus Failed(std::string_view action, std::string_view name, std::string_view step, int error);
  // Keeps the first failure; an ok status changes nothing.
  void Merge(const FileStatus& other);
};

// A short reason for an errno ("Disk full", "Read-only" …), at most 10
// characters, so that it shows whole after the longest action word
// ("Capture: ", "Setting: ") in the 19 characters of the message slot.
// An error no user meets on a file shows as "Error" and its number.
std::string ShortReason(int error);

// The system calls the file layer makes. The real ones by default; a test
// overrides some of them to fail at a chosen step. Each returns what the
// system call returns and sets errno on failure.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int Open(const std::string& path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* data, std::size_t size);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Fsync(int fd);
  // Asks the disk to start writing the file's data now (sync_file_range),
  // so that several files are written together; only a hint: Fsync still
  // waits for the data and reports its failure.
  virtual int StartWriteback(int fd);
  virtual int Fchmod(int fd, mode_t mode);
  virtual int Close(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  // Rename that fails with EEXIST instead of replacing an existing file.
  virtual int RenameNoReplace(const std::string& from, const std::string& to);
  virtual int Unlink(const std::string& path);
  virtual int Access(const std::string& path, int mode);
  // Copies the file system makes itself: a clone of the whole of `from`
  // into the empty `to` (FICLONE, where blocks can be shared), and up to
  // `size` bytes from `from`'s offset to `to`'s (copy_file_range). -1 with
  // errno where the file system does not offer them.
  virtual int Clone(int from, int to);
  virtual ssize_t CopyRange(int from, int to, std::size_t size);
  virtual ssize_t Pread(int fd, void* data, std::size_t size, off_t offset);
  virtual ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset);
  virtual int Ftruncate(int fd, off_t size);
  virtual int Fstat(int fd, struct stat* info);
  // SEEK_DATA and SEEK_HOLE included, where the file system offers them.
  virtual off_t Lseek(int fd, off_t offset, int whence);
  virtual int Flock(int fd, int operation);
  // F_GETFL and F_SETFL: a descriptor's status flags.
  virtual int Fcntl(int fd, int command, int argument);
  virtual int Stat(const std::string& path, struct stat* info);
  // The status of `path` itself, a symbolic link not followed.
  virtual int Lstat(const std::string& path, struct stat* info);
  // The names in the directory `dir` ("" is the current one), "." and ".."
  // left out, in directory order (opendir, readdir, closedir). A directory
  // that cannot be opened, or read to its end, gives -1 with errno and no
  // names.
  virtual int ListDirectory(const std::string& dir, std::vector<std::string>& names);
  virtual int Mkdir(const std::string& path, mode_t mode);
  // Creates and opens a new private file from `pattern`, whose last six
  // characters "XXXXXX" it replaces (mkstemp).
  virtual int MakeTemp(std::string& pattern);
};

// The real system calls (stateless).
FileOps& RealFileOps();

// Reads until `size` bytes are in or the file ends, a call that the
// system interrupts tried again. The bytes read (fewer only at the end of
// the file), or -1 with errno.
ssize_t ReadFully(FileOps& ops, int fd, void* data, std::size_t size);
// The same from `offset` on, leaving the file offset alone.
ssize_t PreadFully(FileOps& ops, int fd, void* data, std::size_t size, off_t offset);
// Writes all `size` bytes, through short writes and interrupted calls.
// False with errno on failure; a write that takes nothing counts as a full
// disk (ENOSPC).
bool WriteFully(FileOps& ops, int fd, const void* data, std::size_t size);
bool WriteFully(FileOps& ops, int fd, std::string_view bytes);

// Opens `path` when it is a regular file: for reading by default, or with
// `flags` (O_WRONLY, O_RDWR, O_CREAT … ; a created file gets mode 0666
// less the umask). A named pipe or a device is refused at once (it could
// make the program wait for ever or read without end), a directory too;
// `fd` is then -1. `info`, when given, receives the file's status.
FileStatus OpenRegularFile(const std::string& path, int& fd, std::string_view action, FileOps& ops = RealFileOps(),
                           int flags = O_RDONLY, struct stat* info = nullptr);

// Reads a whole file into `bytes`.
FileStatus ReadWholeFile(const std::string& name, std::string& bytes, std::string_view action,
                         FileOps& ops = RealFileOps());
// Reads at most `limit` bytes from the start of a file into `bytes`.
FileStatus ReadFileStart(const std::string& name, std::size_t limit, std::string& bytes, std::string_view action,
                         FileOps& ops = RealFileOps());

// Deletes a file if it exists (name matched without regard to case); a
// missing file is not a failure.
FileStatus RemoveIfExists(const std::string& name, std::string_view action, FileOps& ops = RealFileOps());

}  // namespace tessel::dosfile
