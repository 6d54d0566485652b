/*
 * Converts a card record and its note into the ten-field form that sync compares, and back,
 * RecordOf giving the lines and NoteOf the note, which the caller has to number itself.
 */
#include "tesport/sync_card.h"

#include "tesport/card_look.h"
#include "tesport/unicode_text.h"

namespace tessel::tesport {

std::string SyncCard::Name() const {
  std::string_view line = Line(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return CardTextToUtf8(line);
}

SyncCard SyncCardOf(const CardRecord& record, const NoteText* note) {
  SyncCard card;
  for (int n = 1; n <= kLineCount; ++n) card.lines[std::size_t(n - 1)] = std::string(record.Line(n));
  if (note) card.note = NoteBytes(*note);
  return card;
}

CardRecord RecordOf(const SyncCard& card) {
  CardRecord record = BlankRecord();
  for (int n = 1; n <= kLineCount; ++n) record.SetLine(n, card.Line(n));
  record.noteNumber = kNoNoteNumber;
  return record;
}

std::optional<NoteText> NoteOf(const SyncCard& card) {
  if (card.note.empty()) return std::nullopt;
  NoteText note;
  std::size_t line = 0, start = 0;
  // "ab\ncd" gives lines starting at 0 and 3; the next start, 6, is past the size of 5 and ends
  // the loop. Text past the note's last line or beyond kNoteLineWidth is dropped.
  while (line < note.size() && start <= card.note.size()) {
    std::size_t end = card.note.find('\n', start);
    if (end == std::string::npos) end = card.note.size();
    note[line++] = card.note.substr(start, std::min(end - start, kNoteLineWidth));
    start = end + 1;
  }
  return note;
}

std::string FieldName(int field) {
  if (field == kNoteField) return "note";
  if (field <= 5) return "line " + std::to_string(field);
  return "memo " + std::to_string(field - 5);
}

}  // namespace tessel::tesport
