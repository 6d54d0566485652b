// Appending, inserting and deleting records in the table, and the note
// taken out of the note file with a deleted record.
#include <gtest/gtest.h>

#include "recordops_fixture.h"
#include "kit/kit.h"
#include "tessel/editor/key_help.h"
#include "tessel/recordops/records.h"

namespace tessel::testing {
namespace {

using recordops::AppendRecord;
using recordops::DeleteRecord;
using recordops::InsertRecord;

std::string Padded(const std::string& text) { return text + std::string(kFieldWidth - text.size(), ' '); }

class RecordsTest : public TableTest {};

TEST_F(RecordsTest, AppendAddsABlankRecordAfterTheLastAndMakesItCurrent) {
  HoldCards(3, 2);
  AppendRecord(program);
  EXPECT_EQ(program.table.recordCount, 4);
  // The new record goes after the last one, not after the current record 2, and the cursor jumps
  // to it.
  EXPECT_EQ(program.table.currentRecord, 4);
  EXPECT_EQ(program.table.records[4], BlankRecord());
  EXPECT_EQ(program.table.editRecord, BlankRecord()) << "the new record is loaded for editing";
  EXPECT_EQ(LineOf(3), Padded("Card 3"));
}

TEST_F(RecordsTest, InsertPutsABlankRecordAtTheCurrentOneAndMovesTheRestUp) {
  HoldCards(3, 1);
  InsertRecord(program);
  EXPECT_EQ(program.table.recordCount, 4);
  EXPECT_EQ(program.table.currentRecord, 1);
  // The cursor stays at 1 but now stands on the blank record; the old cards move up by one, so the
  // move has to run from the end or it would overwrite them.
  EXPECT_EQ(program.table.records[1], BlankRecord());
  EXPECT_EQ(LineOf(2), Padded("Card 1"));
  EXPECT_EQ(LineOf(3), Padded("Card 2"));
  EXPECT_EQ(LineOf(4), Padded("Card 3"));
}

TEST_F(RecordsTest, InsertInTheMiddleKeepsTheRecordsBefore) {
  HoldCards(3, 2, {10, 11, 12});
  InsertRecord(program);
  EXPECT_EQ(LineOf(1), Padded("Card 1"));
  EXPECT_EQ(program.table.records[2], BlankRecord());
  EXPECT_EQ(LineOf(3), Padded("Card 2"));
  EXPECT_EQ(NoteNumberOf(3), 11) << "a moved record keeps its note";
  EXPECT_EQ(NoteNumberOf(4), 12);
}

TEST_F(RecordsTest, AppendAndInsertAreRefusedAtTheRecordLimit) {
  struct Row {
    const char* name;
    void (*operation)(Program&);
  };
  for (const Row& row : {Row{"append", AppendRecord}, Row{"insert", InsertRecord}}) {
    SCOPED_TRACE(row.name);
    // Both rows share one console, and the check below expects a single beep from each.
    console.tones.clear();
    program.table.maxRecords = 3;
    ASSERT_TRUE(store::ReserveRecordTable(program.table));
    HoldCards(3, 2);
    row.operation(program);
    EXPECT_EQ(program.table.recordCount, 3);
    EXPECT_EQ(program.table.currentRecord, 2);
    EXPECT_EQ(LineOf(2), Padded("Card 2"));
    // An insert that shifted records before testing the limit would have overwritten this last
    // card.
    EXPECT_EQ(LineOf(3), Padded("Card 3"));
    EXPECT_EQ(console.BeepCount(), 1);
    EXPECT_EQ(console.Text(23, 3, 19), "Max Records Reached");
    EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
    EXPECT_EQ(program.screen().colour(), 0x71);
  }
}

TEST_F(RecordsTest, AppendAndInsertBelowTheLimitAreAllowed) {
  program.table.maxRecords = 4;
  ASSERT_TRUE(store::ReserveRecordTable(program.table));
  HoldCards(3, 3);
  // Takes the table from 3 to 4 records, exactly the limit, so the test must refuse only what goes
  // beyond it.
  InsertRecord(program);
  EXPECT_EQ(program.table.recordCount, 4);
  EXPECT_EQ(console.BeepCount(), 0);
  AppendRecord(program);
  EXPECT_EQ(program.table.recordCount, 4) << "the fifth record would pass the limit";
  EXPECT_EQ(console.BeepCount(), 1);
}

TEST_F(RecordsTest, DeletingRecordsOfThreeKeepsTheCursorOnAValidRecord) {
  struct Row {
    int current;
    int expectedCurrent;
    std::vector<std::string> remaining;
  };
  // The cursor keeps its number unless that number is now past the end: deleting 3 of 3 leaves two
  // records, so it drops to 2, while deleting 2 leaves it on the old third card.
  const Row rows[] = {
      {3, 2, {"Card 1", "Card 2"}},  // the last: the cursor moves back
      {2, 2, {"Card 1", "Card 3"}},  // the middle: the next one takes its place
      {1, 1, {"Card 2", "Card 3"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("delete record " + std::to_string(row.current));
    HoldCards(3, row.current);
    EXPECT_TRUE(DeleteRecord(program));
    EXPECT_EQ(program.table.recordCount, 2);
    EXPECT_EQ(program.table.currentRecord, row.expectedCurrent);
    for (std::size_t n = 0; n < row.remaining.size(); ++n) EXPECT_EQ(LineOf(int(n) + 1), Padded(row.remaining[n]));
    EXPECT_FALSE(program.store.mustSave) << "no note was touched";
  }
}

TEST_F(RecordsTest, DeletingTheOnlyRecordLeavesOneBlankRecord) {
  HoldCards(1);
  // Slots beyond the count can hold old data. Closing the gap by copying from slot 2 would bring
  // this card and its note link back in place of a blank.
  program.table.records[2] = MakeCard({"left over in slot 2"}, 40);
  EXPECT_TRUE(DeleteRecord(program));
  EXPECT_EQ(program.table.recordCount, 1);
  EXPECT_EQ(program.table.currentRecord, 1);
  EXPECT_EQ(program.table.records[1], BlankRecord());
}

TEST_F(RecordsTest, DeletingANoteInTheMiddleCutsItsSlotAndRenumbersTheNotesAbove) {
  WriteFileBytes("OLD.TSN", NoteFile("ABCDE"));
  // Notes 1-5 are on records 2-6; record 1 and 7 have none.
  HoldCards(7, 4, {9, 10, 11, 12, 13, 14, 0});
  // Record 4 has number 12, so slot 3, the C, is cut. Numbers above 12 drop by one, 13 to 12 and
  // 14 to 13, to stay with D and E in their new slots, while 9, 10, 11 and 0 stay as they are.
  EXPECT_TRUE(DeleteRecord(program));
  EXPECT_EQ(ReadFileBytes("OLD.TSN"), NoteFile("ABDE"));
  EXPECT_FALSE(Exists(recordops::kNoteRewriteTemp));
  EXPECT_EQ(program.table.recordCount, 6);
  const std::vector<int> expected = {9, 10, 11, 12, 13, 0};
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(NoteNumberOf(n), expected[std::size_t(n - 1)]) << "record " << n;
  EXPECT_EQ(LineOf(4), Padded("Card 5"));
  EXPECT_TRUE(program.store.mustSave) << "the card file must follow the shortened note file";
}

TEST_F(RecordsTest, DeletingTheOnlyNoteDeletesTheNoteFile) {
  // The lower-case name must be matched to the card file OLD.TSL, so the lookup ignores letter
  // case.
  WriteFileBytes("old.tsn", NoteFile("A"));
  HoldCards(2, 2, {9, 10});
  EXPECT_TRUE(DeleteRecord(program));
  EXPECT_FALSE(Exists("old.tsn"));
  EXPECT_EQ(program.table.recordCount, 1);
  // The note file changed by disappearing, and that requires a save of the card file too.
  EXPECT_TRUE(program.store.mustSave);
}

TEST_F(RecordsTest, ANoteNumberWithoutASlotLeavesTheOtherNotesAlone) {
  // Record 2 holds the one note; record 1 points past the end of the file.
  WriteFileBytes("OLD.TSN", NoteFile("A"));
  // Number 11 asks for slot 2 of a file with only one, so nothing is cut, no number is lowered and
  // no save is forced.
  HoldCards(2, 1, {11, 10});
  EXPECT_TRUE(DeleteRecord(program));
  EXPECT_EQ(ReadFileBytes("OLD.TSN"), NoteFile("A"));
  EXPECT_EQ(NoteNumberOf(1), 10);
  EXPECT_FALSE(program.store.mustSave);
}

TEST_F(RecordsTest, ARecordWithANoteButNoNoteFileIsDeleted) {
  HoldCards(2, 1, {10, 11});
  EXPECT_TRUE(DeleteRecord(program));
  EXPECT_FALSE(Exists("OLD.TSN")) << "no empty note file is left behind";
  // Without a cut there is no renumbering: 11 stays 11 although the deleted record had the lower
  // number 10.
  EXPECT_EQ(NoteNumberOf(1), 11);
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(RecordsTest, AShortTailOfTheNoteFileIsKept) {
  WriteFileBytes("OLD.TSN", NoteFile("ABC") + "tail");
  HoldCards(3, 1, {10, 11, 12});
  EXPECT_TRUE(DeleteRecord(program));
  // A slot is 21 lines of 77 bytes, 1617 in total. The four bytes after the third slot belong to
  // no note and must move down with the rest.
  EXPECT_EQ(ReadFileBytes("OLD.TSN"), NoteFile("BC") + "tail");
}

TEST_F(RecordsTest, WithTheMemoShownInsertAndDeleteRewriteItAndCloseTheKeyHelp) {
  struct Row {
    const char* name;
    void (*operation)(Program&);
  };
  // DeleteRecord returns a bool, so the lambda adapts it to the void function pointer.
  const Row rows[] = {{"insert", InsertRecord}, {"delete", [](Program& p) { DeleteRecord(p); }}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Hold({MakeCard({"Card 1"}), MakeCard({"Card 2", "", "", "", "", "memo of two"}), MakeCard({"Card 3"})}, 2);
    program.editor.memoVisible = true;
    editor::ShowKeyHelp(program);
    ASSERT_TRUE(kit::WindowOpen(program.kit, editor::kKeyHelpWindowNumber));
    // Blanks the first memo row in another attribute, so that text in 0x71 afterwards can only
    // come from a new write.
    program.screen().Fill(9, 3, 9, 22, ' ', 0x07);
    row.operation(program);
    EXPECT_FALSE(kit::WindowOpen(program.kit, editor::kKeyHelpWindowNumber));
    EXPECT_FALSE(program.editor.helpWindowOpen);
    // For both operations the expected text is the memo of record 2 as it stood before the
    // operation, not that of the record which is current afterwards.
    EXPECT_EQ(console.Text(9, 3, 20), Padded("memo of two").substr(0, 20)) << "the memo window was written";
    EXPECT_EQ(console.AttrAt(9, 3), 0x71);
  }
}

// Slots count from 1. Number 0 and number 4 of three name no slot and return the bytes unchanged,
// and a short tail survives the cutting of the last slot.
TEST(WithoutSlot, CutsOneWholeSlotOrNothing) {
  const std::string bytes = NoteFile("ABC");
  EXPECT_EQ(recordops::WithoutSlot(bytes, 1), NoteFile("BC"));
  EXPECT_EQ(recordops::WithoutSlot(bytes, 3), NoteFile("AB"));
  EXPECT_EQ(recordops::WithoutSlot(bytes, 4), bytes);
  EXPECT_EQ(recordops::WithoutSlot(bytes, 0), bytes);
  EXPECT_EQ(recordops::WithoutSlot(bytes + "xy", 3), NoteFile("AB") + "xy");
}

}  // namespace
}  // namespace tessel::testing
