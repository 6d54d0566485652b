/*
 * Converts a note to and from plain text and does the file work around it. For export, the lines
 * become one byte string that replaces the target file. For import, the picked file is read in
 * pieces, and TextImport places each byte until the note is full or the text ends. The result is
 * gathered apart from the note and copied in only after the reading has succeeded.
 */
#include "tessel/notes/note_text.h"

#include <unistd.h>

#include <cerrno>

#include "tessel/editor/file_picker.h"
#include "tessel/editor/record_text.h"
#include "tessel/program.h"

namespace tessel::notes {
namespace {

using dosfile::FileStatus;

constexpr unsigned char kCtrlZ = 26;
constexpr std::size_t kReadPiece = 4096;

}  // namespace

std::string NoteTextBytes(const NoteText& lines) {
  std::string bytes;
  bytes.reserve(kNoteLineCount * (kNoteLineWidth + 1));
  for (const std::string& line : lines) {
    const std::size_t kept = std::min(line.size(), kNoteLineWidth);
    bytes.append(line, 0, kept);
    bytes.append(kNoteLineWidth - kept, ' ');
    bytes += '\n';
  }
  return bytes;
}

std::string NoteTextName(const std::string& cardFileName, int recordNumber) {
  return editor::ExportBaseName(cardFileName, recordNumber) + "N.TXT";
}

dosfile::FileStatus WriteNoteText(Program& program, const NoteLines& noteLines, dosfile::FileOps& ops) {
  const store::RecordTable& table = program.table;
  const std::string name = NoteTextName(table.cardFileName, table.currentRecord);
  return dosfile::ReplaceFile(dosfile::DiskName(name), NoteTextBytes(StoredLines(noteLines)), "Alt+F", ops);
}

// Needs line_ below kNoteLineCount, which Take ensures by testing Done first. Only a line shorter
// than 75 gets here, so resize pads and never cuts.
void TextImport::CompleteLine() {
  lines_[std::size_t(line_)].resize(kNoteLineWidth, ' ');
  ++line_;
}

bool TextImport::Take(unsigned char byte) {
  if (Done()) return false;
  std::string& line = lines_[std::size_t(line_)];
  if (byte == '\r') {
    CompleteLine();
  } else if (byte == '\n') {
    // passed over
  } else if (byte == kCtrlZ) {
    Finish();
  } else {
    line += byte < 32 ? ' ' : char(byte);
    // A full line moves on without waiting for a CR: a line of 80 characters fills one note line
    // and leaves 5 characters on the next.
    if (line.size() == kNoteLineWidth) ++line_;
  }
  return !Done();
}

// Can run twice, when Ctrl+Z stands in the last short piece; the second pass finds the lines
// already at 75 and changes nothing.
void TextImport::Finish() {
  for (int i = line_; i < kNoteLineCount; ++i) lines_[std::size_t(i)].resize(kNoteLineWidth, ' ');
  finished_ = true;
}

dosfile::FileStatus ReadTextFile(const std::string& name, NoteLines& noteLines, dosfile::FileOps& ops) {
  int fd = -1;
  FileStatus status = dosfile::OpenRegularFile(name, fd, "Import", ops);
  if (!status) return status;
  TextImport import;
  bool empty = true;
  char piece[kReadPiece];
  while (!import.Done()) {
    const ssize_t got = dosfile::ReadFully(ops, fd, piece, sizeof piece);
    if (got < 0) {
      // errno is taken before Close, which could overwrite it.
      status = FileStatus::Failed("Import", name, "read", errno);
      ops.Close(fd);
      return status;
    }
    // A file of exactly 4096 bytes that does not fill the note needs a second read; its 0 bytes
    // end the text, and `empty` stays false from the first.
    if (got > 0) empty = false;
    for (ssize_t i = 0; i < got && import.Take(static_cast<unsigned char>(piece[i])); ++i) {
    }
    // A file that ends before its Ctrl+Z ends the text all the same.
    if (std::size_t(got) < sizeof piece) import.Finish();
  }
  ops.Close(fd);
  // An empty file empties the note; its lines are saved as blanks.
  SetNoteLines(noteLines, empty ? NoteText{} : import.lines());
  return FileStatus::Ok();
}

ImportResult ImportTextFile(Program& program, NoteLines& noteLines, dosfile::FileOps& ops) {
  // Looked up before the picker runs, since its empty name alone does not tell a cancelled pick
  // from a directory without files.
  const bool none = dosfile::ListMatching("*.TXT").empty();
  const std::string name = editor::FilePicker(program, "*.TXT", editor::PickerMode::Load, ops);
  if (name.empty()) return {none ? ImportOutcome::NoFiles : ImportOutcome::Cancelled, {}};
  FileStatus status = ReadTextFile(name, noteLines, ops);
  if (!status) return {ImportOutcome::Failed, status};
  return {ImportOutcome::Imported, {}};
}

}  // namespace tessel::notes
