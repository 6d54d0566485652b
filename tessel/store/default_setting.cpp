#include "tessel/store/default_setting.h"

#include <fcntl.h>

#include <cerrno>

#include "common/card.h"

namespace tessel::store {

using dosfile::FileStatus;

namespace {

constexpr std::size_t kBaseNameBytes = 8;
constexpr std::size_t kTitleBytes = 50;
// A file of this many bytes or fewer holds no title.
constexpr std::size_t kNoTitleSize = 20;

}  // namespace

DefaultSetting ReadDefaultSetting(bool createIfMissing, dosfile::FileOps& ops) {
  DefaultSetting setting;
  std::string path = dosfile::FindFileNoCase("", kDefaultSettingName);
  if (path.empty()) {
    if (!createIfMissing) return setting;
    int fd = ops.Open(kDefaultSettingName, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno != EEXIST)
      setting.status = FileStatus::Failed("Setting", kDefaultSettingName, "create", errno);
    if (fd >= 0) ops.Close(fd);
    return setting;
  }
  // Only the base name and the title are the setting; the rest is not read.
  std::string bytes;
  setting.status = dosfile::ReadFileStart(path, kBaseNameBytes + kTitleBytes, bytes, "Setting", ops);
  if (setting.status && !bytes.empty()) {
    std::string first = bytes.substr(0, kBaseNameBytes);
    setting.baseName = MakeBaseName(first);
  }
  if (setting.status && bytes.size() > kNoTitleSize) {
    std::string title = bytes.substr(kBaseNameBytes);
    // A line end typed after the title (the title is at least 13 bytes).
    if (title.back() == '\n') title.resize(title.size() - 2);
    setting.title = std::move(title);
  }
  return setting;
}

FileStatus WriteDefaultSetting(const std::string& baseName, dosfile::FileOps& ops) {
  std::string path = dosfile::DiskName(kDefaultSettingName);
  std::string bytes;
  if (dosfile::FileExistsNoCase(path)) {
    FileStatus status = dosfile::ReadWholeFile(path, bytes, "Setting", ops);
    if (!status) return status;
  }
  // A new or short file is padded so that all eight bytes exist to be replaced; CARDS is stored
  // with three trailing spaces.
  if (bytes.size() < 8) bytes.resize(8, ' ');
  std::string name = baseName.substr(0, 8);
  name.resize(8, ' ');
  bytes.replace(0, 8, name);
  return dosfile::ReplaceFile(path, bytes, "Setting", ops);
}

}  // namespace tessel::store
