// Taking one note out of a card file's note file when its record is
// deleted: the later notes move down one slot. The old note file stays
// until the shortened one is complete and flushed.
#pragma once
#include <cstddef>
#include <string>

#include "common/dosfile.h"
#include "common/note_slot.h"

namespace tessel::recordops {

// The shortened note file while it is being written.
inline constexpr const char* kNoteRewriteTemp = "OldNote.$$$";

enum class NoteRemoval {
  Untouched,  // no note file, or the slot lies beyond its end
  Rewritten,  // the slot was cut out; later notes moved down one slot
  Deleted,    // the slot was the only note: the note file is gone
  Failed,     // nothing changed on disk; see status
};

struct NoteRemovalResult {
  NoteRemoval outcome = NoteRemoval::Untouched;
  dosfile::FileStatus status;
};

// The note file of `cardFileName` with a slot number 1, 2, … removed. A
// short tail after the last whole slot is kept after the remaining slots.
NoteRemovalResult RemoveNoteSlot(const std::string& cardFileName, int slot,
                                 dosfile::FileOps& ops = dosfile::RealFileOps());

// The note file's bytes without slot `slot` (the tail kept).
std::string WithoutSlot(const std::string& noteBytes, int slot);

}  // namespace tessel::recordops
