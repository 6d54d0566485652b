#include "tesprint/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tessel::tesprint {

namespace {

constexpr int kMostNumbers = 9999;

[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Puts temp at name unless name exists: rename without replacing where the
// file system has it, else a hard link (which never replaces either).
bool MoveIfFree(const std::string& temp, const std::string& name) {
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) Fail(name);
  if (link(temp.c_str(), name.c_str()) == 0) {
    unlink(temp.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  Fail(name);
}

// The new name itself reaches the disk.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::filesystem::path NumberedName(const std::filesystem::path& name, int n) {
  std::filesystem::path numbered = name;
  const std::string stem = name.stem().string();
  numbered.replace_filename(stem + "-" + std::to_string(n) + name.extension().string());
  return numbered;
}

std::filesystem::path WriteNewFile(const std::filesystem::path& name, std::string_view bytes) {
  std::filesystem::path dir = name.parent_path();
  if (dir.empty()) dir = ".";
  std::string temp = (dir / ".tesprint-XXXXXX").string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) Fail(dir.string());
  auto abandon = [&](const std::string& what) {
    const int saved = errno;
    close(fd);
    unlink(temp.c_str());
    errno = saved;
    Fail(what);
  };
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon(name.string());
    }
    done += static_cast<size_t>(n);
  }
  // mkstemp makes the file private; a print file gets the usual mode.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0 || fsync(fd) != 0) {
    abandon(name.string());
  }
  if (close(fd) != 0) {
    const int saved = errno;
    unlink(temp.c_str());
    errno = saved;
    Fail(name.string());
  }
  try {
    for (int n = 0; n <= kMostNumbers; ++n) {
      const std::filesystem::path candidate = n == 0 ? name : NumberedName(name, n);
      if (MoveIfFree(temp, candidate.string())) {
        SyncDirectory(dir);
        return candidate;
      }
    }
    errno = EEXIST;
    Fail(name.string());
  } catch (...) {
    unlink(temp.c_str());
    throw;
  }
}

}  // namespace tessel::tesprint
