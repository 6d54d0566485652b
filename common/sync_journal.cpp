/*
 * Changes two files as one step that can be completed after an interruption. RunTwoFileStep
 * records both files' bytes before and after in a journal, replaces the files through Settle and
 * then deletes the journal. The journal's presence is the sign of an unfinished step, so it must
 * be written before either file and removed after both. FinishSyncStep works out the state folder
 * and the names on disk from a card file name; FinishTwoFileStep then reads the fields in the
 * order they were written and carries the step forward.
 */
#include "common/sync_journal.h"

#include <unistd.h>

#include <cerrno>

#include "common/card.h"
#include "common/companion_names.h"
#include "common/terminating_signals.h"

namespace tessel {
namespace {

using dosfile::FileOps;
using dosfile::FileStatus;

constexpr const char* kJournalHeading = "tesport sync journal 1\n";
constexpr const char* kJournalName = "journal";
constexpr const char* kAction = "Sync";

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// For fields that must have a value: one stored as "none" fails here, although GetSyncField
// accepts it.
bool GetText(std::string_view text, std::size_t& at, std::string_view key, std::string& value) {
  std::optional<std::string> v;
  if (!GetSyncField(text, at, key, v) || !v) return false;
  value = std::move(*v);
  return true;
}

// An absent file gives nullopt, which compares equal to a side journalled as "none". A failed read
// shows only in `status`, so test that before using the bytes.
std::optional<std::string> ReadIfThere(const std::string& path, FileStatus& status, FileOps& ops) {
  if (ops.Access(path, F_OK) != 0) return std::nullopt;
  std::string bytes;
  status.Merge(dosfile::ReadWholeFile(path, bytes, kAction, ops));
  return bytes;
}

// Puts `after` in place of `path` (or removes it).
FileStatus Settle(const std::string& path, const std::optional<std::string>& after, FileOps& ops,
                  const std::string& temp) {
  if (after) return dosfile::ReplaceFile(path, *after, kAction, ops, temp);
  // A file already gone counts as removed, so the removal can be repeated after a run that was cut
  // short.
  if (ops.Unlink(path) != 0 && errno != ENOENT) return FileStatus::Failed(kAction, path, "delete", errno);
  return FileStatus::Ok();
}

std::string CardTemp(const std::string& cardFile) {
  // The temporary file goes beside the card file: "cards/A.DAT" gives "cards/tempfile.$$$", and a
  // bare "A.DAT" gives "tempfile.$$$".
  std::size_t slash = cardFile.rfind('/');
  return (slash == std::string::npos ? "" : cardFile.substr(0, slash + 1)) + "tempfile.$$$";
}

}  // namespace

// The length in front lets a value hold newlines or any other byte. An empty value is written with
// length 0 and stays distinct from "none", which stands for no file.
void PutSyncField(std::string& out, std::string_view key, const std::optional<std::string>& value) {
  out += key;
  if (!value) {
    out += " none\n";
    return;
  }
  out += ' ';
  out += std::to_string(value->size());
  out += '\n';
  out += *value;
  out += '\n';
}

bool GetSyncField(std::string_view text, std::size_t& at, std::string_view key, std::optional<std::string>& value) {
  std::size_t eol = text.find('\n', at);
  if (eol == std::string_view::npos) return false;
  std::string_view line = text.substr(at, eol - at);
  // The blank after the key is required, so asking for "card" does not match a "cardfile" line. Up
  // to here `at` has not moved.
  if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ') return false;
  std::string_view length = line.substr(key.size() + 1);
  at = eol + 1;
  if (length == "none") {
    value.reset();
    return true;
  }
  std::size_t n = 0;
  // Nine digits at most keep `n` below 1,000,000,000, so the sum cannot overflow.
  if (length.empty() || length.size() > 9) return false;
  for (char c : length) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + std::size_t(c - '0');
  }
  // The value and its closing newline must both be there. For "cardfile 5\nA.DAT\n" the value
  // starts at 11, the newline is at 16, and 11 + 5 + 1 = 17 is exactly the text's size, which
  // passes.
  if (at + n + 1 > text.size() || text[at + n] != '\n') return false;
  value = std::string(text.substr(at, n));
  at += n + 1;
  return true;
}

bool TwoFileStepPending(const std::string& stateFolder) {
  return ::access(Join(stateFolder, kJournalName).c_str(), F_OK) == 0;
}

