/*
 * Removes one note from the note file and renumbers the links in the saved card file, as two
 * separate replacements bridged by a journal. RemoveNoteAndItsLinks writes the journal, then the
 * card file, then the note file, and drops the journal last. FinishNoteRemoval compares the
 * fingerprints in the journal with the files on disk to see how far a removal came, and does the
 * steps still open. Both derive the new content through the same functions, so finishing gives the
 * bytes the journal announced.
 */
#include "tessel/store/note_removal_journal.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <optional>

#include "common/card.h"
#include "common/note_slot.h"
#include "common/terminating_signals.h"
#include "tessel/store/fingerprint.h"

namespace tessel::store {

namespace {

constexpr const char* kAction = "Notes";
constexpr const char* kJournalHeading = "Tessel note removal";

// The state of both files on either side of the removal. A notesAfter that does not exist means
// the removed note was the only one, so the note file is deleted.
struct Journal {
  uint8_t noteNumber = 0;
  Fingerprint cardBefore, cardAfter, notesBefore, notesAfter;
};

std::string JournalText(const Journal& j) {
  return std::string(kJournalHeading) + "\nnote " + std::to_string(j.noteNumber) + "\ncard " +
         FingerprintText(j.cardBefore) + " " + FingerprintText(j.cardAfter) + "\nnotes " +
         FingerprintText(j.notesBefore) + " " + FingerprintText(j.notesAfter) + "\n";
}

// Accepts a text only if all five fields are read and valid; `j` may be partly filled when it
// returns false.
bool ParseJournal(const std::string& text, Journal& j) {
  // 16 hex digits and the terminating zero, matching the %16s widths below.
  char cardBefore[17], cardAfter[17], notesBefore[17], notesAfter[17];
  unsigned note = 0;
  const std::string format = std::string(kJournalHeading) + "\nnote %u\ncard %16s %16s\nnotes %16s %16s\n";
  if (std::sscanf(text.c_str(), format.c_str(), &note, cardBefore, cardAfter, notesBefore, notesAfter) != 5)
    return false;
  // Numbers up to kNoNoteNumber link no slot, and a card record holds its note number in one byte,
  // hence 255.
  if (note <= kNoNoteNumber || note > 255) return false;
  j.noteNumber = uint8_t(note);
  return ParseFingerprint(cardBefore, j.cardBefore) && ParseFingerprint(cardAfter, j.cardAfter) &&
         ParseFingerprint(notesBefore, j.notesBefore) && ParseFingerprint(notesAfter, j.notesAfter);
}

// The whole file, or nothing when it does not exist.
FileStatus ReadIfExists(const std::string& name, std::optional<std::string>& bytes, FileOps& ops) {
  // Stays empty for a missing file and after a failed read, so callers must check the status
  // before taking it as missing.
  bytes.reset();
  if (name.empty() || !dosfile::FileExistsNoCase(name)) return FileStatus::Ok();
  std::string content;
  FileStatus status = dosfile::ReadWholeFile(name, content, kAction, ops);
  if (status) bytes = std::move(content);
  return status;
}

std::string NoteFileOf(const std::string& cardFileName) {
  return dosfile::DiskName(CompanionName(cardFileName, Companion::Notes));
}

// The note file without the slot: rewritten, or deleted when that was its
// only note. A note file that may not be written may not be deleted either.
FileStatus ChangeNotes(const std::string& noteFile, const std::string& noteBytes, int slot, FileOps& ops) {
  if (NoteCount(noteBytes.size()) > 1)
    return dosfile::ReplaceFile(noteFile, WithoutSlot(noteBytes, slot), kAction, ops, kNoteRewriteTemp);
  // Unlink asks for write permission on the directory, not on the file, so a read-only note file
  // has to be caught here.
  if (ops.Access(noteFile, W_OK) != 0) return FileStatus::Failed(kAction, noteFile, "open", errno);
  if (ops.Unlink(noteFile) != 0) return FileStatus::Failed(kAction, noteFile, "delete", errno);
  return FileStatus::Ok();
}

FileStatus ChangeCard(const std::string& cardFile, const std::string& bytes, FileOps& ops) {
  return dosfile::ReplaceFile(cardFile, bytes, kAction, ops, kCardTempName);
}

void RemoveJournal(const std::string& journal, FileOps& ops) { ops.Unlink(journal); }

}  // namespace

std::string WithoutSlot(const std::string& noteBytes, int slot) {
  const std::size_t start = std::size_t(slot - 1) * kNoteSlotSize;
  // For a slot below 1 `start` has wrapped around, but the first test returns before it is used.
  if (slot < 1 || start + kNoteSlotSize > noteBytes.size()) return noteBytes;
  std::string shortened;
  shortened.reserve(noteBytes.size() - kNoteSlotSize);
  shortened.append(noteBytes, 0, start);
  shortened.append(noteBytes, start + kNoteSlotSize, std::string::npos);
  return shortened;
}

std::string CardBytesWithoutNote(std::string cardBytes, uint8_t noteNumber, bool slotsMoved) {
  // The note number is the last byte of a record, so a tail shorter than a record is never
  // touched. Removing note 12 with slotsMoved turns 12 into 9 and 13 into 12, while 11 stays.
  for (std::size_t at = kRecordSize - 1; at < cardBytes.size(); at += kRecordSize) {
    uint8_t number = uint8_t(cardBytes[at]);
    if (number == noteNumber)
      number = kNoNoteNumber;
    else if (slotsMoved && number > noteNumber)
      --number;
    cardBytes[at] = char(number);
  }
  return cardBytes;
}

FileStatus RemoveNoteAndItsLinks(const std::string& cardFileName, const std::string& noteFile,
                                 const std::string& noteBytes, uint8_t noteNumber, FileOps& ops) {
  const DeferTerminatingSignals wait;
  // Note 12 is slot 3, as kNoNoteNumber is 9.
  const int slot = noteNumber - kNoNoteNumber;
  // When the only note goes, the file is deleted and no slot moves down, so higher numbers in the
  // card file are left alone.
  const bool slotsMoved = NoteCount(noteBytes.size()) > 1;
  const std::string cardFile = dosfile::DiskName(cardFileName);
  std::optional<std::string> cardBytes;
  FileStatus status = ReadIfExists(cardFile, cardBytes, ops);
  if (!status) return status;
  const std::string newCard = cardBytes ? CardBytesWithoutNote(*cardBytes, noteNumber, slotsMoved) : "";
  // A card file without links to the moved slots: the note file alone
  // changes, in one step.
  if (!cardBytes || newCard == *cardBytes) return ChangeNotes(noteFile, noteBytes, slot, ops);

  Journal journal;
  journal.noteNumber = noteNumber;
  journal.cardBefore = FingerprintOf(cardBytes);
  journal.cardAfter = FingerprintOf(newCard);
  journal.notesBefore = FingerprintOf(noteBytes);
  journal.notesAfter = slotsMoved ? FingerprintOf(WithoutSlot(noteBytes, slot)) : Fingerprint{};
  const std::string journalName = dosfile::DiskName(CompanionName(cardFileName, Companion::NoteRemovalJournal));
  // The journal must be on disk before either file changes; otherwise a crash between the two
  // replacements would leave renumbered cards beside the old slots with nothing to tell the next
  // load.
  status = dosfile::ReplaceFile(journalName, JournalText(journal), kAction, ops);
  if (!status) return status;
  status = ChangeCard(cardFile, newCard, ops);
  if (!status) {
    // Neither file has changed yet, so there is nothing to finish.
    RemoveJournal(journalName, ops);
    return status;
  }
  status = ChangeNotes(noteFile, noteBytes, slot, ops);
  if (!status) {
    // Back to the card file as it was; if even that fails, the journal
    // stays and the next load finishes the removal.
    if (ChangeCard(cardFile, *cardBytes, ops)) RemoveJournal(journalName, ops);
    // Reports why the note file could not be changed, whether or not the card file could be put
    // back.
    return status;
  }
  // A crash just before this leaves both files in their after state; the next load then changes
  // neither and only drops the journal.
  RemoveJournal(journalName, ops);
  return FileStatus::Ok();
}

// Works forward, never back: with the card file already changed and the note file not, only the
// note file is still rewritten or deleted.
FileStatus FinishNoteRemoval(const std::string& cardFileName, FileOps& ops) {
  const std::string journalName = dosfile::FindFileNoCase("", CompanionName(cardFileName, Companion::NoteRemovalJournal));
  if (journalName.empty()) return FileStatus::Ok();
  std::string text;
  Journal journal;
  if (!dosfile::ReadFileStart(journalName, 1024, text, kAction, ops) || !ParseJournal(text, journal))
    return FileStatus::Ok();  // not a journal of ours: left alone

  const DeferTerminatingSignals wait;
  const std::string cardFile = dosfile::DiskName(cardFileName);
  const std::string noteFile = NoteFileOf(cardFileName);
  std::optional<std::string> cardBytes, noteBytes;
  FileStatus status = ReadIfExists(cardFile, cardBytes, ops);
  if (status) status = ReadIfExists(noteFile, noteBytes, ops);
  if (!status) return status;
  const Fingerprint card = FingerprintOf(cardBytes), notes = FingerprintOf(noteBytes);
  const bool cardKnown = card == journal.cardBefore || card == journal.cardAfter;
  const bool notesKnown = notes == journal.notesBefore || notes == journal.notesAfter;
  // Each file is as it was before the removal or as the removal leaves it;
  // anything else means it was saved or changed since, and the journal is
  // out of date.
  if (cardKnown && notesKnown) {
    const int slot = journal.noteNumber - kNoNoteNumber;
    // Equal before and after fingerprints mean this file has no step to do. The note file
    // surviving the removal stands in for slotsMoved, which the journal does not store.
    if (card == journal.cardBefore && card != journal.cardAfter)
      status = ChangeCard(cardFile, CardBytesWithoutNote(*cardBytes, journal.noteNumber, journal.notesAfter.exists), ops);
    if (status && notes == journal.notesBefore && notes != journal.notesAfter)
      status = ChangeNotes(noteFile, *noteBytes, slot, ops);
    // The journal is kept on failure, so a later load can try again from whichever state the files
    // are in.
    if (!status) return status;
  }
  // Reached after finishing and also for an out-of-date journal, which must not be applied to
  // files changed since.
  RemoveJournal(journalName, ops);
  return FileStatus::Ok();
}

}  // namespace tessel::store
