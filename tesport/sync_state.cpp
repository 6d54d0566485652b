#include "tesport/sync_state.h"

#include <dirent.h>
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
constexpr const char* kJournalHeading = "tesport sync journal 1\n";
constexpr const char* kJournalName = "journal";
constexpr const char* kAction = "Sync";

uint64_t Hash(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

void Put(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  out += ' ';
  out += std::to_string(value.size());
  out += '\n';
  out += value;
  out += '\n';
}

void PutOptional(std::string& out, std::string_view key, const std::optional<std::string>& value) {
  if (value) Put(out, key, *value);
  else out += std::string(key) + " none\n";
}

// Reads "KEY LENGTH\nBYTES\n" (or "KEY none\n") at `at`.
bool Get(std::string_view text, std::size_t& at, std::string_view key, std::optional<std::string>& value) {
  std::size_t eol = text.find('\n', at);
  if (eol == std::string_view::npos) return false;
  std::string_view line = text.substr(at, eol - at);
  if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ') return false;
  std::string_view length = line.substr(key.size() + 1);
  at = eol + 1;
  if (length == "none") {
    value.reset();
    return true;
  }
  std::size_t n = 0;
  if (length.empty() || length.size() > 9) return false;
  for (char c : length) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + std::size_t(c - '0');
  }
  if (at + n + 1 > text.size() || text[at + n] != '\n') return false;
  value = std::string(text.substr(at, n));
  at += n + 1;
  return true;
}

bool GetText(std::string_view text, std::size_t& at, std::string_view key, std::string& value) {
  std::optional<std::string> v;
  if (!Get(text, at, key, v) || !v) return false;
  value = std::move(*v);
  return true;
}

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

std::optional<std::string> ReadIfThere(const std::string& path, dosfile::FileStatus& status, dosfile::FileOps& ops) {
  if (::access(path.c_str(), F_OK) != 0) return std::nullopt;
  std::string bytes;
  status.Merge(dosfile::ReadWholeFile(path, bytes, kAction, ops));
  return bytes;
}

// Puts `after` in place of `path` (or removes it).
dosfile::FileStatus Settle(const std::string& path, const std::optional<std::string>& after, dosfile::FileOps& ops,
                           const std::string& temp) {
  if (after) return dosfile::ReplaceFile(path, *after, kAction, ops, temp);
  if (ops.Unlink(path) != 0 && errno != ENOENT) return dosfile::FileStatus::Failed(kAction, path, "delete", errno);
  return dosfile::FileStatus::Ok();
}

std::string CardTemp(const std::string& cardFile) {
  std::size_t slash = cardFile.rfind('/');
  return (slash == std::string::npos ? "" : cardFile.substr(0, slash + 1)) + "tempfile.$$$";
}

}  // namespace

std::string PairFileName(const std::string& uid) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.pair", static_cast<unsigned long long>(Hash(uid)));
  return name;
}

std::string PairText(const SyncPair& pair) {
  std::string out = kPairHeading;
  Put(out, "uid", pair.uid);
  Put(out, "file", pair.file);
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
  if (!GetText(text, at, "uid", pair.uid) || !GetText(text, at, "file", pair.file) || !GetText(text, at, "card", lines) ||
      !GetText(text, at, "note", pair.card.note) || !GetText(text, at, "vcard", pair.vcard))
    return std::nullopt;
  if (lines.size() != kNoteNumberOffset || pair.uid.empty() || pair.file.empty() ||
      pair.file.find('/') != std::string::npos)
    return std::nullopt;
  for (int n = 1; n <= kLineCount; ++n)
    pair.card.lines[std::size_t(n - 1)] = lines.substr(LineOffset(n), LineWidth(n));
  return pair;
}

std::vector<SyncPair> ReadSyncState(const std::string& folder, std::vector<std::string>& unreadable,
                                    dosfile::FileOps& ops) {
  std::vector<SyncPair> pairs;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return pairs;
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name.ends_with(".pair")) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string text;
    std::optional<SyncPair> pair;
    if (dosfile::ReadWholeFile(Join(folder, name), text, kAction, ops)) pair = ParsePair(text);
    if (pair && PairFileName(pair->uid) == name) pairs.push_back(std::move(*pair));
    else unreadable.push_back(Join(folder, name));
  }
  return pairs;
}

