#include "common/file_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "common/text_fold.h"

namespace tessel::dosfile {

namespace {

bool IsRegularFile(const std::string& dir, const std::string& name) {
  std::string path = dir.empty() ? name : dir + "/" + name;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Every entry of a directory except "." and "..", in directory order.
std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* entry = ::readdir(d)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(d);
  return names;
}

}  // namespace

bool SameNameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldLetter(x) == FoldLetter(y); });
}

std::string FindFileNoCase(const std::string& dir, const std::string& name) {
  if (name.empty()) return {};
  std::string exact = dir.empty() ? name : dir + "/" + name;
  struct stat st;
  if (::lstat(exact.c_str(), &st) == 0) return name;
  std::string found;
  for (const std::string& entry : DirectoryEntries(dir)) {
    // Of several spellings, take the first in byte order so the choice
    // does not depend on the directory's order.
    if (SameNameNoCase(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  return found;
}

std::string DiskName(const std::string& name) {
  std::string found = FindFileNoCase("", name);
  return found.empty() ? name : found;
}

bool FileExistsNoCase(const std::string& name) { return !FindFileNoCase("", name).empty(); }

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
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListMatching(const std::string& pattern) {
  std::vector<std::string> names;
  for (std::string& entry : DirectoryEntries(""))
    if (WildcardMatch(pattern, entry) && IsRegularFile("", entry)) names.push_back(std::move(entry));
  return names;
}

std::string CurrentDirectory() {
  std::string path(4096, '\0');
  if (!::getcwd(path.data(), path.size())) return ".";
  path.resize(std::strlen(path.c_str()));
  return path;
}

}  // namespace tessel::dosfile
