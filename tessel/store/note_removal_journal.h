// Taking a note out of the note file when its record is deleted, so that
// the files on disk agree at every moment. The note slots above it move
// down one, so every note number above it must drop by one in the card
// file on disk as well, and the deleted record's own link must go: the
// card file on disk is the last one saved, and without this a crash or an
// end without saving would leave its records pointing at the slot after
// their own note. The two files cannot be replaced in one step, so while
// both change a small journal (base name + ".$$D") says which removal is
// under way; the next load finishes it (or drops it, when a file has
// since changed otherwise). Terminating signals wait until it is done.
#pragma once
#include <cstdint>
#include <string>

#include "common/file_names.h"
#include "common/safe_writer.h"
#include "tessel/store/card_file.h"

namespace tessel::store {

// The shortened note file while it is being written.
inline constexpr const char* kNoteRewriteTemp = "OldNote.$$$";

// The note file's bytes without slot `slot` (1, 2, …); a short tail after
// the last whole slot is kept. A slot the bytes do not hold changes nothing.
std::string WithoutSlot(const std::string& noteBytes, int slot);

// The bytes of a card file once note `noteNumber` (slot noteNumber − 9)
// is removed: records linked to it have no note any more (9) and, when
// the later slots moved down (`slotsMoved`), higher note numbers drop by
// one. A short tail is kept.
std::string CardBytesWithoutNote(std::string cardBytes, uint8_t noteNumber, bool slotsMoved);

// Removes the slot of `noteNumber` from the note file `noteFile` (its name
// on disk; `noteBytes` its content, which must hold the slot): the file is
// rewritten through "OldNote.$$$", or deleted when it holds that one note.
// The card file `cardFileName` on disk gets its note numbers to match.
// On failure both files are as they were.
FileStatus RemoveNoteAndItsLinks(const std::string& cardFileName, const std::string& noteFile,
                                 const std::string& noteBytes, uint8_t noteNumber, FileOps& ops = RealFileOps());

// Finishes a removal that a crash cut short, from its journal (if any).
// Called before a card file is loaded.
FileStatus FinishNoteRemoval(const std::string& cardFileName, FileOps& ops = RealFileOps());

}  // namespace tessel::store
