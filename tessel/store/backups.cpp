#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "tessel/store/card_file.h"

namespace tessel::store {

namespace {

// The bytes of `in` into the writer's temp file. The file system is asked
// first: a clone shares the blocks and moves no data. Otherwise only the
// file's data is copied (in the kernel where it can be), so the holes of a
// sparse file stay holes and the copy never holds the file in memory.
FileStatus CopyContent(int in, dosfile::SafeWriter& writer, const std::string& from, std::string_view action,
                       FileOps& ops) {
  if (ops.Clone(in, writer.descriptor()) == 0) return FileStatus::Ok();
  struct stat info {};
  if (ops.Fstat(in, &info) != 0) return FileStatus::Failed(action, from, "size", errno);
  return dosfile::CopyFileStart(in, from, std::uint64_t(info.st_size), writer, action, ops);
}

FileStatus CopyBytes(const std::string& source, const std::string& target, std::string_view action,
                     FileOps& ops) {
  std::string from = dosfile::FindFileNoCase("", source);
  if (from.empty()) return FileStatus::Ok();
  int in = -1;
  FileStatus opened = dosfile::OpenRegularFile(from, in, action, ops);
  if (!opened) return opened;

  dosfile::SafeWriter writer(ops, std::string(action));
  FileStatus status = writer.Begin(dosfile::DiskName(target));
  if (status) status = CopyContent(in, writer, from, action, ops);
  ops.Close(in);
  if (status) status = writer.Commit();
  return status;  // the writer removes its temp file on any failure
}

}  // namespace

FileStatus CopyFileBytes(const std::string& source, const std::string& target, FileOps& ops,
                         std::string_view action) {
  return CopyBytes(source, target, action, ops);
}

FileStatus BackupCardFile(const RecordTable& table, FileOps& ops) {
  return CopyBytes(table.cardFileName, CompanionName(table.cardFileName, Companion::CardBackup), "Backup", ops);
}

FileStatus BackupNoteFile(const RecordTable& table, FileOps& ops) {
  return CopyBytes(CompanionName(table.cardFileName, Companion::Notes), CompanionName(table.cardFileName, Companion::NoteBackup), "Backup",
                   ops);
}

FileStatus MakeLoadBackups(const std::string& cardFileName, FileOps& ops) {
  FileStatus status = CopyBytes(cardFileName, CompanionName(cardFileName, Companion::CardBackup), "Backup", ops);
  status.Merge(CopyBytes(CompanionName(cardFileName, Companion::Notes), CompanionName(cardFileName, Companion::NoteBackup), "Backup", ops));
  return status;
}

FileStatus DeleteBackups(const RecordTable& table, FileOps& ops) {
  FileStatus status = dosfile::RemoveIfExists(CompanionName(table.cardFileName, Companion::CardBackup), "Delete", ops);
  status.Merge(dosfile::RemoveIfExists(CompanionName(table.cardFileName, Companion::NoteBackup), "Delete", ops));
  return status;
}

}  // namespace tessel::store
