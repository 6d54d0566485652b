#include "tessel/recordops/note_removal.h"

#include "common/card.h"

namespace tessel::recordops {

using dosfile::FileStatus;

NoteRemovalResult RemoveNoteSlot(const std::string& cardFileName, int slot, dosfile::FileOps& ops) {
  const std::string noteFile = dosfile::FindFileNoCase("", CompanionName(cardFileName, Companion::Notes));
  if (noteFile.empty()) return {};

  std::string bytes;
  FileStatus status = dosfile::ReadWholeFile(noteFile, bytes, "Notes", ops);
  if (!status) return {NoteRemoval::Failed, status};
  const std::size_t noteCount = bytes.size() / kNoteSlotSize;
  // A record whose slot the file does not hold has no note to remove, and
  // the notes that do exist belong to other records.
  if (slot < 1 || std::size_t(slot) > noteCount) return {};

  status = store::RemoveNoteAndItsLinks(cardFileName, noteFile, bytes, uint8_t(slot + kNoNoteNumber), ops);
  if (!status) return {NoteRemoval::Failed, status};
  return {noteCount == 1 ? NoteRemoval::Deleted : NoteRemoval::Rewritten, {}};
}

}  // namespace tessel::recordops
