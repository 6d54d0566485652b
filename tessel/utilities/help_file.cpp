/*
 * Serves fixed-length help lines by number from a file or from memory, and works out which line
 * tops the window. Open and UseBytes each drop the earlier source and set the line count that
 * bounds later reads. ReadLine and FindLine both go through ReadPage and its single buffer, so
 * each call replaces the page PageLine looks into.
 */
#include "tessel/utilities/help_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "common/console/keys.h"
#include "common/text_fold.h"

namespace tessel::utilities {
namespace {

// Lines read at once while searching.
constexpr int kSearchChunkLines = 256;

}  // namespace

int HelpLineCount(std::uint64_t size) {
  const std::uint64_t lines = size / kHelpLineBytes;
  // Far beyond any help file; keeps the line numbers in an int.
  constexpr std::uint64_t kMostLines = 1'000'000'000;
  return int(std::min(lines, kMostLines));
}

HelpFile::~HelpFile() { Close(); }

dosfile::FileStatus HelpFile::Open(const std::string& path) {
  Close();
  int fd = -1;
  struct stat info {};
  dosfile::FileStatus status = dosfile::OpenRegularFile(path, fd, "Help", ops_, O_RDONLY, &info);
  if (!status.ok()) return status;
  fd_ = fd;
  lines_ = HelpLineCount(std::uint64_t(info.st_size));
  return status;
}

void HelpFile::UseBytes(std::string bytes) {
  Close();
  inMemory_ = true;
  bytes_ = std::move(bytes);
  lines_ = HelpLineCount(bytes_.size());
}

void HelpFile::Close() {
  if (fd_ >= 0) ops_.Close(fd_);
  fd_ = -1;
  inMemory_ = false;
  bytes_.clear();
  lines_ = 0;
}

bool HelpFile::ReadPage(int first, int count) {
  buffer_.clear();
  // This check also covers a closed file, whose line count is 0.
  if (first < 1 || count < 1 || first + count - 1 > lines_) return false;
  const std::uint64_t offset = std::uint64_t(first - 1) * kHelpLineBytes;
  const std::size_t size = std::size_t(count) * kHelpLineBytes;
  if (inMemory_) {
    buffer_.assign(bytes_, std::size_t(offset), size);
    return buffer_.size() == size;
  }
  if (fd_ < 0) return false;
  buffer_.resize(size);
  // A file that shrank since it was opened ends the lines early.
  const ssize_t got = dosfile::PreadFully(ops_, fd_, buffer_.data(), size, off_t(offset));
  const std::size_t done = got < 0 ? 0 : std::size_t(got);
  buffer_.resize(done);
  return done == size;
}

// The view points into buffer_ and lasts only until the next read or search; i must lie within the
// page last read.
std::string_view HelpFile::PageLine(int i) const {
  return std::string_view(buffer_).substr(std::size_t(i) * kHelpLineBytes, kHelpLineWidth);
}

bool HelpFile::ReadLine(int line, std::string& text) {
  if (!ReadPage(line, 1)) {
    text.assign(kHelpLineWidth, ' ');
    return false;
  }
  text.assign(buffer_, 0, kHelpLineWidth);
  return true;
}

int HelpFile::NextLineWithData(int line) {
  if (inMemory_ || fd_ < 0) return line;
  const off_t at = off_t(std::uint64_t(line - 1) * kHelpLineBytes);
  const off_t data = ops_.Lseek(fd_, at, SEEK_DATA);
  // Other errors, such as a file system without SEEK_DATA, count the line as data, so the search
  // just reads on.
  if (data < 0) return errno == ENXIO ? lines_ + 1 : line;  // ENXIO: a hole to the end
  if (data <= at) return line;
  return int(std::min<std::uint64_t>(std::uint64_t(data) / kHelpLineBytes + 1, std::uint64_t(lines_) + 1));
}

int HelpFile::FindLine(int from, std::string_view text, const SearchCheck& keepGoing) {
  if (text.empty()) return 0;
  std::array<char, kHelpLineWidth> folded;
  for (int first = std::max(from, 1); first <= lines_; first += kSearchChunkLines) {
    if (keepGoing && first > std::max(from, 1) && !keepGoing()) return kSearchStopped;
    first = NextLineWithData(first);
    if (first > lines_) break;
    const int count = std::min(kSearchChunkLines, lines_ - first + 1);
    if (!ReadPage(first, count)) return 0;
    for (int i = 0; i < count; ++i) {
      // Folding works on a copy of the 55 characters, so the CR LF is left out and no match spans
      // two lines.
      std::copy_n(buffer_.data() + std::size_t(i) * kHelpLineBytes, kHelpLineWidth, folded.begin());
      FoldInPlace(folded.data(), folded.size());
      if (std::string_view(folded.data(), folded.size()).find(text) != std::string_view::npos) return first + i;
    }
  }
  return 0;
}

int ShownTop(int top, int lines) {
  if (top + kHelpPageLines - 1 > lines) top = lines - (kHelpPageLines - 1);
  return std::max(top, 1);
}

// The result may lie too low or below 1 and must pass through ShownTop: End in a 10-line file
// gives -6, and PgDn from 84 of 100 gives 100, shown as 84.
int PagedTop(int key, int top, int lines) {
  namespace k = console::key;
  switch (key) {
    case k::Home: return 1;
    case k::End: return lines - (kHelpPageLines - 1);
    case k::Up: return top > 1 ? top - 1 : top;
    case k::Down: return top < lines ? top + 1 : top;
    case k::PgUp: return top > kHelpPageLines ? top - kHelpPageLines : 1;
    case k::PgDn:
      if (lines - kHelpPageLines > top) return top + kHelpPageLines;
      return lines >= top ? lines : top;
    default: return top;
  }
}

}  // namespace tessel::utilities
