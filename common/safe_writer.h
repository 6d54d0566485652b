// The safe replace that never leaves a file half written: a temp file in
// the same directory, flushed, renamed over the target in one step.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_ops.h"
#include "common/terminating_signals.h"

namespace tessel::dosfile {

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

}  // namespace tessel::dosfile
