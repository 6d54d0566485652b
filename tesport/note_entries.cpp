/*
 * Turns a note's lines, up to the first empty one, into labelled entries. ReadNoteEntries starts
 * an entry wherever EntryLabel finds a label, and otherwise judges by line width whether the text
 * continues the entry above.
 */
#include "tesport/note_entries.h"

#include <algorithm>

#include "common/note_slot.h"
#include "tesport/text_trim.h"

namespace tessel::tesport {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view EntryLabel(std::string_view line) {
  std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon > 30 || !IsAsciiLetter(line[0])) return {};
  // A colon inside a word makes no label: "at 10:30" stays plain text.
  if (colon + 1 < line.size() && line[colon + 1] != ' ') return {};
  for (char c : line.substr(0, colon))
    if (!IsAsciiLetter(c) && !IsDigit(c) && std::string_view(" -_.()").find(c) == std::string_view::npos) return {};
  return line.substr(0, colon);
}

std::vector<NoteEntry> ReadNoteEntries(const std::vector<std::string_view>& lines) {
  std::vector<NoteEntry> entries;
  bool open = false;
  for (std::size_t i = 0; i < lines.size() && !lines[i].empty(); ++i) {
    std::string_view line = lines[i];
    std::string_view label = EntryLabel(line);
    if (!label.empty()) {
      entries.push_back({std::string(label), std::string(TrimSpaces(line.substr(label.size() + 1))), i, i});
      open = true;
      continue;
    }
    // A line goes on with the entry above when the wrap put it there: its
    // first word did not fit on the line before.
    if (!open) continue;
    // An open entry means an earlier line was read, so i - 1 is valid.
    std::string_view before = lines[i - 1];
    std::size_t word = line.find(' ');
    // A full line without a space was cut mid-word, so its rest is joined without one.
    bool broken = before.size() == kNoteLineWidth && before.find(' ') == std::string_view::npos;
    if (broken || before.size() + 1 + std::min(word, line.size()) > kNoteLineWidth) {
      NoteEntry& e = entries.back();
      e.value += (e.value.empty() || broken ? "" : " ") + std::string(line);
      e.last = i;
    } else {
      open = false;
    }
  }
  return entries;
}

}  // namespace tessel::tesport
