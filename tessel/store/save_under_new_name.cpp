#include <cerrno>

#include "tessel/store/card_file.h"

namespace tessel::store {

namespace {

FileStatus RenameFailed(const std::string& from, int error) {
  return FileStatus::Failed("Rename", from, "rename", error);
}

// The note file's name for another card file, keeping the letter case of
// the extension the note file has on disk.
std::string NoteNameFor(const std::string& cardFileName, const std::string& existingNotes) {
  std::string extension = existingNotes.size() >= 3 ? existingNotes.substr(existingNotes.size() - 3) : "tsn";
  return CompanionName(cardFileName, extension);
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

  // The old card file goes back to its state when loaded; rename replaces
  // it in one step, so there is no moment without a card file.
  std::string cardBackup = dosfile::FindFileNoCase("", CompanionName(oldName, "$$L"));
  if (!cardBackup.empty()) {
    if (ops.Rename(cardBackup, dosfile::DiskName(oldName)) != 0) return RenameFailed(cardBackup, errno);
    state.mustSave = true;
  }

  if (!oldNotes.empty() && ops.RenameNoReplace(oldNotes, newNotes) != 0) return RenameFailed(oldNotes, errno);

  std::string noteBackup = dosfile::FindFileNoCase("", CompanionName(oldName, "$$N"));
  if (!noteBackup.empty()) {
    std::string restored = oldNotes.empty() ? CompanionName(oldName, "tsn") : oldNotes;
    if (ops.RenameNoReplace(noteBackup, restored) != 0) {
      int error = errno;
      // Put the moved notes back so the table and the old note file still
      // belong together; the caller then does not change the name.
      if (!oldNotes.empty()) ops.Rename(newNotes, oldNotes);
      return RenameFailed(noteBackup, error);
    }
  }
  return FileStatus::Ok();
}

}  // namespace tessel::store
