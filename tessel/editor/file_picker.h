// The file picker: a sorted list of the current directory's files that
// match a wildcard, to load, to delete, or to send to the printer as a
// font; and the confirmation asked before anything is deleted.
#pragma once
#include <string>
#include <vector>

#include "common/file_names.h"
#include "common/file_ops.h"

namespace tessel {
struct Program;
}

namespace tessel::editor {

enum class PickerMode { Load, Font, Delete };

// The names in ascending byte order of their upper-case forms (a bubble
// sort), then one empty entry. The names keep their spelling on disk.
std::vector<std::string> PickerEntries(std::vector<std::string> names);
// The name with a-z in upper case.
std::string UpperCaseName(std::string name);
// The window title for the mode: "LOAD", "PICK FONT" or "DELETE".
const char* PickerTitle(PickerMode mode);

// Lists the files matching `pattern` in window 1 and returns the picked
// name (as spelled on disk), or an empty text for the empty entry, Esc or
// no matching file ("No *.FNT Files Seen"). In delete mode the picked file
// is deleted after confirmation, with its note file and note backup, and
// the result is empty; the open card file is refused.
std::string FilePicker(Program& program, const std::string& pattern, PickerMode mode,
                       dosfile::FileOps& ops = dosfile::RealFileOps());

// Deletes a card file, then its note file and note backup; the card backup
// stays. The notes are kept when the card file could not be deleted.
dosfile::FileStatus DeleteCardFile(const std::string& name, dosfile::FileOps& ops = dosfile::RealFileOps());

// Window 3: "Y to Confirm, N to Cancel". True only when the answer is Y.
bool ConfirmDelete(Program& program);

}  // namespace tessel::editor
