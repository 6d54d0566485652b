// The manager on a card file, entered into the record editor with Esc from
// the main menu; helpers to read lines from the table and from the card.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace tessel::testing {

using namespace console::key;

inline std::string TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? "" : std::string(text.substr(0, end + 1));
}

class RecordEditorTest : public ProgramTest {
 protected:
  void Cards(const std::vector<CardRecord>& records) { WriteFileBytes("ADDRESS.TSL", CardBytes(records)); }
  // Numbered cards "Card 1" … with a street on line 2.
  void NumberedCards(int count) {
    std::vector<CardRecord> records;
    for (int i = 1; i <= count; ++i)
      records.push_back(MakeCard({"Card " + std::to_string(i), "Street " + std::to_string(i)}));
    Cards(records);
  }
  void Keys(std::initializer_list<int> codes) { console.Type(codes); }
  void Text(std::string_view utf8) { console.Type(utf8); }
  // Esc from the main menu enters the editor, then the keys.
  void Edit(std::initializer_list<int> codes) {
    console.Type({Esc});
    console.Type(codes);
  }

  // Line n of record r in the table, without trailing blanks.
  std::string Stored(int record, int line) { return TrimRight(program.table.records[std::size_t(record)].Line(line)); }
  std::string Editing(int line) { return TrimRight(program.table.editRecord.Line(line)); }
  // The current card's row for line n (1-5), without trailing blanks.
  std::string Shown(int line) { return TrimRight(console.Text(7 + line, 28, 35)); }
  std::string ShownUtf8(int row, int column, int length) { return console.Text(row, column, length); }
};

}  // namespace tessel::testing
