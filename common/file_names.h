// File names as the programs see them: matched without regard to letter
// case, listed by DOS wildcards.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/file_ops.h"

namespace tessel::dosfile {

// The name of the entry in `dir` that matches `name` without regard to
// ASCII letter case, as it is spelled on disk; an exact match is preferred.
// Empty when there is none (or the directory cannot be read). `dir` empty
// means the current directory. The look at the disk goes through `ops`.
std::string FindFileNoCase(const std::string& dir, const std::string& name, FileOps& ops = RealFileOps());
// The same, telling a name that is not there (0, `found` empty) from a
// directory that cannot be read (-1 with errno, `found` empty); 1 when
// found.
int LookUpNoCase(const std::string& dir, const std::string& name, std::string& found, FileOps& ops = RealFileOps());
// The name to use for `name` in the current directory: the spelling on
// disk when such a file exists, else `name` itself (to create it).
std::string DiskName(const std::string& name, FileOps& ops = RealFileOps());
// DiskName for a file about to be written: failed when the directory
// cannot be read, as the file might then be there under another spelling.
FileStatus DiskNameToWrite(const std::string& name, std::string& path, std::string_view action,
                           FileOps& ops = RealFileOps());
bool FileExistsNoCase(const std::string& name, FileOps& ops = RealFileOps());

// Regular files of the current directory whose names match the DOS
// wildcard `pattern` ("*" any run, "?" one character) without regard to
// case, as spelled on disk, in directory order.
std::vector<std::string> ListMatching(const std::string& pattern, FileOps& ops = RealFileOps());
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Case-insensitive comparison of two names (ASCII letters folded).
bool SameNameNoCase(std::string_view a, std::string_view b);

// The current directory as an absolute path.
std::string CurrentDirectory();

}  // namespace tessel::dosfile
