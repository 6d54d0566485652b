// Moving to another record: the text search over the nine lines of every
// record, the first and last record, and a record chosen by its number.
// Only currentRecord changes; the caller shows the record again.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tessel {
struct Program;
}
namespace tessel::store {
struct RecordTable;
}

namespace tessel::recordops {

// The search text field is 20 characters; the » line shows 18 of them.
inline constexpr std::size_t kSearchWidth = 20;

// The Search Menu and the chosen operation.
void SearchMenu(Program& program);
// Asks for a search text with `text` as the default answer and replaces
// `text` by the answer: letters a-z made upper case, trailing blanks
// removed. Touches no search state of its own, so any searcher can use it.
void PromptSearchText(Program& program, std::string& text);
// Looks for searchText in the records after the current one, wrapping
// round to it; a match becomes current. The outcome goes to the message
// slot. Call only with a search text.
void FindNextMatch(Program& program);
// Asks for a record number and makes that record current.
void GoToRecordNumber(Program& program);
// F3: the held text again (asked for when there is none), then the record
// view redrawn.
void SearchAgain(Program& program);
// Left: a new search text, always asked for, then as SearchAgain.
void NewSearch(Program& program);

// The field as a search text: a-z folded to A-Z, trailing blanks dropped.
std::string NormaliseSearchText(std::string_view field);

struct SearchMatch {
  int record = 0;     // 0: no match
  bool memo = false;  // the text is in one of the memo lines 6-9
};
// The first record after `currentRecord` (wrapping round, the current one
// last) holding `text` (already upper case) in a line with a-z folded.
SearchMatch FindMatch(const store::RecordTable& table, std::string_view text);

// The record number typed into the field: leading blanks skipped, an
// optional sign, digits with an optional decimal point, read up to the
// first character that cannot continue it and rounded to the nearest
// whole number, halves to the even one. No number reads as 0.
int ReadRecordNumber(std::string_view field);

}  // namespace tessel::recordops
