// A note to and from plain text files: Alt+F writes the note as 21 lines
// of 75 characters each ended by LF; the Note Menu's import fills the note
// from a small .TXT file.
#pragma once
#include <string>
#include <string_view>

#include "common/file_names.h"
#include "common/safe_writer.h"
#include "common/note_slot.h"
#include "tessel/notes/note_state.h"

namespace tessel {
struct Program;
}

namespace tessel::notes {

// The bytes of an Alt+F file: every line padded (or cut) to 75, then LF;
// always 1596 bytes.
std::string NoteTextBytes(const NoteText& lines);
// The Alt+F file's name: the record text export's base name and "N.TXT".
std::string NoteTextName(const std::string& cardFileName, int recordNumber);
// Alt+F: writes the note to NoteTextName (replacing a file of that name,
// crash-safely).
dosfile::FileStatus WriteNoteText(Program& program, const NoteLines& noteLines,
                                  dosfile::FileOps& ops = dosfile::RealFileOps());

// Turns the bytes of a text file into note lines, a byte at a time: CR
// ends a line, LF is passed over, Ctrl+Z ends the text, other control
// bytes become blanks, and a line is full at 75 characters. Lines start
// empty; Finish pads the line reached to 75 and blanks the rest.
class TextImport {
 public:
  // False once no further byte can change the note.
  bool Take(unsigned char byte);
  // The end of the text: Ctrl+Z, or the file ended before it.
  void Finish();
  bool Done() const { return line_ >= kNoteLineCount || finished_; }
  const NoteText& lines() const { return lines_; }

 private:
  void CompleteLine();
  NoteText lines_{};
  int line_ = 0;  // 0-based; kNoteLineCount when all are complete
  bool finished_ = false;
};

// How an import ended.
enum class ImportOutcome {
  Cancelled,  // nothing picked: the note is unchanged
  NoFiles,    // no .TXT file here; the picker's message is in the slot
  Failed,     // the picked file could not be read: the note is unchanged
  Imported,   // the note now holds the file's text
};

struct ImportResult {
  ImportOutcome outcome = ImportOutcome::Cancelled;
  dosfile::FileStatus status;
};

// Reads the text of `name` into `noteLines` 1-21, never more of the file
// than the 21 lines need. Only a plain file is read.
dosfile::FileStatus ReadTextFile(const std::string& name, NoteLines& noteLines,
                                 dosfile::FileOps& ops = dosfile::RealFileOps());
// The Note Menu's import: picks a .TXT file of the current directory and
// reads it into the note.
ImportResult ImportTextFile(Program& program, NoteLines& noteLines, dosfile::FileOps& ops = dosfile::RealFileOps());

}  // namespace tessel::notes
