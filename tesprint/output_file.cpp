/*
 * Writes the bytes under a temporary name in the target's own directory, then renames that file to
 * the first free candidate name. Content, mode and flush all come before the rename, so the final
 * name appears only on a complete file. Errors travel through errno into std::system_error, so
 * cleanup saves errno around its own calls.
 */
#include "tesprint/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace tessel::tesprint {

namespace {

constexpr int kMostNumbers = 9999;

[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Puts temp at name unless name exists, in one step that never replaces a
// file.
bool MoveIfFree(dosfile::FileOps& ops, const std::string& temp, const std::string& name) {
  if (ops.RenameNoReplace(temp, name) == 0) return true;
  if (errno == EEXIST) return false;
  Fail(name);
}

// The new name itself reaches the disk.
void SyncDirectory(dosfile::FileOps& ops, const std::filesystem::path& dir) {
  const int fd = ops.Open(dir.string(), O_RDONLY | O_DIRECTORY, 0);
  // The file already has its final name here, so a failure to sync the directory is not reported.
  if (fd < 0) return;
  ops.Fsync(fd);
  ops.Close(fd);
}

}  // namespace

// Only the last extension is split off: job.tar.gz with n = 2 becomes job.tar-2.gz.
std::filesystem::path NumberedName(const std::filesystem::path& name, int n) {
  std::filesystem::path numbered = name;
  const std::string stem = name.stem().string();
  numbered.replace_filename(stem + "-" + std::to_string(n) + name.extension().string());
  return numbered;
}

std::filesystem::path WriteNewFile(const std::filesystem::path& name, std::string_view bytes, dosfile::FileOps& ops) {
  std::filesystem::path dir = name.parent_path();
  if (dir.empty()) dir = ".";
  std::string temp = (dir / ".tesprint-XXXXXX").string();
  const int fd = ops.MakeTemp(temp);
  if (fd < 0) Fail(dir.string());
  auto abandon = [&](const std::string& what) {
    const int saved = errno;
    ops.Close(fd);
    ops.Unlink(temp);
    errno = saved;
    Fail(what);
  };
  if (!dosfile::WriteFully(ops, fd, bytes)) abandon(name.string());
  // A temp file is private; a print file gets the usual mode.
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives the
  // file mode 0644.
  umask(mask);
  if (ops.Fchmod(fd, 0666 & ~mask) != 0 || ops.Fsync(fd) != 0) {
    abandon(name.string());
  }
  // Close can report a late write error. Calling abandon here would close fd a second time.
  if (ops.Close(fd) != 0) {
    const int saved = errno;
    ops.Unlink(temp);
    errno = saved;
    Fail(name.string());
  }
  try {
    for (int n = 0; n <= kMostNumbers; ++n) {
      const std::filesystem::path candidate = n == 0 ? name : NumberedName(name, n);
      if (MoveIfFree(ops, temp, candidate.string())) {
        SyncDirectory(ops, dir);
        return candidate;
      }
    }
    errno = EEXIST;
    Fail(name.string());
  } catch (...) {
    // The exception already holds its error code, so Unlink may change errno.
    ops.Unlink(temp);
    throw;
  }
}

}  // namespace tessel::tesprint
