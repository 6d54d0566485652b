#include "tessel/notes/note_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "common/card.h"

namespace tessel::notes {
namespace {

using dosfile::FileStatus;

constexpr const char* kAction = "Notes";

// The note numbers the records of the table other than the current one
// link.
std::array<bool, 256> HeldByOthers(const store::RecordTable& table) {
  std::array<bool, 256> held{};
  for (int n = 1; n <= table.recordCount && n <= table.Capacity(); ++n)
    if (n != table.currentRecord) held[table.records[std::size_t(n)].noteNumber] = true;
  return held;
}

}  // namespace

std::string NoteFileName(const std::string& cardFileName) { return CompanionName(cardFileName, "tsn"); }

NoteFile OpenNoteFile(const std::string& cardFileName, dosfile::FileOps& ops) {
  NoteFile file;
  file.name = dosfile::DiskName(NoteFileName(cardFileName));
  int fd = -1;
  file.status = dosfile::OpenRegularFile(file.name, fd, kAction, ops);
  if (file.status) {
    struct stat st;
    if (ops.Fstat(fd, &st) == 0) {
      file.noteCount = int(NoteCount(std::size_t(st.st_size)));
    } else {
      file.status = FileStatus::Failed(kAction, file.name, "size", errno);
    }
    ops.Close(fd);
    return file;
  }
  if (file.status.errorNumber != ENOENT) return file;
  // A card file without notes yet: its note file starts empty.
  fd = ops.Open(file.name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  if (fd < 0) {
    file.status = FileStatus::Failed(kAction, file.name, "create", errno);
    return file;
  }
  ops.Close(fd);
  file.status = FileStatus::Ok();
  return file;
}

dosfile::FileStatus ReadNoteSlot(const NoteFile& file, int slot, NoteText& lines, std::string& raw,
                                 dosfile::FileOps& ops) {
  raw.clear();
  if (slot >= 1 && slot <= file.noteCount) {
    int fd = -1;
    FileStatus status = dosfile::OpenRegularFile(file.name, fd, kAction, ops);
    if (!status) return status;
    const off_t offset = off_t(slot - 1) * off_t(kNoteSlotSize);
    if (ops.Lseek(fd, offset, SEEK_SET) != offset) {
      const int error = errno;
      ops.Close(fd);
      return FileStatus::Failed(kAction, file.name, "seek", error);
    }
    raw.resize(kNoteSlotSize);
    const ssize_t got = dosfile::ReadFully(ops, fd, raw.data(), kNoteSlotSize);
    if (got < 0) {
      const int error = errno;
      ops.Close(fd);
      raw.clear();
      return FileStatus::Failed(kAction, file.name, "read", error);
    }
    raw.resize(std::size_t(got));
    ops.Close(fd);
  }
  lines = DecodeNoteSlot(raw);
  return FileStatus::Ok();
}

std::string WithSlot(const std::string& noteBytes, int slot, const std::string& slotBytes) {
  const std::size_t whole = NoteCount(noteBytes.size()) * kNoteSlotSize;
  const std::size_t start = std::size_t(slot - 1) * kNoteSlotSize;
  std::string bytes = noteBytes.substr(0, whole);
  if (start < whole) {
    bytes.replace(start, kNoteSlotSize, slotBytes);
  } else {
    // Slots between the end of the file and this one belong to records
    // whose notes were never written: they become empty pages.
    const std::string blank = BlankNoteSlot();
    bytes.reserve(start + kNoteSlotSize + (noteBytes.size() - whole));
    while (bytes.size() < start) bytes += blank;
    bytes += slotBytes;
  }
  bytes.append(noteBytes, whole, std::string::npos);
  return bytes;
}

dosfile::FileStatus WriteNoteSlot(const std::string& name, int slot, const NoteText& lines, dosfile::FileOps& ops) {
  std::string old;
  FileStatus status = dosfile::ReadWholeFile(name, old, kAction, ops);
  if (!status && status.errorNumber != ENOENT) return status;
  if (!status) old.clear();
  const std::string bytes = WithSlot(old, slot, EncodeNoteSlot(lines));
  // The slot already holds exactly these bytes: the disk is left alone.
  if (status && bytes == old) return FileStatus::Ok();
  return dosfile::ReplaceFile(name, bytes, kAction, ops);
}

int ChooseNoteNumber(const store::RecordTable& table, int noteCount) {
  const int own = table.editRecord.noteNumber;
  const std::array<bool, 256> held = HeldByOthers(table);
  if (noteCount == 0 && !held[kFirstNoteNumber]) return kFirstNoteNumber;
  if (own > kNoNoteNumber) return own;
  for (int number = noteCount + kFirstNoteNumber; number <= 255; ++number)
    if (!held[std::size_t(number)]) return number;
  return 0;
}

}  // namespace tessel::notes
