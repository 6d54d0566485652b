/*
 * Turns synced pairs into text and back, reads a folder of them, and swaps groups of files for new
 * contents. PairText and ParsePair mirror each other: the fields have a fixed order, and the
 * card's lines travel as one run of bytes. ReadSyncState takes a parsed pair only when the file's
 * name agrees with the hash of the UID inside. ReplaceFiles works in passes (write, flush, rename,
 * flush folders) and shares one list of temp files to clear away on failure.
 */
#include "tesport/sync_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>

#include "common/terminating_signals.h"

namespace tessel::tesport {
namespace {

constexpr const char* kPairHeading = "tesport sync pair 1\n";
constexpr const char* kAction = "Sync";

// Xor first, then multiply, wrapping modulo 2^64. The names of pair files on disk come from this,
// so another hash would make existing files fail the name check in ReadSyncState.
uint64_t Hash(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

void Put(std::string& out, std::string_view key, std::string_view value) {
  PutSyncField(out, key, std::string(value));
}

// A field that is there without a value fails like a missing one; value is then left as it was.
bool GetText(std::string_view text, std::size_t& at, std::string_view key, std::string& value) {
  std::optional<std::string> v;
  if (!GetSyncField(text, at, key, v) || !v) return false;
  value = std::move(*v);
  return true;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder.ends_with("/") ? folder + name : folder + "/" + name;
}

std::string PairFileName(const std::string& uid) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.pair", static_cast<unsigned long long>(Hash(uid)));
  return name;
}

std::string PairText(const SyncPair& pair) {
  std::string out = kPairHeading;
  Put(out, "uid", pair.uid);
  Put(out, "file", pair.file);
  // The lines go in without separators and ParsePair cuts them apart by width, so each must have
  // its full width here.
  std::string lines;
  for (const std::string& line : pair.card.lines) lines += line;
  Put(out, "card", lines);
  Put(out, "note", pair.card.note);
  Put(out, "vcard", pair.vcard);
  return out;
}

std::optional<SyncPair> ParsePair(const std::string& text) {
  if (!text.starts_with(kPairHeading)) return std::nullopt;
  std::size_t at = std::string_view(kPairHeading).size();
  SyncPair pair;
  std::string lines;
  // Read in the order PairText writes; at must end on the last byte, so a cut-off file or one with
  // trailing bytes is refused.
  if (!GetText(text, at, "uid", pair.uid) || !GetText(text, at, "file", pair.file) || !GetText(text, at, "card", lines) ||
      !GetText(text, at, "note", pair.card.note) || !GetText(text, at, "vcard", pair.vcard) || at != text.size())
    return std::nullopt;
  // The file name is one of the vdir's .vcf files, never a path.
  if (lines.size() != kNoteNumberOffset || pair.uid.empty() || pair.file.size() < 5 || pair.file[0] == '.' ||
      pair.file.find('/') != std::string::npos || pair.file.find('\0') != std::string::npos)
    return std::nullopt;
  for (int n = 1; n <= kLineCount; ++n)
    pair.card.lines[std::size_t(n - 1)] = lines.substr(LineOffset(n), LineWidth(n));
  return pair;
}

bool ReadSyncState(const std::string& folder, std::vector<SyncPair>& pairs, std::vector<std::string>& unreadable,
                   dosfile::FileOps& ops) {
  pairs.clear();
  std::vector<std::string> all, names;
  if (ops.ListDirectory(folder, all) != 0) return errno == ENOENT;
  for (std::string& name : all)
    if (name.ends_with(".pair")) names.push_back(std::move(name));
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string text;
    std::optional<SyncPair> pair;
    if (dosfile::ReadWholeFile(JoinPath(folder, name), text, kAction, ops)) pair = ParsePair(text);
    // A pair file copied to another name is refused, so a UID yields at most one pair.
    if (pair && PairFileName(pair->uid) == name) pairs.push_back(std::move(*pair));
    else unreadable.push_back(JoinPath(folder, name));
  }
  return true;
}

dosfile::FileStatus ReplaceFiles(const std::vector<FileWrite>& writes, dosfile::FileOps& ops) {
  if (writes.empty()) return dosfile::FileStatus::Ok();
  const DeferTerminatingSignals wait;
  std::vector<const FileWrite*> written;
  // The error comes in by value, before the unlinks here can change errno.
  auto fail = [&](const std::string& name, const char* step, int error) {
    for (const FileWrite* w : written) ops.Unlink(w->temp);
    return dosfile::FileStatus::Failed(kAction, name, step, error);
  };
  for (const FileWrite& w : writes) {
    struct stat st;
    const bool exists = ops.Stat(w.path, &st) == 0;
    // A rename needs write permission on the folder, not on the file, so a read-only target has to
    // be caught here.
    if (exists && ops.Access(w.path, W_OK) != 0) return fail(w.path, "open", errno);
    // A leftover temp file (or anything planted under its name) is
    // removed, never written through.
    if (ops.Unlink(w.temp) != 0 && errno != ENOENT) return fail(w.temp, "remove", errno);
    int fd = ops.Open(w.temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0) return fail(w.temp, "create", errno);
    written.push_back(&w);
    for (std::size_t done = 0; done < w.bytes.size();) {
      ssize_t n = ops.Write(fd, w.bytes.data() + done, w.bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write of 0 bytes sets no errno and could repeat without end, so it is reported as a
        // full disk.
        int error = n < 0 ? errno : ENOSPC;
        ops.Close(fd);
        return fail(w.temp, "write", error);
      }
      done += std::size_t(n);
    }
    if (exists && ops.Fchmod(fd, st.st_mode & 07777) != 0) {
      int error = errno;
      ops.Close(fd);
      return fail(w.temp, "chmod", error);
    }
    // The write-back starts now, so that the flushes below mostly find it
    // done.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (ops.Close(fd) != 0) return fail(w.temp, "close", errno);
  }
  for (const FileWrite& w : writes) {
    int fd = ops.Open(w.temp, O_RDONLY, 0);
    if (fd < 0) return fail(w.temp, "open", errno);
    int synced = ops.Fsync(fd) == 0 ? 0 : errno;
    ops.Close(fd);
    if (synced != 0) return fail(w.temp, "fsync", synced);
  }
  std::set<std::string> folders;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (ops.Rename(writes[i].temp, writes[i].path) != 0) {
      int error = errno;
      // The first i temp files have already become their targets and leave the clean-up list. With
      // three writes and the second rename failing, i is 1: the first target stays replaced, and
      // temp files two and three are unlinked.
      written.erase(written.begin(), written.begin() + long(i));
      return fail(writes[i].path, "rename", error);
    }
    // "a" gives ".", "/a" gives "/" and "/x/a" gives "/x"; the set has each folder flushed once.
    std::size_t slash = writes[i].path.rfind('/');
    folders.insert(slash == std::string::npos ? "." : slash == 0 ? "/" : writes[i].path.substr(0, slash));
  }
  for (const std::string& folder : folders) {
    int dir = ops.Open(folder, O_RDONLY | O_DIRECTORY, 0);
    if (dir >= 0) {
      ops.Fsync(dir);
      ops.Close(dir);
    }
  }
  return dosfile::FileStatus::Ok();
}

}  // namespace tessel::tesport
