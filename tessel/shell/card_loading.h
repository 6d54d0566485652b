// The card file as the user sees it being loaded and saved: the screen
// built around a load, the "Can't load" stop, failures reported in the
// message slot with the error tone, and the refusal to leave a file whose
// notes must be saved.
#pragma once
#include <string>

#include "common/file_names.h"
#include "common/file_ops.h"
#include "tessel/store/card_lock.h"

namespace tessel {
struct Program;
}

namespace tessel::shell {

// The current directory as the status panel shows it: the home directory
// written as "~".
std::string DisplayDirectory();
// The directory (first 12 characters) at (10, 68) and cardFileName at
// (12, 68), in the panel colour.
void ShowFileAndDirectory(Program& program);

// Reserves the table (lowering maxRecords while memory is short) and opens
// cardFileName, drawing the title screen afresh.
void ReloadCardFile(Program& program);
// The steps after the reservation: title screen (unless `titleShown`),
// status panel, the file read, card frames, memo window.
void OpenCardFile(Program& program, bool& titleShown);
// Reads cardFileName into the table. A file of more than maxRecords + 1
// records stops the program (throws ProgramEnd). Returns what went wrong
// otherwise (a file that could not be read, a backup not made).
dosfile::FileStatus ReadCardFile(Program& program);

// Saves the table; a failure is reported and changes nothing.
bool SaveCardFile(Program& program);
bool DeleteBackups(Program& program);
bool BackupCardFile(Program& program);
bool BackupNoteFile(Program& program);

using store::kInUseMessage;
// When another tessel has `cardFileName` loaded: the error tone and
// "File In Use" in the message slot. True when refused.
bool RefuseFileInUse(Program& program, const std::string& cardFileName);

// While mustSave is set: the error tone, the refusal window and a key.
// True when leaving the file was refused.
bool RefuseUnsavedNotes(Program& program);

}  // namespace tessel::shell
