// The labelled values at the top of a note, as the import writes them:
// "E-mail: …", "Organisation: …", "Mobile: …", one a line, a value longer
// than a line wrapped over the lines after it (a word longer than a line
// broken), until the blank line before the contact's own note. The export
// reads them back to give a cut line its whole value and a phone its kind.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::tesport {

// One entry, in code page 437 bytes.
struct NoteEntry {
  std::string label, value;
  std::size_t first = 0, last = 0;  // its note lines
  bool used = false;                // a property took it
};

// The label of a note line that starts an entry ("E-mail: …", "Custom 1:
// …"): up to 30 letters, digits, blanks and "-_.()" from a letter on,
// then ":" and a blank or the line's end; else empty.
std::string_view EntryLabel(std::string_view line);

// The entries of the note's first paragraph. `lines` are the note's lines
// without trailing blanks. A line that starts no entry goes on with the
// one above only where the wrap put it there: its first word would not
// have fitted on the line before.
std::vector<NoteEntry> ReadNoteEntries(const std::vector<std::string_view>& lines);

}  // namespace tessel::tesport
