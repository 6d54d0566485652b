// Note slots that no card points at. A note file can hold slots after the
// last one its cards link: an import killed between its note file's rename
// and its card file's, or a note written and the program ended before the
// card file was saved. Those slots belong to no card, so they are free
// space: the note file is trimmed to the last linked slot when the card
// file is saved, and a new note's number (the slots on disk + 10) is no
// longer held up by them.
#pragma once
#include <span>
#include <string>

#include "common/card.h"
#include "common/file_names.h"
#include "common/safe_writer.h"

namespace tessel::store {

// Cuts the note file of `cardFileName` after the last slot that `cards`
// link, through a temp file beside it (flushed, renamed over it); a short
// tail after the whole slots stays after them. Nothing happens when no
// slot is free at the end, or there is no note file. Memory stays bounded
// however large the file is. On failure the note file stays as it was.
dosfile::FileStatus TrimFreeNoteSlots(const std::string& cardFileName, std::span<const CardRecord> cards,
                                      dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::store
