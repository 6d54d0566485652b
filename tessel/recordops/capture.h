// The capture file: records copied one at a time from any card file into
// CAPTURE.TSL, an ordinary card file in the current directory, then pulled
// whole into the open card file or kept under a card-file name of its own.
#pragma once
#include "common/file_names.h"
#include "common/file_ops.h"

namespace tessel {
struct Program;
}

namespace tessel::recordops {

// How the capture file is spelled where it is compared with the open card
// file's name, and where it is opened or renamed (names match without
// regard to case).
inline constexpr const char* kCaptureCardName = "CAPTURE.TSL";
inline constexpr const char* kCaptureFileName = "Capture.tsl";

// The Capture Menu; returns 1 capture, 2 append, 3 rename, 0 for Esc.
int CaptureMenu(Program& program);
// Runs the operation the Capture Menu's choice names (0 and -1: nothing).
void RunCaptureChoice(Program& program, int choice);

// Appends records[currentRecord] to the capture file, flushed to disk. A
// failed write is reported and leaves the capture file as it was.
void CaptureRecord(Program& program, dosfile::FileOps& ops = dosfile::RealFileOps());
// Appends every record of the capture file to the record table, without
// their note links; currentRecord does not change. Refused whole, with
// "Max Records Reached", when they would not all fit below maxRecords; a
// capture file longer than that is read no further than the first record
// too many.
void AppendCaptureFile(Program& program, dosfile::FileOps& ops = dosfile::RealFileOps());
// Asks for a name and renames the capture file to it as a card file. A
// name that is already taken is refused, so no file is ever replaced.
void RenameCaptureFile(Program& program, dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::recordops
