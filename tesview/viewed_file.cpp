#include "tesview/viewed_file.h"

#include <sys/stat.h>

#include "common/file_names.h"
#include "tesview/display_texts.h"

namespace tessel::tesview {
namespace {

// Reads up to `length` bytes at `offset`; returns the number read (a read
// that fails ends the bytes there).
size_t ReadAt(const ViewedFile& file, char* out, size_t length, int64_t offset) {
  const ssize_t got = dosfile::PreadFully(*file.ops, file.fd, out, length, off_t(offset));
  return got < 0 ? 0 : size_t(got);
}

}  // namespace

ViewedFile::~ViewedFile() { CloseViewedFile(*this); }

OpenOutcome OpenViewedFile(ViewedFile& file, const std::string& name, dosfile::FileOps& ops) {
  CloseViewedFile(file);
  std::string onDisk = dosfile::FindFileNoCase("", name);
  if (onDisk.empty()) return OpenOutcome::kMissing;
  // A named pipe under the name must not make the open wait for a writer:
  // it is refused like anything but a plain file.
  int fd = -1;
  struct stat info {};
  const dosfile::FileStatus opened = dosfile::OpenRegularFile(onDisk, fd, "View", ops, O_RDONLY, &info);
  if (!opened && opened.errorNumber != EINVAL && opened.errorNumber != EISDIR) return OpenOutcome::kMissing;
  if (!opened || info.st_size < kRecordBytes) {
    if (fd >= 0) ops.Close(fd);
    return OpenOutcome::kNoRecord;
  }
  file.ops = &ops;
  file.fd = fd;
  file.name = onDisk;
  file.recordCount = int64_t(info.st_size) / kRecordBytes;
  return OpenOutcome::kOpened;
}

void CloseViewedFile(ViewedFile& file) {
  if (file.fd >= 0) file.ops->Close(file.fd);
  file.fd = -1;
  file.recordCount = 0;
}

void ReadViewRecord(const ViewedFile& file, int64_t number, std::string& buffer) {
  buffer.resize(kRecordBytes);
  size_t got = file.fd < 0 ? 0
                           : ReadAt(file, buffer.data(), kRecordBytes,
                                    (number - 1) * int64_t(kRecordBytes));
  for (size_t i = got; i < size_t(kRecordBytes); ++i) buffer[i] = ' ';
}

int64_t ReadViewRecords(const ViewedFile& file, int64_t first, int64_t last, std::string& buffer) {
  if (file.fd < 0 || last < first) return 0;
  size_t length = size_t(last - first + 1) * kRecordBytes;
  buffer.resize(length);
  size_t got = ReadAt(file, buffer.data(), length, (first - 1) * int64_t(kRecordBytes));
  return int64_t(got / kRecordBytes);
}

}  // namespace tessel::tesview
