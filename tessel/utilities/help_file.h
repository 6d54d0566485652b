// The help file TESSEL.HLP and the rules of paging through it, apart from
// the screen: fixed lines of 55 characters (code page 437, blank padded),
// each followed by CR LF, so line n starts at byte (n - 1) * 57; no header.
// A partial last line is not a line.
//
// HelpFile reads only the lines asked for, from an open file or from bytes
// in memory, and never writes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/file_ops.h"

namespace tessel::utilities {

inline constexpr int kHelpLineWidth = 55;
inline constexpr int kHelpLineBytes = 57;
// The viewer's window shows this many lines.
inline constexpr int kHelpPageLines = 17;
inline constexpr const char* kHelpFileName = "TESSEL.HLP";

// The number of whole lines in a file of `size` bytes.
int HelpLineCount(std::uint64_t size);

// Asked between the pieces of a search: false stops it.
using SearchCheck = std::function<bool()>;
// FindLine's answer when the check stopped the search.
inline constexpr int kSearchStopped = -1;

class HelpFile {
 public:
  explicit HelpFile(dosfile::FileOps& ops = dosfile::RealFileOps()) : ops_(ops) {}
  ~HelpFile();
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;

  // Opens the file at `path` for reading (a regular file only).
  dosfile::FileStatus Open(const std::string& path);
  // Reads from `bytes` instead of a file.
  void UseBytes(std::string bytes);
  void Close();

  int lines() const { return lines_; }
  // The 55 characters of line `line` (1-based) into `text`; false, with
  // `text` blank, when the line cannot be read.
  bool ReadLine(int line, std::string& text);
  // Reads lines first … first + count - 1 at once (one read); PageLine(i)
  // is then the 55 characters of line first + i. False, with no lines,
  // when they cannot all be read.
  bool ReadPage(int first, int count);
  std::string_view PageLine(int i) const;
  // The first line from `from` to the last whose 55 characters, with a-z
  // folded to A-Z, contain `text` (already upper case); 0 when none does.
  // The file is read in pieces of 256 lines, and the holes of a sparse
  // file (zero bytes, which no typed text matches) are passed over
  // unread. `keepGoing` is asked after each piece; kSearchStopped when it
  // said no.
  int FindLine(int from, std::string_view text, const SearchCheck& keepGoing = {});

 private:
  // The first line at or after `line` that holds any data of the file
  // (lines within a hole cannot match); lines_ + 1 when none does.
  int NextLineWithData(int line);

  dosfile::FileOps& ops_;
  int fd_ = -1;
  bool inMemory_ = false;
  std::string bytes_;
  int lines_ = 0;
  std::string buffer_;
};

// The top line the window shows for `top`: the window stays full when the
// file has enough lines, and never starts above line 1.
int ShownTop(int top, int lines);
// The top line after a paging key (Home, End, Up, Down, PgUp, PgDn); any
// other key leaves it as it is.
int PagedTop(int key, int top, int lines);

}  // namespace tessel::utilities