FileStatus RunTwoFileStep(const std::string& stateFolder, const TwoFileStep& step, FileOps& ops) {
  // Held until the function returns by whichever path, so putting the files back is covered as
  // well.
  const DeferTerminatingSignals wait;
  std::string journal = kJournalHeading;
  PutSyncField(journal, "cardfile", step.cardFile);
  PutSyncField(journal, "notefile", step.noteFile);
  PutSyncField(journal, "cardbefore", step.cardBefore);
  PutSyncField(journal, "cardafter", step.cardAfter);
  PutSyncField(journal, "notesbefore", step.notesBefore);
  PutSyncField(journal, "notesafter", step.notesAfter);
  const std::string journalName = Join(stateFolder, kJournalName);
  FileStatus status = ReplaceFile(journalName, journal, kAction, ops);
  // Without a journal nothing has been touched yet, so there is nothing to undo.
  if (!status) return status;
  if (step.notesAfter != step.notesBefore) status = Settle(step.noteFile, step.notesAfter, ops, "");
  // The card file is touched only once the note file has succeeded. A side whose bytes do not
  // change is not rewritten.
  if (status && step.cardAfter != step.cardBefore) status = Settle(step.cardFile, step.cardAfter, ops, CardTemp(step.cardFile));
  if (!status) {
    // Back as they were; when that fails too the journal stays, and the
    // next run finishes the step.
    FileStatus back = Settle(step.noteFile, step.notesBefore, ops, "");
    // Merged rather than skipped on error: the card file is put back even when the note file could
    // not be.
    back.Merge(Settle(step.cardFile, step.cardBefore, ops, CardTemp(step.cardFile)));
    if (back) ops.Unlink(journalName);
    // The caller gets the failure that stopped the step, even when both files were put back.
    return status;
  }
  ops.Unlink(journalName);
  return FileStatus::Ok();
}

FileStatus FinishTwoFileStep(const std::string& stateFolder, const std::string& cardFile,
                                      const std::string& noteFile, bool& finished, FileOps& ops) {
  finished = false;
  const std::string journalName = Join(stateFolder, kJournalName);
  if (!TwoFileStepPending(stateFolder)) return FileStatus::Ok();
  std::string text;
  FileStatus status = ReadWholeFile(journalName, text, kAction, ops);
  // An unreadable journal is kept for a later attempt.
  if (!status) return status;
  TwoFileStep step;
  std::size_t at = std::string_view(kJournalHeading).size();
  bool parsed = text.starts_with(kJournalHeading) && GetText(text, at, "cardfile", step.cardFile) &&
                GetText(text, at, "notefile", step.noteFile) && GetSyncField(text, at, "cardbefore", step.cardBefore) &&
                GetSyncField(text, at, "cardafter", step.cardAfter) && GetSyncField(text, at, "notesbefore", step.notesBefore) &&
                GetSyncField(text, at, "notesafter", step.notesAfter);
  const DeferTerminatingSignals wait;
  // The journal names the files by their last part: the run may be started
  // from another folder.
  auto last = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  if (parsed && last(step.cardFile) == last(cardFile) && last(step.noteFile) == last(noteFile)) {
    std::optional<std::string> card = ReadIfThere(cardFile, status, ops);
    std::optional<std::string> notes = ReadIfThere(noteFile, status, ops);
    // The journal stays: a file that could not be read cannot be judged changed or unchanged.
    if (!status) return status;
    // Each file may be on either side of the step. Notes already new with the card still old is
    // what an interruption between the two replacements leaves.
    bool known = (card == step.cardBefore || card == step.cardAfter) &&
                 (notes == step.notesBefore || notes == step.notesAfter);
    if (known) {
      // Same order as in RunTwoFileStep, skipping what is already in place. An error returns with
      // the journal kept, so the next call can go on from there.
      if (notes != step.notesAfter) status = Settle(noteFile, step.notesAfter, ops, "");
      if (status && card != step.cardAfter) status = Settle(cardFile, step.cardAfter, ops, CardTemp(cardFile));
      if (!status) return status;
      finished = true;
    }
  }
  // Also reached when the journal does not parse, names other files or matches neither state;
  // `finished` is then still false.
  ops.Unlink(journalName);
  return FileStatus::Ok();
}

FileStatus FinishSyncStep(const std::string& cardFile, FileOps& ops) {
  const std::size_t slash = cardFile.rfind('/');
  // "cards/A.DAT" gives the folder "cards", "/A.DAT" gives "/" and a bare name gives "". The root
  // is kept apart so that `path` does not build "//A.DAT".
  const std::string dir = slash == std::string::npos ? "" : slash == 0 ? "/" : cardFile.substr(0, slash);
  const std::string name = slash == std::string::npos ? cardFile : cardFile.substr(slash + 1);
  auto path = [&](const std::string& entry) { return dir.empty() ? entry : dir == "/" ? "/" + entry : dir + "/" + entry; };
  auto onDisk = [&](const std::string& wanted) {
    std::string found = dosfile::FindFileNoCase(dir, wanted);
    // With no match on disk the wanted name is used, since the step may have to create that file.
    return path(found.empty() ? wanted : found);
  };
  const std::string folder = dosfile::FindFileNoCase(dir, CompanionName(name, Companion::SyncState));
  if (folder.empty() || !TwoFileStepPending(path(folder))) return FileStatus::Ok();
  bool finished = false;
  return FinishTwoFileStep(path(folder), onDisk(name), onDisk(CompanionName(name, Companion::Notes)), finished, ops);
}

}  // namespace tessel
