#include "tesconv/converter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>

namespace tessel::tesconv {

namespace {

constexpr const char* kAction = "Convert";

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Closes the named file however the conversion ends.
class InputFile {
 public:
  InputFile(dosfile::FileOps& ops, int fd) : ops_(ops), fd_(fd) {}
  ~InputFile() { ops_.Close(fd_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  int fd() const { return fd_; }

 private:
  dosfile::FileOps& ops_;
  int fd_;
};

dosfile::FileStatus Refused(const std::string& name, const std::string& reason, int error) {
  dosfile::FileStatus status = dosfile::FileStatus::Failed(kAction, name, "open", error);
  status.detail = name + ": " + reason;
  return status;
}

bool SameFile(const std::string& path, const struct stat& file) {
  struct stat other;
  return ::lstat(path.c_str(), &other) == 0 && other.st_dev == file.st_dev && other.st_ino == file.st_ino;
}

// The work file is "Temp.@@@" in the current directory, or beside the file
// a symbolic link points to.
bool IsWorkFile(const std::string& path, const struct stat& file) {
  if (SameFile(kTempName, file)) return true;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return false;
  std::string resolved = real;
  std::free(real);
  return SameFile(resolved.substr(0, resolved.rfind('/') + 1) + kTempName, file);
}

// Only a regular file can be converted, and never the work file itself:
// the work file is emptied before it is written.
dosfile::FileStatus CheckInput(const std::string& path, int fd) {
  struct stat input;
  if (::fstat(fd, &input) != 0) return dosfile::FileStatus::Failed(kAction, path, "open", errno);
  if (S_ISDIR(input.st_mode)) return dosfile::FileStatus::Failed(kAction, path, "open", EISDIR);
  if (!S_ISREG(input.st_mode)) return Refused(path, "not a regular file", EINVAL);
  if (IsWorkFile(path, input)) return Refused(path, "is the converter's work file; rename it first", EINVAL);
  return dosfile::FileStatus::Ok();
}

// Eight bytes at a time: the high bit of each byte of `zero` is set exactly
// where the word holds a 0x00 byte (no carry crosses a byte), and 0x80
// shifted right by two is the space, 0x20.
void TurnNulIntoSpace(char* data, std::size_t size) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + at, 8);
    std::uint64_t zero = ~(((word & kLow7) + kLow7) | word) & kHigh;
    if (zero == 0) continue;
    word |= zero >> 2;
    std::memcpy(data + at, &word, 8);
  }
  for (; at < size; ++at)
    if (data[at] == '\0') data[at] = ' ';
}

dosfile::FileStatus CopyConverted(dosfile::FileOps& ops, int fd, const std::string& path,
                                  dosfile::SafeWriter& writer) {
  std::unique_ptr<char[]> buffer(new char[kChunkSize]);
  for (;;) {
    ssize_t got = ops.Read(fd, buffer.get(), kChunkSize);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return dosfile::FileStatus::Failed(kAction, path, "read", errno);
    if (got == 0) return dosfile::FileStatus::Ok();
    TurnNulIntoSpace(buffer.get(), std::size_t(got));
    dosfile::FileStatus status = writer.Write(buffer.get(), std::size_t(got));
    if (!status) return status;
  }
}

}  // namespace

std::string ReadAnswer(std::istream& in) {
  // Enough bytes for 64 characters of up to four bytes each and a CR; the
  // rest of a longer line is read and dropped.
  constexpr std::size_t kKeptBytes = 4 * kNameLength + 1;
  std::string line;
  bool whole = true;
  for (int c; (c = in.get()) != std::char_traits<char>::eof() && c != '\n';) {
    if (line.size() < kKeptBytes) {
      line += char(c);
    } else {
      whole = false;
    }
  }
  if (whole && !line.empty() && line.back() == '\r') line.pop_back();
  line.erase(std::min(line.find('\0'), line.size()));
  std::size_t characters = 0, end = 0;
  for (; end < line.size(); ++end) {
    if (IsUtf8Continuation(line[end])) continue;
    if (characters == kNameLength) break;
    ++characters;
  }
  line.resize(end);
  return line;
}

dosfile::FileStatus ConvertFile(const std::string& name, dosfile::FileOps& ops) {
  std::string path = dosfile::DiskName(name);
  int fd = ops.Open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK, 0);
  if (fd < 0) return dosfile::FileStatus::Failed(kAction, path, "open", errno);
  InputFile input(ops, fd);
  dosfile::FileStatus status = CheckInput(path, fd);
  if (!status) return status;
  // The writer removes "Temp.@@@" again on any failure before the rename.
  dosfile::SafeWriter writer(ops, kAction);
  status = writer.Begin(path, kTempName);
  if (status) status = CopyConverted(ops, input.fd(), path, writer);
  if (status) status = writer.Commit();
  return status;
}

std::string FailureMessage(const dosfile::FileStatus& status) {
  return "tesconv: error " + std::to_string(status.errorNumber) + ": " + status.detail;
}

int FailureExitStatus(const dosfile::FileStatus& status) {
  return status.errorNumber > 0 && status.errorNumber < 256 ? status.errorNumber : 1;
}

int RunConverter(std::istream& in, std::ostream& out, std::ostream& err, dosfile::FileOps& ops) {
  out << kPrompt << std::flush;
  std::string name = ReadAnswer(in);
  if (name.empty()) return 0;
  dosfile::FileStatus status = ConvertFile(name, ops);
  if (status) return 0;
  err << FailureMessage(status) << std::endl;
  return FailureExitStatus(status);
}

}  // namespace tessel::tesconv
