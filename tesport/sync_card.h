// A card as sync compares it: the nine lines (full width, code page 437)
// and the note text (lines without trailing blanks joined by "\n", blank
// lines at the end dropped; "" for no note). Ten fields: lines 1-9 and the
// note.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "common/card.h"
#include "common/note_slot.h"

namespace tessel::tesport {

inline constexpr int kNoteField = 10;  // fields 1-9 are the lines

struct SyncCard {
  std::array<std::string, 9> lines;
  std::string note;

  const std::string& Line(int n) const { return lines[std::size_t(n - 1)]; }
  bool operator==(const SyncCard&) const = default;
  // Field 1-9 a line, kNoteField the note.
  const std::string& Field(int field) const { return field == kNoteField ? note : Line(field); }
  std::string& Field(int field) { return field == kNoteField ? note : lines[std::size_t(field - 1)]; }
  // Line 1 without its trailing blanks, as UTF-8, for messages.
  std::string Name() const;
};

SyncCard SyncCardOf(const CardRecord& record, const NoteText* note);
// The record's lines (noteNumber 9) and the note (none when empty).
CardRecord RecordOf(const SyncCard& card);
std::optional<NoteText> NoteOf(const SyncCard& card);

// "line 4", "memo 2", "note".
std::string FieldName(int field);

}  // namespace tessel::tesport