dosfile::FileStatus ReplaceFiles(const std::vector<FileWrite>& writes, dosfile::FileOps& ops) {
  if (writes.empty()) return dosfile::FileStatus::Ok();
  const DeferTerminatingSignals wait;
  std::vector<const FileWrite*> written;
  auto fail = [&](const std::string& name, const char* step, int error) {
    for (const FileWrite* w : written) ops.Unlink(w->temp);
    return dosfile::FileStatus::Failed(kAction, name, step, error);
  };
  for (const FileWrite& w : writes) {
    struct stat st;
    const bool exists = ::stat(w.path.c_str(), &st) == 0;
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
      written.erase(written.begin(), written.begin() + long(i));
      return fail(writes[i].path, "rename", error);
    }
    std::size_t slash = writes[i].path.rfind('/');
    folders.insert(slash == std::string::npos ? "." : slash == 0 ? "/" : writes[i].path.substr(0, slash));
  }
  for (const std::string& folder : folders) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      ops.Fsync(dir);
      ::close(dir);
    }
  }
  return dosfile::FileStatus::Ok();
}

bool TwoFileStepPending(const std::string& stateFolder) {
  return ::access(Join(stateFolder, kJournalName).c_str(), F_OK) == 0;
}

dosfile::FileStatus RunTwoFileStep(const std::string& stateFolder, const TwoFileStep& step, dosfile::FileOps& ops) {
  const DeferTerminatingSignals wait;
  std::string journal = kJournalHeading;
  Put(journal, "cardfile", step.cardFile);
  Put(journal, "notefile", step.noteFile);
  PutOptional(journal, "cardbefore", step.cardBefore);
  PutOptional(journal, "cardafter", step.cardAfter);
  PutOptional(journal, "notesbefore", step.notesBefore);
  PutOptional(journal, "notesafter", step.notesAfter);
  const std::string journalName = Join(stateFolder, kJournalName);
  dosfile::FileStatus status = dosfile::ReplaceFile(journalName, journal, kAction, ops);
  if (!status) return status;
  if (step.notesAfter != step.notesBefore) status = Settle(step.noteFile, step.notesAfter, ops, "");
  if (status && step.cardAfter != step.cardBefore) status = Settle(step.cardFile, step.cardAfter, ops, CardTemp(step.cardFile));
  if (!status) {
    // Back as they were; when that fails too the journal stays, and the
    // next run finishes the step.
    dosfile::FileStatus back = Settle(step.noteFile, step.notesBefore, ops, "");
    back.Merge(Settle(step.cardFile, step.cardBefore, ops, CardTemp(step.cardFile)));
    if (back) ops.Unlink(journalName);
    return status;
  }
  ops.Unlink(journalName);
  return dosfile::FileStatus::Ok();
}

dosfile::FileStatus FinishTwoFileStep(const std::string& stateFolder, const std::string& cardFile,
                                      const std::string& noteFile, bool& finished, dosfile::FileOps& ops) {
  finished = false;
  const std::string journalName = Join(stateFolder, kJournalName);
  if (!TwoFileStepPending(stateFolder)) return dosfile::FileStatus::Ok();
  std::string text;
  dosfile::FileStatus status = dosfile::ReadWholeFile(journalName, text, kAction, ops);
  if (!status) return status;
  TwoFileStep step;
  std::size_t at = std::string_view(kJournalHeading).size();
  bool parsed = text.starts_with(kJournalHeading) && GetText(text, at, "cardfile", step.cardFile) &&
                GetText(text, at, "notefile", step.noteFile) && Get(text, at, "cardbefore", step.cardBefore) &&
                Get(text, at, "cardafter", step.cardAfter) && Get(text, at, "notesbefore", step.notesBefore) &&
                Get(text, at, "notesafter", step.notesAfter);
  const DeferTerminatingSignals wait;
  // The journal names the files by their last part: the run may be started
  // from another folder.
  auto last = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  if (parsed && last(step.cardFile) == last(cardFile) && last(step.noteFile) == last(noteFile)) {
    std::optional<std::string> card = ReadIfThere(cardFile, status, ops);
    std::optional<std::string> notes = ReadIfThere(noteFile, status, ops);
    if (!status) return status;
    bool known = (card == step.cardBefore || card == step.cardAfter) &&
                 (notes == step.notesBefore || notes == step.notesAfter);
    if (known) {
      if (notes != step.notesAfter) status = Settle(noteFile, step.notesAfter, ops, "");
      if (status && card != step.cardAfter) status = Settle(cardFile, step.cardAfter, ops, CardTemp(cardFile));
      if (!status) return status;
      finished = true;
    }
  }
  ops.Unlink(journalName);
  return dosfile::FileStatus::Ok();
}

}  // namespace tessel::tesport
