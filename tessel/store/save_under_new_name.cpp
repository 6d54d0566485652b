#include <cerrno>
#include <cstdio>

#include "common/terminating_signals.h"
#include "tessel/store/card_file.h"
#include "tessel/store/fingerprint.h"

namespace tessel::store {

namespace {

constexpr const char* kPutBackHeading = "Tessel put back";

// What a put-back changes: the card file and the note file, each from its
// content before to its content after (the backup's, or no note file).
struct PutBack {
  Fingerprint cardBefore, cardAfter, notesBefore, notesAfter;
};

std::string PutBackText(const PutBack& p) {
  return std::string(kPutBackHeading) + "\ncard " + FingerprintText(p.cardBefore) + " " +
         FingerprintText(p.cardAfter) + "\nnotes " + FingerprintText(p.notesBefore) + " " +
         FingerprintText(p.notesAfter) + "\n";
}

bool ParsePutBack(const std::string& text, PutBack& p) {
  char cardBefore[17], cardAfter[17], notesBefore[17], notesAfter[17];
  const std::string format = std::string(kPutBackHeading) + "\ncard %16s %16s\nnotes %16s %16s\n";
  if (std::sscanf(text.c_str(), format.c_str(), cardBefore, cardAfter, notesBefore, notesAfter) != 4) return false;
  return ParseFingerprint(cardBefore, p.cardBefore) && ParseFingerprint(cardAfter, p.cardAfter) &&
         ParseFingerprint(notesBefore, p.notesBefore) && ParseFingerprint(notesAfter, p.notesAfter);
}

// The fingerprint of a file (matched without regard to case) as it is now,
// read in pieces: a note file of any size costs no more memory than one.
FileStatus FingerprintFile(const std::string& name, Fingerprint& f, FileOps& ops) {
  f = {};
  const std::string onDisk = dosfile::FindFileNoCase("", name);
  if (onDisk.empty()) return FileStatus::Ok();
  int fd = -1;
  FileStatus status = dosfile::OpenRegularFile(onDisk, fd, "Rename", ops);
  if (!status) return status;
  Fingerprint read = EmptyFingerprint();
  char piece[65536];
  for (;;) {
    const ssize_t got = dosfile::ReadFully(ops, fd, piece, sizeof piece);
    if (got < 0) {
      status = FileStatus::Failed("Rename", onDisk, "read", errno);
      break;
    }
    Add(read, std::string_view(piece, std::size_t(got)));
    if (std::size_t(got) < sizeof piece) break;  // the end of the file
  }
  ops.Close(fd);
  if (status) f = read;
  return status;
}

FileStatus RenameFailed(const std::string& from, int error) {
  return FileStatus::Failed("Rename", from, "rename", error);
}

// The note file's name for another card file, keeping the letter case of
// the extension the note file has on disk.
std::string NoteNameFor(const std::string& cardFileName, const std::string& existingNotes) {
  std::string extension = existingNotes.size() >= 3 ? existingNotes.substr(existingNotes.size() - 3) : std::string(CompanionExtension(Companion::Notes));
  return CompanionName(cardFileName, extension);
}

std::string JournalName(const std::string& cardFileName) {
  return dosfile::DiskName(CompanionName(cardFileName, Companion::PutBackJournal));
}

// The note step of the put-back: the note backup over the note file, or
// (when the file was loaded without notes) the note file deleted.
int PutBackNotes(const std::string& cardFileName, bool notesBack, FileOps& ops) {
  std::string notes = dosfile::FindFileNoCase("", CompanionName(cardFileName, Companion::Notes));
  std::string noteBackup = dosfile::FindFileNoCase("", CompanionName(cardFileName, Companion::NoteBackup));
  if (!noteBackup.empty()) return ops.Rename(noteBackup, notes.empty() ? CompanionName(cardFileName, Companion::Notes) : notes);
  if (!notesBack && !notes.empty()) return ops.Unlink(notes);
  return 0;
}

}  // namespace

FileStatus SaveUnderNewName(RecordTable& table, StoreState& state, const std::string& newName, FileOps& ops) {
  const std::string& oldName = table.cardFileName;
  if (dosfile::SameNameNoCase(newName, oldName)) return FileStatus::Ok();

  std::string oldNotes = dosfile::FindFileNoCase("", CompanionName(oldName, Companion::Notes));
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
  std::string cardBackup = dosfile::FindFileNoCase("", CompanionName(oldName, Companion::CardBackup));
  std::string noteBackup = dosfile::FindFileNoCase("", CompanionName(oldName, Companion::NoteBackup));
  const bool notesBack = !noteBackup.empty();
  const bool notesDue = notesBack || !oldNotes.empty();
  const std::string journal = JournalName(oldName);
  const bool journalled = !cardBackup.empty() && notesDue;
  if (journalled) {
    PutBack putBack;
    FileStatus status = FingerprintFile(oldName, putBack.cardBefore, ops);
    if (status) status = FingerprintFile(cardBackup, putBack.cardAfter, ops);
    if (status) status = FingerprintFile(CompanionName(oldName, Companion::Notes), putBack.notesBefore, ops);
    if (status && notesBack) status = FingerprintFile(noteBackup, putBack.notesAfter, ops);
    if (status) status = dosfile::ReplaceFile(journal, PutBackText(putBack), "Rename", ops);
    if (!status) {
      undoCopy();
      return status;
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
  const std::string journal = dosfile::FindFileNoCase("", CompanionName(cardFileName, Companion::PutBackJournal));
  if (journal.empty()) return FileStatus::Ok();
  std::string text;
  PutBack putBack;
  if (!dosfile::ReadFileStart(journal, 1024, text, "Rename", ops) || !ParsePutBack(text, putBack))
    return FileStatus::Ok();  // not a journal of ours: left alone

  const DeferTerminatingSignals wait;
  Fingerprint card, notes;
  FileStatus status = FingerprintFile(cardFileName, card, ops);
  if (status) status = FingerprintFile(CompanionName(cardFileName, Companion::Notes), notes, ops);
  if (!status) return status;
  // Each file is as it was before the put-back or as the put-back leaves
  // it; anything else means it was saved or changed since, and the journal
  // is out of date.
  if ((card == putBack.cardBefore || card == putBack.cardAfter) &&
      (notes == putBack.notesBefore || notes == putBack.notesAfter)) {
    std::string cardBackup = dosfile::FindFileNoCase("", CompanionName(cardFileName, Companion::CardBackup));
    if (card != putBack.cardAfter && !cardBackup.empty() &&
        ops.Rename(cardBackup, dosfile::DiskName(cardFileName)) != 0)
      return RenameFailed(cardBackup, errno);
    if (notes != putBack.notesAfter && PutBackNotes(cardFileName, putBack.notesAfter.exists, ops) != 0)
      return RenameFailed(CompanionName(cardFileName, Companion::NoteBackup), errno);
  }
  ops.Unlink(journal);
  return FileStatus::Ok();
}

}  // namespace tessel::store
