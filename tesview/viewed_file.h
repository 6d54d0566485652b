// The card file being viewed: opened for reading only and read a record at
// a time, straight from disk.
#pragma once
#include <cstdint>
#include <string>

#include "common/file_ops.h"

namespace tessel::tesview {

// Owns its descriptor: it is closed at the latest when the file goes away.
struct ViewedFile {
  ViewedFile() = default;
  ~ViewedFile();
  ViewedFile(const ViewedFile&) = delete;
  ViewedFile& operator=(const ViewedFile&) = delete;

  dosfile::FileOps* ops = &dosfile::RealFileOps();
  int fd = -1;
  std::string name;  // as it is spelt on disk
  int64_t recordCount = 0;
};

enum class OpenOutcome {
  kOpened,
  kMissing,   // no such file (nothing is created)
  kNoRecord,  // empty, or shorter than one record
};

// Closes the previous file, finds `name` without regard to case in the
// current directory and opens it; the file is read through `ops`.
OpenOutcome OpenViewedFile(ViewedFile& file, const std::string& name, dosfile::FileOps& ops = dosfile::RealFileOps());
void CloseViewedFile(ViewedFile& file);

// Reads record `number` (1-based) into `buffer` (256 bytes). Bytes the file
// no longer holds (it shrank meanwhile) read as spaces.
void ReadViewRecord(const ViewedFile& file, int64_t number, std::string& buffer);

// Reads records first…last into `buffer` (256 bytes each, resized to fit);
// returns how many whole records were read.
int64_t ReadViewRecords(const ViewedFile& file, int64_t first, int64_t last, std::string& buffer);

}  // namespace tessel::tesview
