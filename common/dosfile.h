// Files as the programs see them: names matched without regard to letter
// case, wildcard listings, and the safe replace that never leaves a file
// half written (temp file in the same directory, flushed, renamed over the
// target in one step).
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/terminating_signals.h"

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
  virtual int Fstat(int fd, struct stat* info);
  // SEEK_DATA and SEEK_HOLE included, where the file system offers them.
  virtual off_t Lseek(int fd, off_t offset, int whence);
  virtual ssize_t Pread(int fd, void* data, std::size_t size, off_t offset);
  virtual ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset);
  virtual int Ftruncate(int fd, off_t size);
};

// The real system calls (stateless).
FileOps& RealFileOps();

// The name of the entry in `dir` that matches `name` without regard to
// ASCII letter case, as it is spelled on disk; an exact match is preferred.
// Empty when there is none. `dir` empty means the current directory.
std::string FindFileNoCase(const std::string& dir, const std::string& name);
// The name to use for `name` in the current directory: the spelling on
// disk when such a file exists, else `name` itself (to create it).
std::string DiskName(const std::string& name);
bool FileExistsNoCase(const std::string& name);

// Regular files of the current directory whose names match the DOS
// wildcard `pattern` ("*" any run, "?" one character) without regard to
// case, as spelled on disk, in directory order.
std::vector<std::string> ListMatching(const std::string& pattern);
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Case-insensitive comparison of two names (ASCII letters folded).
bool SameNameNoCase(std::string_view a, std::string_view b);

// The current directory as an absolute path.
std::string CurrentDirectory();

// Writes a file through a temp file next to it: Begin creates the temp,
// Write appends to it, Commit flushes it (fsync) and renames it over the
// target in one step. Until Commit succeeds the target is untouched; any
// failure, or destruction without Commit, removes the temp file. From
// Begin until the temp file is renamed or removed, the terminating signals
// wait, so an orderly end never leaves the temp file behind.
class SafeWriter {
 public:
  // `action` names the operation in failure summaries ("Save", "Backup").
  SafeWriter(FileOps& ops, std::string action);
  ~SafeWriter();
  SafeWriter(const SafeWriter&) = delete;
  SafeWriter& operator=(const SafeWriter&) = delete;

  // `tempName` empty means `target` + ".$$$". A target that exists but
  // may not be written is refused (it stays as it is).
  FileStatus Begin(const std::string& target, const std::string& tempName = "");
  FileStatus Write(const void* data, std::size_t size);
  FileStatus Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Writes at `offset` of the temp file, leaving its file offset alone.
  FileStatus WriteAt(off_t offset, const void* data, std::size_t size);
  // Makes the temp file `size` bytes long (a longer one ends in a hole)
  // and moves its file offset to the end, so Write appends after it.
  FileStatus Resize(off_t size);
  FileStatus Commit();
  void Abort();
  // The temp file between Begin and Commit (-1 otherwise), for copies that
  // the file system makes into it.
  int descriptor() const { return fd_; }

 private:
  FileStatus Fail(std::string_view name, std::string_view step, int error);

  FileOps& ops_;
  std::string action_;
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool keepMode_ = false;
  mode_t mode_ = 0;
  std::optional<DeferTerminatingSignals> deferral_;
};

// Replaces (or creates) `target` with exactly `bytes`, crash-safely.
FileStatus ReplaceFile(const std::string& target, std::string_view bytes, std::string_view action,
                       FileOps& ops = RealFileOps(), const std::string& tempName = "");

// Copies the first `length` bytes of `in` (from its start) into the
// writer's temp file (from its start), which then ends there. Only the
// data of the file is copied, by the kernel where it can (copy_file_range),
// else in pieces of 4096 bytes; the holes of a sparse file stay holes,
// so a note file of many gigabytes that holds a few notes costs neither
// the time nor the disk space of its size. Memory does not grow with it.
FileStatus CopyFileStart(int in, const std::string& inName, std::uint64_t length, SafeWriter& writer,
                         std::string_view action, FileOps& ops = RealFileOps());

// Opens `path` for reading when it is a regular file. A named pipe or a
// device is refused at once (it could make the program wait for ever or
// read without end), a directory too; `fd` is then -1.
FileStatus OpenRegularFile(const std::string& path, int& fd, std::string_view action,
                           FileOps& ops = RealFileOps());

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
