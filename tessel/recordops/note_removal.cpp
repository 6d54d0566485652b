#include "tessel/recordops/note_removal.h"

#include <unistd.h>

#include <cerrno>

#include "common/card.h"

namespace tessel::recordops {

using dosfile::FileStatus;

std::string WithoutSlot(const std::string& noteBytes, int slot) {
  const std::size_t start = std::size_t(slot - 1) * kNoteSlotSize;
  if (slot < 1 || start + kNoteSlotSize > noteBytes.size()) return noteBytes;
  std::string shortened;
  shortened.reserve(noteBytes.size() - kNoteSlotSize);
  shortened.append(noteBytes, 0, start);
  shortened.append(noteBytes, start + kNoteSlotSize, std::string::npos);
  return shortened;
}

NoteRemovalResult RemoveNoteSlot(const std::string& cardFileName, int slot, dosfile::FileOps& ops) {
  const std::string noteFile = dosfile::FindFileNoCase("", CompanionName(cardFileName, "tsn"));
  if (noteFile.empty()) return {};

  std::string bytes;
  FileStatus status = dosfile::ReadWholeFile(noteFile, bytes, "Notes", ops);
  if (!status) return {NoteRemoval::Failed, status};
  const std::size_t noteCount = bytes.size() / kNoteSlotSize;
  // A record whose slot the file does not hold has no note to remove, and
  // the notes that do exist belong to other records.
  if (slot < 1 || std::size_t(slot) > noteCount) return {};

  if (noteCount == 1) {
    // A note file that may not be written may not be deleted either.
    if (ops.Access(noteFile, W_OK) != 0) return {NoteRemoval::Failed, FileStatus::Failed("Notes", noteFile, "open", errno)};
    if (ops.Unlink(noteFile) != 0) return {NoteRemoval::Failed, FileStatus::Failed("Notes", noteFile, "delete", errno)};
    return {NoteRemoval::Deleted, {}};
  }
  status = dosfile::ReplaceFile(noteFile, WithoutSlot(bytes, slot), "Notes", ops, kNoteRewriteTemp);
  if (!status) return {NoteRemoval::Failed, status};
  return {NoteRemoval::Rewritten, {}};
}

}  // namespace tessel::recordops
