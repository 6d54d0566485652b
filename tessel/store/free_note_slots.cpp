/*
 * Drops the slots at the end of a note file that lie past the last one a card links.
 * TrimFreeNoteSlots compares the whole slots on disk with that last link, and if some are free has
 * CopyPart stream the kept slots and any short tail into a temp file. Only the final commit
 * touches the note file.
 */
#include "tessel/store/free_note_slots.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "common/note_slot.h"

namespace tessel::store {
namespace {

using dosfile::FileStatus;

constexpr const char* kAction = "Notes";
constexpr std::size_t kPiece = 65536;

// `size` bytes of `in` from its offset on into the writer's temp file.
FileStatus CopyPart(int in, std::size_t size, dosfile::SafeWriter& writer, const std::string& name,
                    dosfile::FileOps& ops) {
  std::unique_ptr<char[]> piece(new char[kPiece]);
  while (size > 0) {
    const std::size_t wanted = std::min(size, kPiece);
    const ssize_t got = dosfile::ReadFully(ops, in, piece.get(), wanted);
    if (got < 0) return FileStatus::Failed(kAction, name, "read", errno);
    if (std::size_t(got) < wanted) return FileStatus::Failed(kAction, name, "read", EIO);  // the file shrank meanwhile
    FileStatus status = writer.Write(piece.get(), std::size_t(got));
    if (!status) return status;
    size -= std::size_t(got);
  }
  return FileStatus::Ok();
}

}  // namespace

FileStatus TrimFreeNoteSlots(const std::string& cardFileName, std::span<const CardRecord> cards,
                             dosfile::FileOps& ops) {
  const std::string name = dosfile::FindFileNoCase("", CompanionName(cardFileName, Companion::Notes));
  struct stat st;
  if (name.empty() || ops.Stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return FileStatus::Ok();
  const std::size_t size = std::size_t(st.st_size);
  // With 5 whole slots and slot 3 the last linked, slots 4 and 5 go and a tail moves up behind
  // slot 3.
  const std::size_t whole = NoteCount(size) * kNoteSlotSize;
  const std::size_t kept = std::size_t(LastLinkedSlot(cards)) * kNoteSlotSize;
  // Also covers a card linking a slot beyond the end of the file.
  if (kept >= whole) return FileStatus::Ok();

  int in = -1;
  FileStatus status = dosfile::OpenRegularFile(name, in, kAction, ops);
  if (!status) return status;
  dosfile::SafeWriter writer(ops, kAction);
  status = writer.Begin(name);
  if (status) status = CopyPart(in, kept, writer, name, ops);
  if (status && size > whole) {
    // The first copy stopped at `kept`; the tail starts at `whole`, so the free slots are skipped.
    if (ops.Lseek(in, off_t(whole), SEEK_SET) != off_t(whole))
      status = FileStatus::Failed(kAction, name, "seek", errno);
    else
      status = CopyPart(in, size - whole, writer, name, ops);
  }
  // Reached on success and failure alike once the file is open.
  ops.Close(in);
  if (status) status = writer.Commit();
  return status;  // the writer removes its temp file on any failure
}

}  // namespace tessel::store
