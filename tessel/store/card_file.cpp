#include "tessel/store/card_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/sync_journal.h"
#include "tessel/store/card_lock.h"
#include "tessel/store/default_setting.h"
#include "tessel/store/free_note_slots.h"
#include "tessel/store/note_removal_journal.h"

namespace tessel::store {

namespace {

// An empty name takes the default file; any other is cut to a base name.
void NormaliseCardFileName(RecordTable& table, StoreState& state, FileOps& ops) {
  if (table.cardFileName.empty()) {
    DefaultSetting setting = ReadDefaultSetting(false, ops);
    state.defaultBaseName = setting.baseName;
    table.cardFileName = CardFileNameFor(setting.baseName);
    return;
  }
  std::string text = table.cardFileName;
  table.cardFileName = CardFileNameFor(MakeBaseName(text));
}

// Reads `count` records from fd into records[1…]; returns the records
// actually read (fewer if the file shrank meanwhile) or -1 with errno.
long ReadRecords(FileOps& ops, int fd, RecordTable& table, std::size_t count) {
  const ssize_t got = dosfile::ReadFully(ops, fd, &table.records[1], count * kRecordSize);
  return got < 0 ? -1 : long(std::size_t(got) / kRecordSize);
}

LoadResult LoadFailure(StoreState& state, const std::string& path, bool existed, std::string_view step,
                       int error) {
  if (existed) state.unreadableFile = path;
  LoadResult result;
  result.outcome = LoadOutcome::Failed;
  result.status = FileStatus::Failed("Load", path, step, error);
  if (error == EINVAL) result.status.summary = "Load: Not a file";
  return result;
}

}  // namespace

LoadResult ReadCardFile(RecordTable& table, StoreState& state, FileOps& ops, LoadBackups backups) {
  NormaliseCardFileName(table, state, ops);
  // Another tessel has the file loaded: reading and then saving it here
  // would overwrite its work, or it ours.
  if (!LockCardFile(state, table.cardFileName)) {
    LoadResult inUse;
    inUse.outcome = LoadOutcome::InUse;
    return inUse;
  }
  // A put-back after a save under a new name, a note removal, or a sync's
  // change of both files that a crash cut short is finished first, so that
  // the card file and its notes agree when they are read and backed up.
  FileStatus finished = FinishPutBack(table.cardFileName, ops);
  finished.Merge(FinishNoteRemoval(table.cardFileName, ops));
  finished.Merge(FinishSyncStep(table.cardFileName, ops));
  table.recordCount = 0;
  table.currentRecord = 1;
  std::string path = dosfile::DiskName(table.cardFileName);
  bool existed = dosfile::FileExistsNoCase(path);
  if (state.unreadableFile == path) state.unreadableFile.clear();

  // A named pipe under the card file's name must not make the program
  // wait for a writer: it is refused like any other non-regular file.
  int fd = -1;
  struct stat st;
  FileStatus opened = dosfile::OpenRegularFile(path, fd, "Load", ops, O_RDONLY | O_CREAT, &st);
  if (!opened) return LoadFailure(state, path, existed, existed ? "open" : "create", opened.errorNumber);

  LoadResult result;
  result.fileRecords = CardRecordCount(std::uintmax_t(st.st_size));
  if (result.fileRecords > std::size_t(table.maxRecords) + 1 ||
      result.fileRecords > std::size_t(table.Capacity())) {
    ops.Close(fd);
    result.outcome = LoadOutcome::TooMany;
    return result;
  }
  long read = result.fileRecords ? ReadRecords(ops, fd, table, result.fileRecords) : 0;
  int error = errno;
  ops.Close(fd);
  if (read < 0) return LoadFailure(state, path, true, "read", error);

  table.recordCount = int(read);
  result.status.Merge(finished);
  if (table.recordCount > 0) {
    if (backups == LoadBackups::Now)
      result.status.Merge(MakeLoadBackups(table.cardFileName, ops));
    else
      result.backupsDue = true;
    state.mustSave = false;
  }
  return result;
}

FileStatus SaveCardFile(RecordTable& table, StoreState& state, FileOps& ops) {
  if (table.cardFileName.empty()) return FileStatus::Failed("Save", "(no name)", "open", EINVAL);
  std::string target = dosfile::DiskName(table.cardFileName);
  if (!state.unreadableFile.empty() && target == state.unreadableFile && dosfile::FileExistsNoCase(target))
    return FileStatus::Failed("Save", target, "not loaded, kept", EACCES);

  dosfile::SafeWriter writer(ops, "Save");
  FileStatus status = writer.Begin(target, kCardTempName);
  if (status && table.recordCount > 0)
    status = writer.Write(&table.records[1], std::size_t(table.recordCount) * kRecordSize);
  if (status) status = writer.Commit();
  if (!status) return status;
  state.mustSave = false;
  // The saved cards say which note slots are free at the end of the note
  // file. A trim that fails loses nothing (the note file stays whole) and
  // is tried again at the next save, so it does not make the save fail; it
  // is kept in `state.noteTrim` for the shell to report.
  state.noteTrim =
      TrimFreeNoteSlots(table.cardFileName, std::span(&table.records[1], std::size_t(table.recordCount)), ops);
  return status;
}

}  // namespace tessel::store
