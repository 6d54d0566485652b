#include "tessel/recordops/capture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "common/card.h"
#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "tessel/window_numbers.h"

namespace tessel::recordops {
namespace {

using dosfile::FileOps;
using dosfile::FileStatus;

// Show the passed text, beep on refusal, Ins and Del.
constexpr int kNameOptions = 0x018B;
constexpr std::size_t kNameWidth = 8;

enum CaptureChoice { kCapture = 1, kAppend = 2, kRename = 3 };

const std::vector<std::string>& CaptureMenuItems() {
  static const std::vector<std::string> items = {"Capture Menu", "      Capture This Record",
                                                 "Append Capture Records To This File", "     Rename Capture.Tsl File"};
  return items;
}

bool CaptureFileIsOpen(const Program& program) {
  return dosfile::SameNameNoCase(program.table.cardFileName, kCaptureCardName);
}

void RefuseCaptureToCapture(Program& program) {
  editor::Beep(program);
  editor::ShowMessage(program, "X Capture 2 Capture");
}

// The capture file as spelled on disk, or the spelling that creates it.
std::string CapturePath() { return dosfile::DiskName(kCaptureFileName); }

// Opens the capture file for writing, creating it when missing. Anything
// but a plain file under its name (a named pipe, a device) is refused
// without waiting for it.
FileStatus OpenCaptureFile(const std::string& path, int& fd, FileOps& ops, struct stat* info = nullptr) {
  return dosfile::OpenRegularFile(path, fd, "Capture", ops, O_WRONLY | O_CREAT, info);
}

// Opening a missing capture file leaves it behind empty, as the record
// access of every operation here does.
void CreateEmptyCaptureFile(FileOps& ops) {
  int fd = -1;
  if (OpenCaptureFile(kCaptureFileName, fd, ops)) ops.Close(fd);
}

// Writes `record` after the last whole record of the file (over a short
// tail, which readers ignore anyway) and flushes it. On any failure the
// file is cut back to the size it had.
FileStatus AppendRecordBytes(const std::string& path, const CardRecord& record, FileOps& ops) {
  int fd = -1;
  struct stat st;
  if (FileStatus opened = OpenCaptureFile(path, fd, ops, &st); !opened) return opened;
  const off_t oldSize = st.st_size;
  const off_t offset = oldSize - oldSize % off_t(kRecordSize);
  FileStatus status;
  if (ops.Lseek(fd, offset, SEEK_SET) < 0) status = FileStatus::Failed("Capture", path, "seek", errno);
  if (status.ok() && !dosfile::WriteFully(ops, fd, &record, kRecordSize))
    status = FileStatus::Failed("Capture", path, "write", errno);
  if (status.ok() && ops.Fsync(fd) != 0) status = FileStatus::Failed("Capture", path, "fsync", errno);
  if (!status.ok() && ops.Ftruncate(fd, oldSize) == 0) ops.Fsync(fd);
  // Once the record is flushed, a close that reports a failure has lost
  // nothing: the record is in the file, and saying otherwise would have the
  // user capture it twice.
  ops.Close(fd);
  return status;
}

// The captured records, at most `limit` of them, or a failure; none when
// the file is missing (it is then created empty). The rest of a longer
// file is never read, so no capture file can exhaust memory.
FileStatus ReadCapturedRecords(std::vector<CardRecord>& records, std::size_t limit, FileOps& ops) {
  records.clear();
  if (!dosfile::FileExistsNoCase(kCaptureFileName)) {
    CreateEmptyCaptureFile(ops);
    return FileStatus::Ok();
  }
  std::string bytes;
  FileStatus status = dosfile::ReadFileStart(CapturePath(), limit * kRecordSize, bytes, "Append", ops);
  if (status.ok()) records = ParseCardFile(bytes);
  return status;
}

// Edits the new name; only Enter ends it.
std::string AskNewName(Program& program) {
  std::string field(kNameWidth, ' ');
  kit::AskInPromptLine(program.kit, windows::kCaptureRename,
                       {10, 59, program.view.PopupColour(), ".TSL Extension Not Needed",
                        " New Name to apply to Capture file: "},
                       field, {kNameOptions, 0});
  program.screen().ShowCursor(false);
  return field;
}

void RefuseTakenName(Program& program) {
  editor::Beep(program);
  editor::ShowMessage(program, "X Name Already Used");
}

}  // namespace

int CaptureMenu(Program& program) {
  kit::MouseRangeX(program.kit, 32, 320);
  kit::MouseRangeY(program.kit, 16, 32);
  const int popup = program.view.PopupColour();
  int choice = 0;
  int key = 0;
  kit::PickMenu(program.kit, choice, key, 1, popup, popup, 3, 1, 3, CaptureMenuItems());
  return choice;
}

void RunCaptureChoice(Program& program, int choice) {
  switch (choice) {
    case kCapture: CaptureRecord(program); break;
    case kAppend: AppendCaptureFile(program); break;
    case kRename: RenameCaptureFile(program); break;
    default: break;
  }
}

void CaptureRecord(Program& program, FileOps& ops) {
  if (CaptureFileIsOpen(program)) {
    RefuseCaptureToCapture(program);
    return;
  }
  const store::RecordTable& table = program.table;
  const CardRecord& record = table.records[std::size_t(table.currentRecord)];
  editor::ReportFileStatus(program, AppendRecordBytes(CapturePath(), record, ops));
}

void AppendCaptureFile(Program& program, FileOps& ops) {
  store::RecordTable& table = program.table;
  const int room = std::max(std::min(table.maxRecords, table.Capacity()) - table.recordCount, 0);
  // One record more than there is room for is enough to refuse.
  std::vector<CardRecord> captured;
  if (!editor::ReportFileStatus(program, ReadCapturedRecords(captured, std::size_t(room) + 1, ops))) return;
  if (captured.empty()) {
    editor::Beep(program);
    return;
  }
  if (int(captured.size()) > room) {
    editor::Beep(program);
    editor::ShowMessage(program, "Max Records Reached");
    return;
  }
  for (CardRecord& record : captured) {
    // The note stayed behind in the file the record came from; kept, the
    // link would point at an unrelated note of this file.
    record.noteNumber = kNoNoteNumber;
    table.records[std::size_t(++table.recordCount)] = record;
  }
}

void RenameCaptureFile(Program& program, FileOps& ops) {
  std::string typed = AskNewName(program);
  if (CaptureFileIsOpen(program)) {
    RefuseCaptureToCapture(program);
    return;
  }
  if (typed.find_first_not_of(' ') == std::string::npos) {
    editor::Beep(program);
    return;
  }
  if (!dosfile::FileExistsNoCase(kCaptureFileName)) {
    CreateEmptyCaptureFile(ops);
    return;
  }
  const std::string from = CapturePath();
  struct stat st;
  if (ops.Stat(from, &st) != 0 || st.st_size == 0) return;

  const std::string newName = CardFileNameFor(MakeBaseName(typed));
  if (dosfile::FileExistsNoCase(newName) || dosfile::SameNameNoCase(newName, program.table.cardFileName)) {
    RefuseTakenName(program);
    return;
  }
  if (ops.RenameNoReplace(from, newName) != 0) {
    if (errno == EEXIST) {
      RefuseTakenName(program);
      return;
    }
    editor::ReportFileStatus(program, FileStatus::Failed("Rename", from, "rename", errno));
  }
}

}  // namespace tessel::recordops
