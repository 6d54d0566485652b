#include <fcntl.h>

#include <cerrno>

#include "tessel/store/card_file.h"

namespace tessel::store {

namespace {

constexpr std::size_t kCopyPiece = 4096;
// What one copy_file_range call is asked for; the kernel may do less.
constexpr std::size_t kKernelPiece = std::size_t(1) << 30;

// The bytes of `in` from its offset on into the writer's temp file. The
// file system is asked first: a clone shares the blocks and moves no data;
// copy_file_range copies inside the kernel. Where neither is offered (or
// one stops early), the plain copy in pieces of 4096 bytes goes on from
// where it stopped and reports any real failure.
FileStatus CopyContent(int in, dosfile::SafeWriter& writer, const std::string& from, std::string_view action,
                       FileOps& ops) {
  const int out = writer.descriptor();
  if (ops.Clone(in, out) == 0) return FileStatus::Ok();
  for (;;) {
    ssize_t copied = ops.CopyRange(in, out, kKernelPiece);
    if (copied < 0 && errno == EINTR) continue;
    if (copied <= 0) break;
  }
  char piece[kCopyPiece];
  for (;;) {
    ssize_t got = dosfile::ReadFully(ops, in, piece, sizeof piece);
    if (got < 0) return FileStatus::Failed(action, from, "read", errno);
    if (got == 0) return FileStatus::Ok();
    FileStatus status = writer.Write(piece, std::size_t(got));
    if (!status || std::size_t(got) < sizeof piece) return status;  // a short piece ends the file
  }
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
  return CopyBytes(table.cardFileName, CompanionName(table.cardFileName, "$$L"), "Backup", ops);
}

FileStatus BackupNoteFile(const RecordTable& table, FileOps& ops) {
  return CopyBytes(CompanionName(table.cardFileName, "TSN"), CompanionName(table.cardFileName, "$$N"), "Backup",
                   ops);
}

FileStatus MakeLoadBackups(const std::string& cardFileName, FileOps& ops) {
  FileStatus status = CopyBytes(cardFileName, CompanionName(cardFileName, "$$L"), "Backup", ops);
  status.Merge(CopyBytes(CompanionName(cardFileName, "TSN"), CompanionName(cardFileName, "$$N"), "Backup", ops));
  return status;
}

FileStatus DeleteBackups(const RecordTable& table, FileOps& ops) {
  FileStatus status = dosfile::RemoveIfExists(CompanionName(table.cardFileName, "$$L"), "Delete", ops);
  status.Merge(dosfile::RemoveIfExists(CompanionName(table.cardFileName, "$$N"), "Delete", ops));
  return status;
}

}  // namespace tessel::store
