// The record sort: the order the exchange sort leaves, its stability, the
// progress number it writes, and the prompt with its refusal.
#include <gtest/gtest.h>

#include <algorithm>

#include "recordops_fixture.h"
#include "tessel/recordops/sort.h"

namespace tessel::testing {
namespace {

using namespace console::key;

CardRecord OnLine(int line, const std::string& value, const std::string& tag = "") {
  CardRecord record = MakeCard({});
  record.SetLine(line, value);
  if (line != 9) record.SetLine(9, tag);
  return record;
}

// In expectedOrder, {4, 1, 2, 3} means that the fourth record moved to the front and the other
// three kept their order behind it.
struct OrderCase {
  const char* name;
  int line;
  std::vector<std::string> values;  // line `line` of records 1 … n
  std::vector<int> expectedOrder;   // former positions, in the new order
};

class SortOrder : public TableTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortOrder, LeavesTheRecordsInKeyOrder) {
  const OrderCase& c = GetParam();
  std::vector<CardRecord> records;
  for (std::size_t i = 0; i < c.values.size(); ++i) records.push_back(OnLine(c.line, c.values[i], std::to_string(i + 1)));
  Hold(records, 2);
  recordops::ExchangeSort(program, c.line);
  std::vector<int> order;
  for (int n = 1; n <= program.table.recordCount; ++n) {
    const CardRecord& record = program.table.records[std::size_t(n)];
    // A sorted record is traced to its former position by comparing whole records. This works
    // because of the tags: without them, std::find would return the first of several equal cards
    // and a lost order among equal keys could go unnoticed.
    auto it = std::find(records.begin(), records.end(), record);
    order.push_back(int(it - records.begin()) + 1);
  }
  EXPECT_EQ(order, c.expectedOrder);
  EXPECT_EQ(program.table.recordCount, int(c.values.size()));
}

// Joined to other text with +, not written into one literal: in "\x8Aa" the letter a would be read
// as a further digit of the escape.
const std::string kEGrave = "\x8A";  // è
const std::string kBox = "\xC4";     // ─

// Keys are compared byte by byte, with a-z folded and padding included. For "AB", "A" and "A B"
// the second characters are B, blank and blank, and the third characters then put the padded "A"
// before "A B", giving {2, 3, 1}. Bytes above 127 must compare as unsigned: 0x8A and 0xC4 come
// after Z, whereas as negative chars they would come before all letters. The two full-width cases
// differ in their last character alone, so a key cut short would leave them in their old order.
INSTANTIATE_TEST_SUITE_P(
    Sort, SortOrder,
    ::testing::Values(
        OrderCase{"ReverseOrder", 1, {"Cy", "Bob", "Ann"}, {3, 2, 1}},
        OrderCase{"EqualKeysKeepTheirOrder", 1, {"adams", "ADAMS", "Adams", "ABLE"}, {4, 1, 2, 3}},
        OrderCase{"LettersFoldOnlyAToZ", 1, {"b", "A", "a", "B"}, {2, 3, 1, 4}},
        OrderCase{"EmptyLineFirstThenLeadingBlank", 1, {"ann", " zed", "", "0 main"}, {3, 2, 4, 1}},
        OrderCase{"CharacterOrderNotNumberOrder", 1, {"9 ELM ST", "10 MAIN ST"}, {2, 1}},
        OrderCase{"PaddingTakesPart", 1, {"AB", "A", "A B"}, {2, 3, 1}},
        OrderCase{"DigitsBeforeLetters", 1, {"Z", "1"}, {2, 1}},
        OrderCase{"CodesAbove127AfterZ", 1, {kEGrave + "a", "zz", kBox, "Ea"}, {4, 2, 1, 3}},
        OrderCase{"MemoLineSixEmptyFirst", 6, {"zebra", "", "apple", ""}, {2, 4, 3, 1}},
        OrderCase{"MemoLineNineFullWidth", 9, {"abcdefghijklmnopqrst", "abcdefghijklmnopqrss"}, {2, 1}},
        OrderCase{"FieldFiveFullWidth", 5, {std::string(35, 'b'), std::string(34, 'b') + "a"}, {2, 1}},
        OrderCase{"AlreadySorted", 2, {"a", "b", "c"}, {1, 2, 3}},
        OrderCase{"OneRecord", 1, {"only"}, {1}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

class SortTest : public TableTest {
 protected:
  // Takes off the padding so that values compare with plain literals. For a blank line
  // find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole string is erased and the
  // result is empty.
  std::string LineOf(int record, int line) const {
    std::string value(program.table.records[std::size_t(record)].Line(line));
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
  }
};

TEST_F(SortTest, SortingOnLineTwoThenLineOneOrdersByBoth) {
  Hold({MakeCard({"Smith", "Ruth"}), MakeCard({"Jones", "Bob"}), MakeCard({"Smith", "Adam"}),
        MakeCard({"Jones", "Al"}), MakeCard({"smith", "Carl"})});
  recordops::ExchangeSort(program, 2);
  recordops::ExchangeSort(program, 1);
  std::vector<std::string> names;
  for (int n = 1; n <= 5; ++n) names.push_back(LineOf(n, 1) + " " + LineOf(n, 2));
  EXPECT_EQ(names, (std::vector<std::string>{"Jones Al", "Jones Bob", "Smith Adam", "smith Carl", "Smith Ruth"}));
}

// The second argument of MakeCard is the note number. The numbers 12, 9 and 10 have to end as 9,
// 10 and 12, which shows that whole records are exchanged and not just their lines.
TEST_F(SortTest, NotesMoveWithTheirRecords) {
  Hold({MakeCard({"Cy"}, 12), MakeCard({"Ann"}, 9), MakeCard({"Bob"}, 10)});
  recordops::ExchangeSort(program, 1);
  EXPECT_EQ(LineOf(1, 1), "Ann");
  EXPECT_EQ(NoteNumberOf(1), 9);
  EXPECT_EQ(NoteNumberOf(2), 10);
  EXPECT_EQ(NoteNumberOf(3), 12);
}

TEST_F(SortTest, RecordsBeyondTheCountAreNotTouched) {
  Hold({MakeCard({"b"}), MakeCard({"a"})});
  // "0 first" would sort ahead of both letters, so a pass that reached one slot too far would pull
  // it forward.
  program.table.records[3] = MakeCard({"0 first"});
  recordops::ExchangeSort(program, 1);
  EXPECT_EQ(LineOf(1, 1), "a");
  EXPECT_EQ(LineOf(2, 1), "b");
  EXPECT_EQ(LineOf(3, 1), "0 first");
}

// The keys as the sort sees them, folded a-z only.
std::string Folded(std::string_view line) {
  std::string key(line);
  // Bytes above 127 stay as they are whether char is signed or not: as negative values they lie
  // below 'a', as positive ones above 'z'.
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return key;
}

// The library's stable sort serves as the reference, so both the key order and the order among
// equal keys are checked over a table filled to maxRecords.
TEST_F(SortTest, AFullTableInReverseOrderMatchesAStableSortOfTheKeys) {
  const int count = program.table.maxRecords;
  std::vector<CardRecord> records;
  for (int n = count; n >= 1; --n) {
    // Many equal keys (in both letter cases) and bytes above 127, with a
    // tag in line 2 that tells the records apart.
    std::string name = (n % 3 ? "name " : "NAME ") + std::to_string(n / 7) + (n % 5 ? "" : "\xE9");
    // For n of 7, 8 and 9 the names are "name 1", "name 1" and "NAME 1", which fold to one key,
    // while 10 adds the high byte. The note number n % 246 + 10 stays within 10 to 255 and so fits
    // a uint8_t.
    records.push_back(MakeCard({name, "tag " + std::to_string(n)}, uint8_t(n % 246 + 10)));
  }
  Hold(records);
  std::vector<CardRecord> expected = records;
  std::stable_sort(expected.begin(), expected.end(), [](const CardRecord& a, const CardRecord& b) {
    std::string ka = Folded(a.Line(1)), kb = Folded(b.Line(1));
    // The bytes are compared as uint8_t because a plain char may be signed, which would place 0xE9
    // before the letters and make the reference order wrong.
    return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end(),
                                        [](char x, char y) { return uint8_t(x) < uint8_t(y); });
  });
  recordops::ExchangeSort(program, 1);
  // Checked before the loop so that a changed count stops the test here, ahead of the comparison
  // record by record.
  ASSERT_EQ(program.table.recordCount, count);
  for (int n = 1; n <= count; ++n)
    ASSERT_EQ(program.table.records[std::size_t(n)], expected[std::size_t(n - 1)]) << "record " << n;
}

TEST_F(SortTest, EachExchangeWritesItsPositionAndRefreshes) {
  // Record 1 rises to the end in the first pass (exchanges 1 … 101); the
  // second pass exchanges at 1 only, over the digits of 101.
  std::vector<CardRecord> records = {MakeCard({"Z"}), MakeCard({"B"}), MakeCard({"A"})};
  // Adding 1000 gives each number four digits, C1004 to C1102, so these cards are already in
  // character order and cause no exchanges among themselves.
  for (int n = 4; n <= 102; ++n) records.push_back(MakeCard({"C" + std::to_string(1000 + n)}));
  Hold(records);
  recordops::ExchangeSort(program, 1);
  // After the first pass the five columns hold " 101 ". Writing " 1 " over the first three
  // replaces the 0 with a blank and leaves the last 1 standing.
  EXPECT_EQ(console.Text(18, 45, 5), " 1 1 ") << "a shorter number leaves the longer one's digits";
  // There is one refresh for each exchange: 101 while Z travels to the end, and one more when A
  // and B change places.
  EXPECT_EQ(console.refreshes, 102);
  EXPECT_EQ(LineOf(1, 1), "A");
  EXPECT_EQ(LineOf(102, 1), "Z");
}

TEST_F(SortTest, ASortedTableWritesNothing) {
  Hold({MakeCard({"a"}), MakeCard({"b"})});
  const auto before = program.screen().cells();
  recordops::ExchangeSort(program, 1);
  EXPECT_EQ(program.screen().cells(), before);
  EXPECT_EQ(console.refreshes, 0);
}

class SortPrompt : public SortTest {
 protected:
  void SetUp() override {
    Hold({MakeCard({"Cy", "1"}), MakeCard({"Ann", "3"}), MakeCard({"Bob", "2"})}, 2);
    program.screen().SetColour(0x71);
  }
  std::vector<std::string> LineOne() const {
    std::vector<std::string> names;
    for (int n = 1; n <= program.table.recordCount; ++n) names.push_back(LineOf(n, 1));
    return names;
  }
  const std::vector<std::string> kUnsorted = {"Cy", "Ann", "Bob"};
};

TEST_F(SortPrompt, EnterSortsOnTheDefaultLineOne) {
  const auto before = program.screen().cells();
  console.Type({Enter});
  recordops::SortRecords(program);
  EXPECT_EQ(LineOne(), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  EXPECT_EQ(console.BeepCount(), 0);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 1));
  // The cells were copied before the prompt opened. Comparing the whole screen therefore also
  // shows that closing the window put back what it had covered, including the place of the
  // progress number.
  EXPECT_EQ(program.screen().cells(), before) << "the window is gone and no message was written";
  EXPECT_EQ(program.screen().colour(), 0x71);
}

// The typed 2 replaces the default 1, and Esc accepts the field as it stands, so there is no key
// here that leaves the prompt without sorting.
TEST_F(SortPrompt, EscSortsOnTheLineInTheField) {
  console.Type("2");
  console.Type({Esc});
  recordops::SortRecords(program);
  EXPECT_EQ(LineOne(), (std::vector<std::string>{"Cy", "Bob", "Ann"}));
}

// Keys are held as ints so that characters and key codes such as Del and Enter can stand in one
// list.
struct RefusedAnswer {
  const char* name;
  std::vector<int> keys;
};

class SortRefusal : public SortPrompt, public ::testing::WithParamInterface<RefusedAnswer> {};

TEST_P(SortRefusal, SortsNothingAndSaysSo) {
  for (int key : GetParam().keys) console.Type({key});
  recordops::SortRecords(program);
  EXPECT_EQ(LineOne(), kUnsorted);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(console.Text(23, 3, 19), "  Sort On 1-9 Only ");
  EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
  EXPECT_EQ(program.screen().colour(), 0x71);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 1));
}

INSTANTIATE_TEST_SUITE_P(Sort, SortRefusal,
                         ::testing::Values(RefusedAnswer{"Zero", {'0', Enter}}, RefusedAnswer{"Letter", {'x', Enter}},
                                           RefusedAnswer{"Minus", {'-', Enter}},
                                           RefusedAnswer{"DeletedDefault", {Del, Enter}},
                                           RefusedAnswer{"BlankAfterEsc", {' ', Esc}}),
                         [](const ::testing::TestParamInfo<RefusedAnswer>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(SortPrompt, AOneRecordFileEndsWithoutAMessage) {
  // Replaces the three records from SetUp. With a single record there is nothing to exchange, so a
  // valid answer leads to no progress number and no refresh.
  Hold({MakeCard({"only"})});
  console.Type({Enter});
  recordops::SortRecords(program);
  EXPECT_EQ(console.BeepCount(), 0);
  EXPECT_EQ(console.Text(23, 3, 19), std::string(19, ' '));
  EXPECT_EQ(console.refreshes, 0);
}

TEST_F(SortPrompt, ThePromptAndTheWaitingWindow) {
  // The one-column field takes the digit without closing, so the prompt goes on waiting, the
  // script ends and the exception leaves the window in view.
  console.Type("7");
  EXPECT_THROW(recordops::SortRecords(program), console::ScriptEnded);
  EXPECT_EQ(console.Text(18, 11, 41), " Which line should we sort on? (1 to 9): ");
  EXPECT_EQ(console.Text(18, 52, 1), "7");
  EXPECT_NE(console.RowText(17).find("Records 1-5, Memos 6-9"), std::string::npos);
  EXPECT_EQ(console.Text(19, 59, 1), "┘");
}

// Keeps the screen as it stands when the sort shows its first progress
// number, to look at the waiting window.
class SnapshotConsole : public console::HeadlessConsole {
 public:
  // Only the first call copies the screen; later ones just count. The override has to raise
  // refreshes itself, as it does not call the base class.
  void Refresh() override {
    if (refreshes++ == 0) firstFrame = screen().cells();
  }
  std::array<console::Cell, console::Screen::kRows * console::Screen::kColumns> firstFrame{};
};

TEST(SortWindow, TheWaitingTextAndTheNumberShowWhileTheSortRuns) {
  ScratchDir scratch;
  SnapshotConsole console;
  Program program(console);
  // This test builds its own Program around the snapshot console, so the record table must be
  // reserved here before records are written into it.
  ASSERT_TRUE(store::ReserveRecordTable(program.table));
  program.table.records[1] = MakeCard({"b"});
  program.table.records[2] = MakeCard({"a"});
  program.table.recordCount = 2;
  console.Type({Enter});
  recordops::SortRecords(program);
  ASSERT_EQ(console.refreshes, 1);
  std::string row;
  // Screen positions count from 1 and the cell array from 0: row 18 begins at 17 * kColumns, and
  // column c lies at c - 1 within it. The number " 1 " fills columns 45 to 47, so the offset 45
  // checked below is its digit in column 46.
  for (int column = 11; column <= 47; ++column)
    row += char(console.firstFrame[std::size_t(17 * console::Screen::kColumns + column - 1)].ch);
  EXPECT_EQ(row, " PLEASE WAIT, SORT IN PROGRESS     1 ");
  EXPECT_EQ(console.firstFrame[std::size_t(17 * console::Screen::kColumns + 45)].attr, 0x71);
}

}  // namespace
}  // namespace tessel::testing
