// tessel.dfl, the default-file setting: its first 8 bytes are the base
// name of the default card file, padded with spaces; up to 50 bytes after
// them are the 2 x 4 list's title. Later bytes belong to other users of
// the file and are kept.
#pragma once
#include <optional>
#include <string>

#include "common/file_names.h"
#include "common/safe_writer.h"

namespace tessel::store {

inline constexpr const char* kDefaultSettingName = "tessel.dfl";
inline constexpr const char* kDefaultBaseName = "ADDRESS";

struct DefaultSetting {
  std::string baseName = kDefaultBaseName;  // MakeBaseName of the first 8 bytes
  // The title: bytes 8 … 57 of a file longer than 20 bytes, without the
  // line end typed after it. None in a shorter file.
  std::optional<std::string> title;
  dosfile::FileStatus status;  // a setting that could not be read or created
};

// Reads the default base name and the title; a missing file is created
// empty (when `createIfMissing`), a missing, empty or unusable one gives
// "ADDRESS" and no title.
DefaultSetting ReadDefaultSetting(bool createIfMissing = true,
                                  dosfile::FileOps& ops = dosfile::RealFileOps());

// Writes the base name (at most 8 characters, padded with spaces) into
// bytes 0-7 of tessel.dfl, creating it if missing and keeping every later
// byte. On failure the file stays as it was.
dosfile::FileStatus WriteDefaultSetting(const std::string& baseName,
                                        dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::store
