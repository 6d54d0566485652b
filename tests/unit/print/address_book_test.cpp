// The address book against the golden files, with and without the
// dot-matrix key at the prompt.
#include <string>

#include "print_fixture.h"
#include "tessel/print/whole_file_jobs.h"

namespace tessel::print::testing {
namespace {

class AddressBookTest : public PrintTest {};

// address_book_17.bin: 17 records give two pages. A page is the top border
// (twice "  ╔", 59 "═", "╗"), an empty box line, eight rows of entry pairs
// (records s + j left and s + j + 8 right) of five lines each — line 1
// after "»" and three blanks with 20 blanks after it, lines 2-5 after four
// blanks with memo lines 6-9 beside them —, an empty box line, the bottom
// border and a form feed: 44 lines of 126 characters. On page 2 only record
// 17 has text; the fifteen other entries are blank inside their boxes,
// although the table's spare slots hold stale bytes.
// address_book_17_dm.bin: the same after CAN, ESC "F", SI, sent because
// "D" was typed at the prompt.
TEST_F(AddressBookTest, SeventeenRecordsWithAndWithoutTheDotMatrixKey) {
  struct Row {
    const char* promptKey;
    const char* golden;
  };
  const Row rows[] = {
      {"", "address_book_17.bin"},
      {"d", "address_book_17.bin"},
      {"DD", "address_book_17.bin"},
      {"D", "address_book_17_dm.bin"},
  };
  FillTable(17);
  for (const Row& row : rows) {
    sink.bytes.clear();
    program.print.job.promptKey = row.promptKey;
    program.print.printAborted = true;
    PrintAddressBook(program);
    const std::string want = Golden(row.golden);
    EXPECT_EQ(sink.bytes, want) << "key \"" << row.promptKey << "\": " << FirstDifference(sink.bytes, want);
    EXPECT_FALSE(program.print.printAborted);
  }
}

TEST_F(AddressBookTest, PagesAreSixteenRecordsRoundedUp) {
  struct Row {
    int count, pages;
  };
  for (const Row row : {Row{0, 0}, Row{1, 1}, Row{16, 1}, Row{32, 2}, Row{33, 3}}) {
    FillTable(row.count);
    sink.bytes.clear();
    PrintAddressBook(program);
    EXPECT_EQ(sink.bytes.size(), std::size_t(row.pages) * 44 * 128 + std::size_t(row.pages)) << row.count;
    EXPECT_EQ(sink.bytes.find(std::string(35, 'S')), std::string::npos) << row.count << ": stale bytes printed";
  }
}

}  // namespace
}  // namespace tessel::print::testing
