// The card: one record of a card file, 256 bytes of code page 437 text in
// nine fixed-width lines and the note link byte. The byte layout is the
// only contract between the manager, the quick viewer, the capture file and
// the converter.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/companion_names.h"
#include "common/file_names.h"
#include "common/safe_writer.h"

namespace tessel {

inline constexpr std::size_t kRecordSize = 256;
inline constexpr int kLineCount = 9;
inline constexpr std::size_t kFieldWidth = 35;  // lines 1-5
inline constexpr std::size_t kMemoWidth = 20;   // lines 6-9
inline constexpr std::size_t kNoteNumberOffset = 255;

// A noteNumber of 0-9 links no note; a new record carries 9.
inline constexpr uint8_t kNoNoteNumber = 9;
inline constexpr uint8_t kFirstNoteNumber = 10;

// Line 3 of a record the program created and nobody has edited yet.
inline constexpr std::string_view kBlankRecordText = "           [Blank Record]          ";

struct LineSpan {
  std::size_t offset;
  std::size_t width;
};

// Offset and width of lines 1-9; entry 0 is unused.
inline constexpr std::array<LineSpan, kLineCount + 1> kLineSpans = {{
    {0, 0},
    {0, 35}, {35, 35}, {70, 35}, {105, 35}, {140, 35},
    {175, 20}, {195, 20}, {215, 20}, {235, 20},
}};

constexpr std::size_t LineOffset(int line) { return kLineSpans[static_cast<std::size_t>(line)].offset; }
constexpr std::size_t LineWidth(int line) { return kLineSpans[static_cast<std::size_t>(line)].width; }

struct CardRecord {
  char text[255];       // lines 1-9 back to back, no terminator
  uint8_t noteNumber;   // note number + 9; 0-9 means no note

  // Line n (1-9), the full fixed width, trailing blanks included.
  std::string_view Line(int n) const { return {text + LineOffset(n), LineWidth(n)}; }
  // Sets line n: a shorter value is padded with spaces, a longer one cut.
  void SetLine(int n, std::string_view value);
  char* LineData(int n) { return text + LineOffset(n); }

  bool HasNote() const { return noteNumber > kNoNoteNumber; }
  // The note's number in the note file (1-246); only when HasNote().
  int NoteIndex() const { return int(noteNumber) - kNoNoteNumber; }

  // The record's 256 bytes as they stand in a card file.
  std::string_view Bytes() const { return {reinterpret_cast<const char*>(this), kRecordSize}; }

  bool operator==(const CardRecord&) const = default;
};
static_assert(sizeof(CardRecord) == kRecordSize);
static_assert(std::is_trivially_copyable_v<CardRecord>);
static_assert(offsetof(CardRecord, noteNumber) == kNoteNumberOffset);

// The blank record: lines 1, 2, 4, 5 of 35 spaces, line 3 the bracketed
// placeholder, memo lines of 20 spaces, noteNumber 9.
CardRecord BlankRecord();
void MakeBlank(CardRecord& record);
// A record from exactly 256 bytes of a card file.
CardRecord RecordFromBytes(std::string_view bytes);

// The base name of a card file from typed text: upper-cases `text` in
// place, then looks at its first 8 characters up to the first ".", keeps
// A-Z, 0-9, "-" and "_" and drops every other character; "ADDRESS" when
// nothing is kept.
std::string MakeBaseName(std::string& text);

// base + ".TSL"
std::string CardFileNameFor(std::string_view baseName);
// The base name of a card file name (the text before its last dot).
std::string BaseNameOf(std::string_view cardFileName);

// The highest note slot that any of these cards links (0 when none). The
// slots after it belong to no card: they are free space, and a program
// that rewrites the note file drops them.
int LastLinkedSlot(std::span<const CardRecord> cards);

// Records in a card file of this size (a short tail does not count).
inline std::size_t CardRecordCount(std::uintmax_t fileSize) { return std::size_t(fileSize / kRecordSize); }

// The records of a card file's bytes; a short tail is ignored.
std::vector<CardRecord> ParseCardFile(std::string_view bytes);
// The bytes of a card file holding these records, 256 each, nothing else.
std::string CardFileBytes(std::span<const CardRecord> records);

// Reads a whole card file (name matched without regard to case).
dosfile::FileStatus ReadWholeCardFile(const std::string& name, std::vector<CardRecord>& records,
                                      dosfile::FileOps& ops = dosfile::RealFileOps());
// Replaces (or creates) a card file with these records, crash-safely; an
// existing file of that name in other letter case is the one replaced.
dosfile::FileStatus WriteWholeCardFile(const std::string& name, std::span<const CardRecord> records,
                                       dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel
