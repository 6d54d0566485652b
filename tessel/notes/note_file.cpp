#include "tessel/notes/note_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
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

std::string NoteFileName(const std::string& cardFileName) { return CompanionName(cardFileName, Companion::Notes); }

NoteFile OpenNoteFile(const std::string& cardFileName, dosfile::FileOps& ops) {
  NoteFile file;
  file.name = dosfile::DiskName(NoteFileName(cardFileName));
  int fd = -1;
  file.status = dosfile::OpenRegularFile(file.name, fd, kAction, ops);
  if (file.status) {
    struct stat st;
    if (ops.Fstat(fd, &st) == 0) {
      // A card file reaches at most kMaxNotes slots; a larger file (one
      // grown or planted by something else) counts as full, never as
      // millions of notes.
      file.noteCount = int(std::min<std::uint64_t>(NoteCount(std::size_t(st.st_size)), kMaxNotes));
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

namespace {

// The note file rewritten through the writer with slot `slot` set: the
// old file is cloned (or its data copied, holes kept as holes) up to its
// whole slots, so nothing of it is held in memory whatever its size, and
// the slot is written over the copy, or after it behind blank slots.
FileStatus WriteWithSlot(int in, const std::string& name, std::uint64_t size, int slot, const std::string& slotBytes,
                         dosfile::SafeWriter& writer, dosfile::FileOps& ops) {
  const std::uint64_t whole = NoteCount(std::size_t(size)) * kNoteSlotSize;
  const std::uint64_t start = std::uint64_t(slot - 1) * kNoteSlotSize;
  if (start < whole) {
    FileStatus status;
    if (ops.Clone(in, writer.descriptor()) != 0) status = dosfile::CopyFileStart(in, name, size, writer, kAction, ops);
    if (status) status = writer.WriteAt(off_t(start), slotBytes.data(), slotBytes.size());
    return status;
  }
  FileStatus status = dosfile::CopyFileStart(in, name, whole, writer, kAction, ops);
  // Slots between the end of the file and this one belong to records
  // whose notes were never written: they become empty pages.
  const std::string blank = BlankNoteSlot();
  for (std::uint64_t at = whole; status && at < start; at += kNoteSlotSize) status = writer.Write(blank);
  if (status) status = writer.Write(slotBytes);
  // A short tail after the whole slots stays after them.
  std::string tail(std::size_t(size - whole), '\0');
  if (!status) return status;
  const ssize_t got = dosfile::PreadFully(ops, in, tail.data(), tail.size(), off_t(whole));
  if (got < 0) return FileStatus::Failed(kAction, name, "read", errno);
  status = writer.Write(tail.data(), std::size_t(got));
  return status;
}

// True when slot `slot` of the open file already holds exactly `slotBytes`.
bool SlotHolds(int in, std::uint64_t size, int slot, const std::string& slotBytes, dosfile::FileOps& ops) {
  const std::uint64_t start = std::uint64_t(slot - 1) * kNoteSlotSize;
  if (start + kNoteSlotSize > size) return false;
  std::string stored(kNoteSlotSize, '\0');
  return dosfile::PreadFully(ops, in, stored.data(), stored.size(), off_t(start)) == ssize_t(stored.size()) &&
         stored == slotBytes;
}

}  // namespace

dosfile::FileStatus WriteNoteSlot(const std::string& name, int slot, const NoteText& lines,
                                  dosfile::FileOps& ops) try {
  const std::string slotBytes = EncodeNoteSlot(lines);
  // The old note file: closed once it is read, and on any other way out.
  struct OldFile {
    dosfile::FileOps& ops;
    int fd = -1;
    void Close() {
      const int open = fd;
      fd = -1;
      if (open >= 0) ops.Close(open);
    }
    // Only on the way out of an exception (memory ran out): closed
    // directly, since nothing may be thrown from here.
    ~OldFile() {
      if (fd >= 0) ::close(fd);
    }
  } old{ops};
  FileStatus status = dosfile::OpenRegularFile(name, old.fd, kAction, ops);
  if (!status && status.errorNumber != ENOENT) return status;
  std::uint64_t size = 0;
  if (old.fd >= 0) {
    struct stat info {};
    if (ops.Fstat(old.fd, &info) != 0) {
      status = FileStatus::Failed(kAction, name, "size", errno);
      old.Close();
      return status;
    }
    size = std::uint64_t(info.st_size);
    // The slot already holds exactly these bytes: the disk is left alone.
    if (SlotHolds(old.fd, size, slot, slotBytes, ops)) {
      old.Close();
      return FileStatus::Ok();
    }
  }
  dosfile::SafeWriter writer(ops, kAction);
  status = writer.Begin(name);
  // A missing note file is written as an empty one would be.
  if (status) status = WriteWithSlot(old.fd, name, size, slot, slotBytes, writer, ops);
  old.Close();
  if (status) status = writer.Commit();
  return status;  // the writer removes its temp file on any failure
} catch (const std::bad_alloc&) {
  // Reported like a failed write: the old note file stays, and the note
  // window keeps the lines.
  return FileStatus::Failed(kAction, name, "write", ENOMEM);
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
