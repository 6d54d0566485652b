/*
 * Makes and removes byte copies of the card file and its note file. The backups and the general
 * copy share one loop, which reads a piece at a time into a SafeWriter and replaces the target
 * only at the commit. The backup names are derived from cardFileName, so that must still name the
 * file whose backups are meant.
 */
#include <fcntl.h>

#include <cerrno>

#include "tessel/store/card_file.h"

namespace tessel::store {

namespace {

constexpr std::size_t kCopyPiece = 4096;

FileStatus CopyBytes(const std::string& source, const std::string& target, std::string_view action,
                     FileOps& ops) {
  std::string from = dosfile::FindFileNoCase("", source);
  // A missing source counts as success, because a card file need not have a note file.
  if (from.empty()) return FileStatus::Ok();
  int in = -1;
  FileStatus opened = dosfile::OpenRegularFile(from, in, action, ops);
  if (!opened) return opened;

  dosfile::SafeWriter writer(ops, std::string(action));
  FileStatus status = writer.Begin(dosfile::DiskName(target));
  char piece[kCopyPiece];
  while (status) {
    ssize_t got = ops.Read(in, piece, sizeof piece);
    // A signal interrupted the read before it delivered any bytes, so the same piece is asked for
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      status = FileStatus::Failed(action, from, "read", errno);
      break;
    }
    if (got == 0) break;
    status = writer.Write(piece, std::size_t(got));
  }
  ops.Close(in);
  // Reached with a good status only after end of file: 10000 bytes arrive as, say, 4096, 4096 and
  // 1808, then a read of 0. A read or write error skips the commit.
  if (status) status = writer.Commit();
  return status;  // the writer removes its temp file on any failure
}

}  // namespace

FileStatus CopyFileBytes(const std::string& source, const std::string& target, FileOps& ops) {
  return CopyBytes(source, target, "Copy", ops);
}

FileStatus BackupCardFile(const RecordTable& table, FileOps& ops) {
  return CopyBytes(table.cardFileName, CompanionName(table.cardFileName, "$$L"), "Backup", ops);
}

FileStatus BackupNoteFile(const RecordTable& table, FileOps& ops) {
  return CopyBytes(CompanionName(table.cardFileName, "TSN"), CompanionName(table.cardFileName, "$$N"), "Backup",
                   ops);
}

FileStatus DeleteBackups(const RecordTable& table, FileOps& ops) {
  FileStatus status = dosfile::RemoveIfExists(CompanionName(table.cardFileName, "$$L"), "Delete", ops);
  status.Merge(dosfile::RemoveIfExists(CompanionName(table.cardFileName, "$$N"), "Delete", ops));
  return status;
}

}  // namespace tessel::store
