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

#include "common/card.h"
#include "common/card_lock.h"
#include "common/sync_journal.h"

namespace tessel::tesconv {

namespace {

constexpr const char* kAction = "Convert";

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Closes the named file however the conversion ends.
class InputFile {
 public:
  InputFile(dosfile::FileOps& ops, int fd) : ops_(ops), fd_(fd) {}
  ~InputFile() {
    if (fd_ >= 0) ops_.Close(fd_);
  }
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

// 1 when `path` is `file` itself, 0 when it is not (or is missing), -1
// with errno when it cannot be looked at.
int SameFile(const std::string& path, const struct stat& file, dosfile::FileOps& ops) {
  struct stat other;
  if (ops.Lstat(path, &other) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
  return other.st_dev == file.st_dev && other.st_ino == file.st_ino ? 1 : 0;
}

// The work file is "Temp.@@@" in the current directory, or beside the file
// a symbolic link points to. 1 when `path` is it, 0 when not, -1 with
// errno when that cannot be told.
int IsWorkFile(const std::string& path, const struct stat& file, dosfile::FileOps& ops) {
  if (const int same = SameFile(kTempName, file, ops); same != 0) return same;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return 0;
  std::string resolved = real;
  std::free(real);
  return SameFile(resolved.substr(0, resolved.rfind('/') + 1) + kTempName, file, ops);
}

// Only a regular file can be converted, and never the work file itself:
// the work file is emptied before it is written.
dosfile::FileStatus OpenInput(const std::string& path, int& fd, dosfile::FileOps& ops) {
  struct stat input;
  const dosfile::FileStatus opened = dosfile::OpenRegularFile(path, fd, kAction, ops, O_RDONLY, &input);
  if (!opened && opened.errorNumber == EINVAL) return Refused(path, "not a regular file", EINVAL);
  if (!opened) return opened;
  const int workFile = IsWorkFile(path, input, ops);
  if (workFile < 0) return dosfile::FileStatus::Failed(kAction, kTempName, "stat", errno);
  if (workFile > 0) return Refused(path, "is the converter's work file; rename it first", EINVAL);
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
    ssize_t got = dosfile::ReadFully(ops, fd, buffer.get(), kChunkSize);
    if (got < 0) return dosfile::FileStatus::Failed(kAction, path, "read", errno);
    if (got == 0) return dosfile::FileStatus::Ok();
    TurnNulIntoSpace(buffer.get(), std::size_t(got));
    dosfile::FileStatus status = writer.Write(buffer.get(), std::size_t(got));
    if (!status || std::size_t(got) < kChunkSize) return status;  // a short chunk ends the file
  }
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if (!IsUtf8Continuation(text[i])) return 0;
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
      (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
    return 0;
  return length;
}

}  // namespace

std::string VisibleText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 || c == 0x7F) {
      shown += '^';
      shown += char(c ^ 0x40);  // ESC is ^[, DEL is ^?
      ++at;
      continue;
    }
    if (c < 0x80) {
      shown += char(c);
      ++at;
      continue;
    }
    // U+0080-U+009F are the terminal's 8-bit controls (CSI, OSC …).
    std::size_t length = Utf8Length(text.substr(at));
    bool control = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
    if (length > 0 && !control) {
      shown.append(text, at, length);
      at += length;
      continue;
    }
    for (std::size_t end = at + std::max<std::size_t>(length, 1); at < end; ++at) {
      const unsigned char b = static_cast<unsigned char>(text[at]);
      shown += "\\x";
      shown += kHex[b >> 4];
      shown += kHex[b & 0xF];
    }
  }
  return shown;
}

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

namespace {

// The conversion itself, the card file's lock held.
dosfile::FileStatus ConvertLockedFile(const std::string& path, dosfile::FileOps& ops) {
  // A sync's change of the card and note files that a crash cut short is
  // finished first: converted, the card file would no longer be one the
  // change knows.
  if (dosfile::FileStatus finished = FinishSyncStep(path, ops); !finished) return finished;
  int fd = -1;
  dosfile::FileStatus status = OpenInput(path, fd, ops);
  InputFile input(ops, fd);
  if (!status) return status;
  // The writer removes "Temp.@@@" again on any failure before the rename.
  dosfile::SafeWriter writer(ops, kAction);
  status = writer.Begin(path, kTempName);
  if (status) status = CopyConverted(ops, input.fd(), path, writer);
  if (status) status = writer.Commit();
  return status;
}

}  // namespace

dosfile::FileStatus ConvertFile(const std::string& name, dosfile::FileOps& ops) {
  std::string path = dosfile::DiskName(name, ops);
  // A card file that a running tessel has loaded would be written back
  // over by its next save; held from before the read until the rename, the
  // lock keeps a tessel that starts meanwhile from loading the old bytes.
  CardLock lock(ops);
  if (lock.Take(path) == CardLockResult::InUse)
    return dosfile::FileStatus::Failed(kAction, path, "open in tessel", EBUSY);
  const dosfile::FileStatus status = ConvertLockedFile(path, ops);
  lock.Release();  // once the files are closed and renamed
  return status;
}

std::string FailureMessage(const dosfile::FileStatus& status) {
  // The detail holds the typed name and names from the disk: their
  // control bytes are shown, never sent to the terminal.
  return "tesconv: error " + std::to_string(status.errorNumber) + ": " + VisibleText(status.detail);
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
