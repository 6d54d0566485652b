/*
 * Exports the five record lines of the edit buffer as a text file and reports the result in the
 * message slot.
 */
#include "tessel/editor/record_text.h"

#include "common/card.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"

namespace tessel::editor {

// A short name lets part of its extension in: "AB.TSL" and record 7 give "AB.T 7" for MakeBaseName
// to reduce.
std::string ExportBaseName(const std::string& cardFileName, int recordNumber) {
  std::string text = cardFileName.substr(0, 4) + " " + std::to_string(recordNumber);
  return MakeBaseName(text);
}

std::string RecordTextBytes(const CardRecord& record) {
  std::string bytes;
  bytes.reserve(5 * (kFieldWidth + 2));
  for (int line = 1; line <= 5; ++line) {
    bytes += record.Line(line);
    bytes += "\r\n";
  }
  return bytes;
}

void WriteRecordText(Program& program, dosfile::FileOps& ops) {
  const store::RecordTable& table = program.table;
  const std::string name = ExportBaseName(table.cardFileName, table.currentRecord) + "R.TXT";
  const dosfile::FileStatus status =
      dosfile::ReplaceFile(dosfile::DiskName(name), RecordTextBytes(table.editRecord), "Alt+F", ops);
  // ReportProblem clears the slot itself, so the failure path returns before ClearMessage.
  if (!status) {
    ReportProblem(program, status.summary);
    return;
  }
  ClearMessage(program);
  PrintAt(program, kMessageRow, kMessageColumn + 1, name + " Saved");
}

}  // namespace tessel::editor
