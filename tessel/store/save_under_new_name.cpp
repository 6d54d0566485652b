#include <cerrno>

#include "common/terminating_signals.h"
#include "tessel/store/card_file.h"

namespace tessel::store {

namespace {

constexpr const char* kPutBackHeading = "Tessel put back\nnotes ";
constexpr const char* kNotesBack = "back\n";  // the note backup goes back
constexpr const char* kNotesNone = "none\n";  // the file had no notes when loaded

FileStatus RenameFailed(const std::string& from, int error) {
  return FileStatus::Failed("Rename", from, "rename", error);
}

// The note file's name for another card file, keeping the letter case of
// the extension the note file has on disk.
std::string NoteNameFor(const std::string& cardFileName, const std::string& existingNotes) {
  std::string extension = existingNotes.size() >= 3 ? existingNotes.substr(existingNotes.size() - 3) : "tsn";
  return CompanionName(cardFileName, extension);
}

std::string JournalName(const std::string& cardFileName) {
  return dosfile::DiskName(CompanionName(cardFileName, kPutBackExtension));
}

// The note step of the put-back: the note backup over the note file, or
// (when the file was loaded without notes) the note file deleted.
int PutBackNotes(const std::string& cardFileName, bool notesBack, FileOps& ops) {
  std::string notes = dosfile::FindFileNoCase("", CompanionName(cardFileName, "TSN"));
  std::string noteBackup = dosfile::FindFileNoCase("", CompanionName(cardFileName, "$$N"));
  if (!noteBackup.empty()) return ops.Rename(noteBackup, notes.empty() ? CompanionName(cardFileName, "tsn") : notes);
  if (!notesBack && !notes.empty()) return ops.Unlink(notes);
  return 0;
}

}  // namespace

FileStatus SaveUnderNewName(RecordTable& table, StoreState& state, const std::string& newName, FileOps& ops) {
  const std::string& oldName = table.cardFileName;
  if (dosfile::SameNameNoCase(newName, oldName)) return FileStatus::Ok();

  std::string oldNotes = dosfile::FindFileNoCase("", CompanionName(oldName, "TSN"));
  std::string newNotes = NoteNameFor(newName, oldNotes);
  // Moving the notes must never destroy another file's notes.
  std::string clash = dosfile::FindFileNoCase("", newNotes);
  if (!oldNotes.empty() && !clash.empty()) return FileStatus::Failed("Rename", clash, "rename onto", EEXIST);

  const DeferTerminatingSignals wait;
  // The notes are copied, not moved: until the old file is put back its
  // cards still point at them. The copy under the new name has no cards
  // until the records are saved there, which loses nothing.
  if (!oldNotes.empty()) {
    FileStatus copied = CopyFileBytes(oldNotes, newNotes, ops, "Rename");
    if (!copied) return copied;
  }
  auto undoCopy = [&] {
    if (!oldNotes.empty()) ops.Unlink(newNotes);
  };

  // The old card file and its notes go back to their state when loaded.
  // Each rename replaces a file in one step, but the two files cannot
  // change together: while both are due, a journal says so and the next
  // load of the old file finishes the put-back (FinishPutBack).
  std::string cardBackup = dosfile::FindFileNoCase("", CompanionName(oldName, "$$L"));
  std::string noteBackup = dosfile::FindFileNoCase("", CompanionName(oldName, "$$N"));
  const bool notesBack = !noteBackup.empty();
  const bool notesDue = notesBack || !oldNotes.empty();
  const std::string journal = JournalName(oldName);
  const bool journalled = !cardBackup.empty() && notesDue;
  if (journalled) {
    FileStatus written = dosfile::ReplaceFile(
        journal, std::string(kPutBackHeading) + (notesBack ? kNotesBack : kNotesNone), "Rename", ops);
    if (!written) {
      undoCopy();
      return written;
    }
  }
  if (!cardBackup.empty()) {
    if (ops.Rename(cardBackup, dosfile::DiskName(oldName)) != 0) {
      int error = errno;
      if (journalled) ops.Unlink(journal);
      undoCopy();
      return RenameFailed(cardBackup, error);
    }
    state.mustSave = true;
  }
  if (notesDue && PutBackNotes(oldName, notesBack, ops) != 0) {
    int error = errno;
    // The table and the old note file still belong together; the caller
    // then does not change the name.
    if (journalled) ops.Unlink(journal);
    undoCopy();
    return RenameFailed(notesBack ? noteBackup : oldNotes, error);
  }
  if (journalled) ops.Unlink(journal);
  return FileStatus::Ok();
}

FileStatus FinishPutBack(const std::string& cardFileName, FileOps& ops) {
  const std::string journal = dosfile::FindFileNoCase("", CompanionName(cardFileName, kPutBackExtension));
  if (journal.empty()) return FileStatus::Ok();
  std::string text;
  if (!dosfile::ReadFileStart(journal, 64, text, "Rename", ops)) return FileStatus::Ok();
  const std::string back = std::string(kPutBackHeading) + kNotesBack, none = std::string(kPutBackHeading) + kNotesNone;
  if (text != back && text != none) return FileStatus::Ok();  // not a journal of ours: left alone

  const DeferTerminatingSignals wait;
  std::string cardBackup = dosfile::FindFileNoCase("", CompanionName(cardFileName, "$$L"));
  if (!cardBackup.empty() && ops.Rename(cardBackup, dosfile::DiskName(cardFileName)) != 0)
    return RenameFailed(cardBackup, errno);
  if (PutBackNotes(cardFileName, text == back, ops) != 0)
    return RenameFailed(CompanionName(cardFileName, "$$N"), errno);
  ops.Unlink(journal);
  return FileStatus::Ok();
}

}  // namespace tessel::store
