/*
 * Finds and lists directory entries by name without regard to letter case, reaching the file
 * system through the FileOps it is given. LookUpNoCase does the search and tells "not there" from
 * "could not look". FindFileNoCase, and with it DiskName and FileExistsNoCase, treats both as not
 * found, while DiskNameToWrite reports the second as a failure.
 */
#include "common/file_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "common/text_fold.h"

namespace tessel::dosfile {

namespace {

// Stat is used here, not Lstat as in the lookup, so that the type tested is that of a link's
// target.
bool IsRegularFile(const std::string& dir, const std::string& name, FileOps& ops) {
  std::string path = dir.empty() ? name : dir + "/" + name;
  struct stat st;
  return ops.Stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool SameNameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldLetter(x) == FoldLetter(y); });
}

// Returns 1 with the spelling on disk in `found`, 0 when no entry matches, and -1 when the
// directory cannot be listed. `found` is empty in the last two cases. An exact hit avoids reading
// the directory.
int LookUpNoCase(const std::string& dir, const std::string& name, std::string& found, FileOps& ops) {
  found.clear();
  if (name.empty()) return 0;
  std::string exact = dir.empty() ? name : dir + "/" + name;
  struct stat st;
  if (ops.Lstat(exact, &st) == 0) {
    found = name;
    return 1;
  }
  std::vector<std::string> entries;
  if (ops.ListDirectory(dir, entries) != 0) return -1;
  for (const std::string& entry : entries) {
    // Of several spellings, take the first in byte order so the choice
    // does not depend on the directory's order.
    if (SameNameNoCase(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  return found.empty() ? 0 : 1;
}

std::string FindFileNoCase(const std::string& dir, const std::string& name, FileOps& ops) {
  std::string found;
  LookUpNoCase(dir, name, found, ops);  // nothing found when the directory cannot be read
  return found;
}

std::string DiskName(const std::string& name, FileOps& ops) {
  std::string found = FindFileNoCase("", name, ops);
  return found.empty() ? name : found;
}

FileStatus DiskNameToWrite(const std::string& name, std::string& path, std::string_view action, FileOps& ops) {
  // Creating `name` after a failed listing could add a second spelling of an existing file, so the
  // error is returned instead.
  if (LookUpNoCase("", name, path, ops) < 0) return FileStatus::Failed(action, name, "look up", errno);
  if (path.empty()) path = name;
  return FileStatus::Ok();
}

bool FileExistsNoCase(const std::string& name, FileOps& ops) { return !FindFileNoCase("", name, ops).empty(); }

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || FoldLetter(pattern[p]) == FoldLetter(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // After a mismatch the last star takes one more character and the rest of the pattern is
      // tried again from there.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListMatching(const std::string& pattern, FileOps& ops) {
  std::vector<std::string> entries, names;
  ops.ListDirectory("", entries);  // none when it cannot be read
  for (std::string& entry : entries)
    if (WildcardMatch(pattern, entry) && IsRegularFile("", entry, ops)) names.push_back(std::move(entry));
  return names;
}

std::string CurrentDirectory() {
  std::string path(4096, '\0');
  // A path that does not fit in 4096 bytes with its terminating zero gives ".".
  if (!::getcwd(path.data(), path.size())) return ".";
  path.resize(std::strlen(path.c_str()));
  return path;
}

}  // namespace tessel::dosfile
