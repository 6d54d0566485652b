#include "tesview/viewed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_names.h"
#include "tesview/display_texts.h"

namespace tessel::tesview {
namespace {

// Reads up to `length` bytes at `offset`, retrying short reads; returns the
// number read.
size_t ReadAt(int fd, char* out, size_t length, int64_t offset) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = pread(fd, out + done, length - done, off_t(offset + int64_t(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  return done;
}

}  // namespace

ViewedFile::~ViewedFile() { CloseViewedFile(*this); }

OpenOutcome OpenViewedFile(ViewedFile& file, const std::string& name) {
  CloseViewedFile(file);
  std::string onDisk = dosfile::FindFileNoCase("", name);
  if (onDisk.empty()) return OpenOutcome::kMissing;
  // O_NONBLOCK: a named pipe under the name must not make the open wait
  // for a writer; it is refused below like anything but a plain file.
  int fd = open(onDisk.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return OpenOutcome::kMissing;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < kRecordBytes) {
    close(fd);
    return OpenOutcome::kNoRecord;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.fd = fd;
  file.name = onDisk;
  file.recordCount = int64_t(info.st_size) / kRecordBytes;
  return OpenOutcome::kOpened;
}

void CloseViewedFile(ViewedFile& file) {
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
  file.recordCount = 0;
}

void ReadViewRecord(const ViewedFile& file, int64_t number, std::string& buffer) {
  buffer.resize(kRecordBytes);
  size_t got = file.fd < 0 ? 0
                           : ReadAt(file.fd, buffer.data(), kRecordBytes,
                                    (number - 1) * int64_t(kRecordBytes));
  for (size_t i = got; i < size_t(kRecordBytes); ++i) buffer[i] = ' ';
}

int64_t ReadViewRecords(const ViewedFile& file, int64_t first, int64_t last, std::string& buffer) {
  if (file.fd < 0 || last < first) return 0;
  size_t length = size_t(last - first + 1) * kRecordBytes;
  buffer.resize(length);
  size_t got = ReadAt(file.fd, buffer.data(), length, (first - 1) * int64_t(kRecordBytes));
  return int64_t(got / kRecordBytes);
}

}  // namespace tessel::tesview
