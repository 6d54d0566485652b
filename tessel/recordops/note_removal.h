// Taking one note out of a card file's note file when its record is
// deleted: the later notes move down one slot. The old note file stays
// until the shortened one is complete and flushed, and the card file on
// disk follows in the same step (store/note_removal_journal.h).
#pragma once
#include <cstddef>
#include <string>

#include "common/file_names.h"
#include "common/file_ops.h"
#include "common/note_slot.h"
#include "tessel/store/note_removal_journal.h"

namespace tessel::recordops {

using store::kNoteRewriteTemp;
using store::WithoutSlot;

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

// The note file of `cardFileName` with a slot number 1, 2, … removed, and
// the card file on disk with its note numbers to match. A short tail
// after the last whole slot is kept after the remaining slots.
NoteRemovalResult RemoveNoteSlot(const std::string& cardFileName, int slot,
                                 dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::recordops
