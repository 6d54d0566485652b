// Alt+F: the record's five lines written to a text file named after the
// card file and the record number.
#pragma once
#include <string>

#include "common/card.h"
#include "common/file_names.h"
#include "common/safe_writer.h"

namespace tessel {
struct Program;
}

namespace tessel::editor {

// The base name of a text export: the first four characters of the card
// file's name and the record number (after a blank), reduced by
// MakeBaseName, so the file always lands in the current directory. Note
// exports share it.
std::string ExportBaseName(const std::string& cardFileName, int recordNumber);
// The 185 bytes of the file: lines 1-5 of the record, each 35 characters
// and CR LF.
std::string RecordTextBytes(const CardRecord& record);

// Writes lines 1-5 of editRecord to ExportBaseName + "R.TXT" (replacing a
// file of that name) and says so in the message slot; a failure is
// reported there with the error tone and leaves any old file as it was.
void WriteRecordText(Program& program, dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::editor
