// Moving the card file between disk and the record table: loading,
// crash-safe saving, the byte backups of the card and note files, and
// saving under a new name. These are the file steps only; they report
// what happened and draw nothing.
#pragma once
#include <string>

#include "common/file_names.h"
#include "common/safe_writer.h"
#include "tessel/store/record_table.h"

namespace tessel::store {

using dosfile::FileOps;
using dosfile::FileStatus;
using dosfile::RealFileOps;

enum class LoadOutcome {
  Loaded,   // the table holds the file (possibly no records)
  TooMany,  // more than maxRecords + 1 records: the program must stop
  InUse,    // another tessel has the file loaded: nothing was read
  Failed,   // the file could not be opened or read; the table is empty
};

// When a load makes its backups: at once, or later by MakeLoadBackups
// (once the file is on the screen, before the first key is acted on).
enum class LoadBackups { Now, Later };

struct LoadResult {
  LoadOutcome outcome = LoadOutcome::Loaded;
  // With LoadBackups::Later: the file had records, so its backups are due.
  bool backupsDue = false;
  // Why loading failed, or (when Loaded) a backup that could not be made.
  FileStatus status;
  // Records the file holds (also for TooMany).
  std::size_t fileRecords = 0;
};

// Reads cardFileName into the table: an empty name takes the default from
// tessel.dfl, any other is normalised to MakeBaseName + ".TSL". The file
// is matched without regard to case and created empty when missing. A
// file with records is backed up (card and note backup) and clears
// mustSave. currentRecord becomes 1. The table must have been reserved.
LoadResult ReadCardFile(RecordTable& table, StoreState& state, FileOps& ops = RealFileOps(),
                        LoadBackups backups = LoadBackups::Now);

// Writes records 1 … recordCount to the card file through tempfile.$$$
// (written, flushed, renamed over the card file in one step) and clears
// mustSave; then trims the note slots that no saved card links from the
// end of the note file (free_note_slots.h). On failure the old card file, the table and mustSave stay as
// they were. Backups are not touched.
FileStatus SaveCardFile(RecordTable& table, StoreState& state, FileOps& ops = RealFileOps());

// Byte copies: the card file to its "$$L" backup; the note file (if it
// exists) to its "$$N" backup.
FileStatus BackupCardFile(const RecordTable& table, FileOps& ops = RealFileOps());
FileStatus BackupNoteFile(const RecordTable& table, FileOps& ops = RealFileOps());
// The backups of a load: the card backup, then the note backup; reports
// the first failure.
FileStatus MakeLoadBackups(const std::string& cardFileName, FileOps& ops = RealFileOps());
// Deletes both backups where they exist; reports the first failure.
FileStatus DeleteBackups(const RecordTable& table, FileOps& ops = RealFileOps());

// Copies `source` to `target` (a clone or an in-kernel copy where the file
// system offers one, else in pieces of at most 4096 bytes) through a temp
// file that is flushed and renamed over the target: the target ends with
// exactly the source's bytes, or (on failure) stays as it was. A missing
// source does nothing.
FileStatus CopyFileBytes(const std::string& source, const std::string& target, FileOps& ops = RealFileOps(),
                         std::string_view action = "Copy");


// The file steps before the records are saved under `newName` (base name
// + ".TSL"): copies the old note file to the new name, then puts the old
// card file back from its backup (mustSave set) and the old notes back
// from theirs (or, when it was loaded without notes, deletes the old note
// file). Nothing happens when newName is the current name. Refused before
// any step when the notes would land on an existing note file of the new
// name. On failure the table and the old note file still belong together
// and the copy is gone. The caller then sets cardFileName = newName, saves
// and deletes the backups.
//
// At every moment each card file on disk has the note file its cards
// point at: the notes under the new name have no cards until the records
// are saved there, and while the old card file and its note file are both
// being put back, a journal (base name + ".$$P") lets the next load finish.
FileStatus SaveUnderNewName(RecordTable& table, StoreState& state, const std::string& newName,
                            FileOps& ops = RealFileOps());

// Finishes a put-back that a crash cut short, from its journal (if any).
// Called before a card file is loaded.
FileStatus FinishPutBack(const std::string& cardFileName, FileOps& ops = RealFileOps());

}  // namespace tessel::store
