// The capture file: records captured into Capture.tsl, appended to the
// table, and the file renamed to a card file of its own; refusals while
// CAPTURE.TSL is the open file, and failures that leave the files alone.
#include <gtest/gtest.h>

#include "recordops_fixture.h"
#include "support/faulty_file_ops.h"
#include "tessel/recordops/capture.h"

namespace tessel::testing {
namespace {

using namespace console::key;

// Drives the capture, append, rename and menu operations against files in a scratch directory,
// with scripted keys in place of a user. A test fills the record table, writes a capture file
// where it needs one, queues its keys, calls the operation and compares file bytes, table
// contents, beeps and the message slot. Keys must be queued before the call, because reading past
// the end of the script throws ScriptEnded. Derived fixtures cover the record limit, an open
// capture file, name clashes and injected write faults.
class CaptureTest : public TableTest {
 protected:
  std::string Capture() const { return ReadFileBytes(scratch.path() / "Capture.tsl"); }
  // The slot is 19 cells wide and comes back with its trailing blanks, so an empty slot equals 19
  // spaces and a shorter message has to be compared by prefix or padded.
  std::string Slot() const { return console.Text(23, 3, 19); }
  // file_size throws when the file is missing, so a test that calls this also fails if the file
  // was never created.
  std::uintmax_t SizeOfFile(const std::string& name) const { return std::filesystem::file_size(scratch.path() / name); }
  void WriteCapture(const std::vector<CardRecord>& records) { WriteFileBytes("Capture.tsl", CardBytes(records)); }
  // Answers the rename prompt with `name` and Enter.
  void Rename(const std::string& name) {
    // The name and Enter go into the script first; the prompt reads them during the call below.
    console.Type(name);
    console.Type({Enter});
    recordops::RenameCaptureFile(program);
  }
};

TEST_F(CaptureTest, CapturingTheSameRecordTwiceStoresItTwice) {
  HoldCards(3, 2, {9, 14, 9});
  recordops::CaptureRecord(program);
  // One record is 256 bytes: five lines of 35, four of 20 and the note number, 175 + 80 + 1.
  EXPECT_EQ(SizeOfFile("Capture.tsl"), 256u);
  recordops::CaptureRecord(program);
  const std::string record(program.table.records[2].Bytes());
  EXPECT_EQ(Capture(), record + record);
  // Offset 255 is the last byte of the first stored record, which holds its note number, here the
  // 14 given to card 2.
  EXPECT_EQ(uint8_t(Capture()[255]), 14) << "the record travels with its note link";
  EXPECT_EQ(console.BeepCount(), 0);
  EXPECT_EQ(Slot(), std::string(19, ' ')) << "no message of success";
}

TEST_F(CaptureTest, TheTableCopyIsCapturedNotTheEditorsWorkingCopy) {
  HoldCards(2, 1);
  // Changes only the edit buffer. Had the capture stored the buffer first, the file would hold
  // "typed since" instead of the table's line.
  program.table.editRecord.SetLine(1, "typed since");
  recordops::CaptureRecord(program);
  EXPECT_EQ(Capture(), std::string(program.table.records[1].Bytes()));
}

TEST_F(CaptureTest, CapturesFromSeveralFilesCollectInOrder) {
  WriteCapture({MakeCard({"earlier"})});
  HoldCards(3, 3);
  recordops::CaptureRecord(program);
  EXPECT_EQ(Capture(), CardBytes({MakeCard({"earlier"}), program.table.records[3]}));
}

TEST_F(CaptureTest, ACaptureGoesAfterTheLastWholeRecord) {
  // One whole record and a 44-byte fragment make 300 bytes. The new record must start at 256, the
  // last multiple of the record size, so the fragment is replaced and the file ends at 512 bytes.
  // Writing at 300 would put it out of step with the record grid.
  WriteFileBytes("Capture.tsl", CardBytes({MakeCard({"kept"})}) + std::string(44, 'x'));
  HoldCards(1);
  recordops::CaptureRecord(program);
  EXPECT_EQ(Capture(), CardBytes({MakeCard({"kept"}), program.table.records[1]}));
}

TEST_F(CaptureTest, AnExistingCaptureFileInOtherLetterCaseIsTheOneUsed) {
  WriteFileBytes("CAPTURE.TSL", CardBytes({MakeCard({"upper"})}));
  HoldCards(1);
  recordops::CaptureRecord(program);
  // This check needs a file system that tells letter case apart; there a second file would split
  // the captures in two.
  EXPECT_FALSE(Exists("Capture.tsl"));
  EXPECT_EQ(ReadFileBytes(scratch.path() / "CAPTURE.TSL"), CardBytes({MakeCard({"upper"}), program.table.records[1]}));
}

TEST_F(CaptureTest, AppendingAddsTheCapturedRecordsInOrderAtTheEnd) {
  HoldCards(3, 2);
  WriteCapture({MakeCard({"First capture"}), MakeCard({"Second capture"})});
  const std::string before = Capture();
  recordops::AppendCaptureFile(program);
  EXPECT_EQ(program.table.recordCount, 5);
  // Unlike adding a blank record, appending captures does not move the cursor to the new records.
  EXPECT_EQ(program.table.currentRecord, 2);
  EXPECT_EQ(LineOf(3), MakeCard({"Card 3"}).Line(1));
  // The table counts from 1, so three held cards leave slots 4 and 5 for the two captures.
  EXPECT_EQ(program.table.records[4], MakeCard({"First capture"}));
  EXPECT_EQ(program.table.records[5], MakeCard({"Second capture"}));
  EXPECT_EQ(Capture(), before) << "the capture file is left as it was";
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(CaptureTest, AppendedRecordsLeaveTheirForeignNoteLinksBehind) {
  HoldCards(2, 1, {10, 11});
  // A note number counts slots in the note file of the card file it came from, with 10 for note 1
  // and 16 for note 7. In another card file the same number would point at a different note, so
  // the link has to be dropped.
  WriteCapture({MakeCard({"had note 1"}, 10), MakeCard({"no note"}, 0), MakeCard({"had note 7"}, 16)});
  recordops::AppendCaptureFile(program);
  ASSERT_EQ(program.table.recordCount, 5);
  EXPECT_EQ(NoteNumberOf(1), 10) << "the file's own links stay";
  EXPECT_EQ(NoteNumberOf(2), 11);
  // The captured 0 is turned into kNoNoteNumber as well, not only the numbers that named a note.
  for (int n = 3; n <= 5; ++n) EXPECT_EQ(NoteNumberOf(n), kNoNoteNumber) << "record " << n;
  EXPECT_EQ(LineOf(3), MakeCard({"had note 1"}).Line(1));
}

TEST_F(CaptureTest, AppendingFromAMissingFileBeepsAndLeavesItEmpty) {
  HoldCards(2);
  recordops::AppendCaptureFile(program);
  EXPECT_EQ(program.table.recordCount, 2);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_TRUE(Exists("Capture.tsl"));
  // Trying to read the missing file creates it, so an empty capture file is a normal state that
  // the other operations must accept.
  EXPECT_EQ(SizeOfFile("Capture.tsl"), 0u);
}

TEST_F(CaptureTest, AppendingFromAFileShorterThanARecordBeeps) {
  HoldCards(2);
  // At 255 bytes the file is one byte short of a record, so it counts as holding none and is
  // treated like an empty file.
  WriteFileBytes("Capture.tsl", std::string(255, 'x'));
  recordops::AppendCaptureFile(program);
  EXPECT_EQ(program.table.recordCount, 2);
  EXPECT_EQ(console.BeepCount(), 1);
}

// One fill level of a table limited to 10 records, set against the size of the capture file.
struct RoomCase {
  const char* name;
  int held;      // records in the table below maxRecords
  int captured;  // records in the capture file
  bool appended;
};

class AppendRoom : public CaptureTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(AppendRoom, AllOrNothingBelowTheRecordLimit) {
  const RoomCase& c = GetParam();
  program.table.maxRecords = 10;
  // The fixture's constructor reserved the table for the default limit, so it is reserved again
  // after maxRecords changes and before the cards go in.
  ASSERT_TRUE(store::ReserveRecordTable(program.table));
  HoldCards(c.held, 1);
  std::vector<CardRecord> captured;
  for (int n = 1; n <= c.captured; ++n) captured.push_back(MakeCard({"Captured " + std::to_string(n)}));
  WriteCapture(captured);
  recordops::AppendCaptureFile(program);
  if (c.appended) {
    EXPECT_EQ(program.table.recordCount, c.held + c.captured);
    // back() needs at least one captured record, so a new row must not set captured to 0.
    EXPECT_EQ(program.table.records[std::size_t(c.held + c.captured)], captured.back());
    EXPECT_EQ(console.BeepCount(), 0);
  } else {
    EXPECT_EQ(program.table.recordCount, c.held);
    // The first free slot would show a partial append. With 10 records held this reads slot 11, so
    // the table must reserve a slot beyond maxRecords.
    EXPECT_EQ(program.table.records[std::size_t(c.held + 1)], BlankRecord()) << "nothing was put in the table";
    EXPECT_EQ(console.BeepCount(), 1);
    EXPECT_EQ(Slot(), "Max Records Reached");
    EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
  }
}

// The limit itself is allowed: 7 + 3 = 10 fits, while 8 + 3 and 10 + 1 both give 11 and are
// refused whole. With 1 + 40 there is room for nine of the captures, yet none is taken.
INSTANTIATE_TEST_SUITE_P(Capture, AppendRoom,
                         ::testing::Values(RoomCase{"FillsTheTableExactly", 7, 3, true},
                                           RoomCase{"OneTooMany", 8, 3, false},
                                           RoomCase{"TableAlreadyFull", 10, 1, false},
                                           RoomCase{"FarTooMany", 1, 40, false}),
                         [](const ::testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

TEST_F(CaptureTest, AnOversizedCaptureFileIsRefusedFromItsFirstRecords) {
  // 300 records are more than one read brings in; a fault on a second read
  // shows whether the append went on reading past what could ever fit.
  program.table.maxRecords = 10;
  ASSERT_TRUE(store::ReserveRecordTable(program.table));
  HoldCards(3, 2);
  std::vector<CardRecord> captured(300, MakeCard({"Captured"}));
  WriteCapture(captured);
  FaultyFileOps ops;
  // With 3 of 10 slots taken, an eighth captured record already settles the refusal. If the append
  // read on, this fault would strike before it could report the limit.
  ops.FailAt(FileStep::Read, 2, EIO);
  recordops::AppendCaptureFile(program, ops);
  EXPECT_EQ(program.table.recordCount, 3);
  EXPECT_EQ(program.table.currentRecord, 2);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(Slot(), "Max Records Reached");
  EXPECT_EQ(SizeOfFile("Capture.tsl"), 300u * 256u) << "the capture file is left as it was";
}

// The open card file is the capture file itself. Its name is held in capitals while the file on
// disk is Capture.tsl, so the operations have to recognise it regardless of letter case.
class CaptureFileOpen : public CaptureTest {
 protected:
  void SetUp() override {
    program.table.cardFileName = "CAPTURE.TSL";
    WriteCapture({MakeCard({"One"}), MakeCard({"Two"})});
    // Puts the file's two records in the table too, as if it had been loaded.
    Hold({MakeCard({"One"}), MakeCard({"Two"})}, 1);
  }
};

TEST_F(CaptureFileOpen, CaptureIsRefused) {
  const std::string before = Capture();
  recordops::CaptureRecord(program);
  EXPECT_EQ(Capture(), before);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(Slot(), "X Capture 2 Capture");
  EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
  // The message is drawn in 0x7F, but the drawing colour afterwards must be 0x71, or later output
  // would take on the message's colour.
  EXPECT_EQ(program.screen().colour(), 0x71);
}

TEST_F(CaptureFileOpen, RenameIsRefusedAfterTheName) {
  // KEEP.TSL is free, so the refusal can only come from the capture file being open.
  Rename("keep");
  EXPECT_TRUE(Exists("Capture.tsl"));
  EXPECT_FALSE(Exists("KEEP.TSL"));
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(Slot(), "X Capture 2 Capture");
}

TEST_F(CaptureFileOpen, AppendAddsASecondCopy) {
  // Appending only reads the capture file, so it is allowed here: the two records on disk join the
  // two in the table, making four.
  recordops::AppendCaptureFile(program);
  ASSERT_EQ(program.table.recordCount, 4);
  EXPECT_EQ(LineOf(3), MakeCard({"One"}).Line(1));
  EXPECT_EQ(LineOf(4), MakeCard({"Two"}).Line(1));
  EXPECT_EQ(console.BeepCount(), 0);
}

struct NameCase {
  const char* typed;
  const char* expectedFile;
};

class RenameNames : public CaptureTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RenameNames, GivesTheCardFileName) {
  HoldCards(1);
  WriteCapture({MakeCard({"Captured"})});
  const std::string before = Capture();
  Rename(GetParam().typed);
  EXPECT_FALSE(Exists("Capture.tsl"));
  // Stops the test here if the file is missing, since the next check reads it.
  ASSERT_TRUE(Exists(GetParam().expectedFile));
  EXPECT_EQ(ReadFileBytes(scratch.path() / GetParam().expectedFile), before);
  EXPECT_EQ(console.BeepCount(), 0);
}

// The typed name is put in capitals, loses its spaces and is cut at the first dot before .TSL is
// added, so "a.b" gives A.TSL. In ".." nothing stands before the dot, and the name falls back to
// ADDRESS.TSL rather than being refused. Hyphens and underscores stay.
INSTANTIATE_TEST_SUITE_P(Capture, RenameNames,
                         ::testing::Values(NameCase{"new list", "NEWLIST.TSL"}, NameCase{"a.b", "A.TSL"},
                                           NameCase{"..", "ADDRESS.TSL"}, NameCase{"Phone-Li", "PHONE-LI.TSL"},
                                           NameCase{"  x_1", "X_1.TSL"}));

TEST_F(CaptureTest, TheNextCaptureAfterARenameStartsANewFile) {
  HoldCards(2, 2);
  WriteCapture({MakeCard({"Old"})});
  Rename("kept");
  // The rename took Capture.tsl away, so this capture has to create it again and must not reach
  // the records now in KEPT.TSL.
  recordops::CaptureRecord(program);
  EXPECT_EQ(Capture(), std::string(program.table.records[2].Bytes()));
  EXPECT_EQ(ReadFileBytes(scratch.path() / "KEPT.TSL"), CardBytes({MakeCard({"Old"})}));
}

struct TakenCase {
  const char* name;
  const char* existing;  // a file already on disk ("" none)
  const char* openFile;  // cardFileName
  const char* typed;
};

class RenameOntoTakenName : public CaptureTest, public ::testing::WithParamInterface<TakenCase> {};

TEST_P(RenameOntoTakenName, IsRefusedAndLosesNothing) {
  const TakenCase& c = GetParam();
  program.table.cardFileName = c.openFile;
  HoldCards(1);
  WriteCapture({MakeCard({"Captured"})});
  const std::string capture = Capture();
  // Differs from the captured record in text and length, so an overwrite in either direction would
  // show.
  const std::string other = CardBytes({MakeCard({"Someone else's"}), MakeCard({"file"})});
  if (*c.existing) WriteFileBytes(c.existing, other);
  Rename(c.typed);
  EXPECT_EQ(Capture(), capture);
  if (*c.existing) {
    EXPECT_EQ(ReadFileBytes(scratch.path() / c.existing), other);
  }
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(Slot(), "X Name Already Used");
  EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
}

INSTANTIATE_TEST_SUITE_P(
    Capture, RenameOntoTakenName,
    ::testing::Values(TakenCase{"AnotherCardFile", "PHONE.TSL", "OLD.TSL", "phone"},
                      TakenCase{"InOtherLetterCase", "phone.tsl", "OLD.TSL", "Phone"},
                      TakenCase{"TheOpenCardFile", "OLD.TSL", "OLD.TSL", "old"},
                      TakenCase{"TheOpenFileNotYetOnDisk", "", "NEW.TSL", "new"},
                      TakenCase{"TheCaptureFileItself", "", "OLD.TSL", "capture"}),
    [](const ::testing::TestParamInfo<TakenCase>& info) { return std::string(info.param.name); });

TEST_F(CaptureTest, RenamingWithABlankNameOnlyBeeps) {
  HoldCards(1);
  WriteCapture({MakeCard({"Captured"})});
  // Enter alone gives no name. This differs from "..", which is accepted and takes the default
  // name.
  Rename("");
  EXPECT_TRUE(Exists("Capture.tsl"));
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(Slot(), std::string(19, ' '));
}

TEST_F(CaptureTest, RenamingAnEmptyOrMissingCaptureFileDoesNothing) {
  HoldCards(1);
  Rename("list");
  EXPECT_FALSE(Exists("LIST.TSL"));
  EXPECT_TRUE(Exists("Capture.tsl")) << "the missing file is left behind empty";
  EXPECT_EQ(SizeOfFile("Capture.tsl"), 0u);
  // The first call met a missing file and the second meets the empty one it left. Both must end
  // without a beep and without creating LIST.TSL.
  Rename("list");
  EXPECT_FALSE(Exists("LIST.TSL"));
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(CaptureTest, EscDoesNotEndTheRenamePrompt) {
  HoldCards(1);
  WriteCapture({MakeCard({"Captured"})});
  // Esc is neither a cancel nor part of the name: the prompt goes on, and the letters after it
  // still form LST.
  console.Type({Esc});
  console.Type("lst");
  console.Type({Enter});
  recordops::RenameCaptureFile(program);
  EXPECT_TRUE(Exists("LST.TSL"));
}

TEST_F(CaptureTest, TheRenamePrompt) {
  HoldCards(1);
  console.Type("ab");
  // No Enter is queued, so the prompt runs out of keys and throws before it can close its window,
  // which leaves the screen in place for the checks below.
  EXPECT_THROW(recordops::RenameCaptureFile(program), console::ScriptEnded);
  EXPECT_EQ(console.Text(18, 11, 36), " New Name to apply to Capture file: ");
  // The input field starts where the 36-cell prompt ends, 11 + 36 = 47, and shows the letters as
  // typed; capitals appear only in the file name.
  EXPECT_EQ(console.Text(18, 47, 8), "ab      ");
  EXPECT_NE(console.RowText(17).find(".TSL Extension Not Needed"), std::string::npos);
  EXPECT_TRUE(kit::WindowOpen(program.kit, 4));
}

TEST_F(CaptureTest, TheCaptureMenuReportsTheChoice) {
  const std::vector<std::pair<std::vector<int>, int>> cases = {
      {{Enter}, 1}, {{Down, Enter}, 2}, {{Up, Enter}, 3}, {{Esc}, 0}};
  // The calls follow each other on the same program. Up gives 3 after an earlier choice of 2, so
  // the bar starts on the first item again and wraps to the last.
  for (const auto& [keys, expected] : cases) {
    for (int key : keys) console.Type({key});
    EXPECT_EQ(recordops::CaptureMenu(program), expected);
  }
  // The last case left the menu with Esc, so these limits do not depend on an item being chosen.
  EXPECT_EQ(program.kit.mouseMinX, 32);
  EXPECT_EQ(program.kit.mouseMaxX, 320);
  EXPECT_EQ(program.kit.mouseMinY, 16);
  EXPECT_EQ(program.kit.mouseMaxY, 32);
}

TEST_F(CaptureTest, TheCaptureMenuItems) {
  console.Type({Down});
  // The script ends before a choice is made, so the menu is still on screen when its text is read.
  EXPECT_THROW(recordops::CaptureMenu(program), console::ScriptEnded);
  // Text counts cells, not bytes: the corner is one cell but several bytes in UTF-8.
  EXPECT_EQ(console.Text(2, 4, 1), "┌");
  EXPECT_NE(console.RowText(2).find("Capture Menu"), std::string::npos);
  EXPECT_NE(console.RowText(3).find("      Capture This Record"), std::string::npos);
  EXPECT_NE(console.RowText(4).find("Append Capture Records To This File"), std::string::npos);
  EXPECT_NE(console.RowText(5).find("     Rename Capture.Tsl File"), std::string::npos);
}

// Makes the nth call of one file step fail with the given error; writeLimit caps what a single
// write accepts.
struct WriteFault {
  const char* name;
  FileStep step;
  int nth;
  int error;
  std::size_t writeLimit;
};

class CaptureWriteFailure : public CaptureTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(CaptureWriteFailure, IsReportedAndLeavesTheFileAsItWas) {
  const WriteFault& f = GetParam();
  HoldCards(2, 2);
  WriteCapture({MakeCard({"Before"})});
  const std::string before = Capture();
  FaultyFileOps ops;
  ops.FailAt(f.step, f.nth, f.error);
  ops.LimitWrites(f.writeLimit);
  recordops::CaptureRecord(program, ops);
  // In the halfway case part of the new record has already been written when the error comes, so
  // those bytes must be taken off again.
  EXPECT_EQ(Capture(), before);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_NE(Slot(), std::string(19, ' ')) << "the failure is named in the message slot";
  // rfind with position 0 matches only at the start, so this tests for a prefix.
  EXPECT_EQ(Slot().rfind("Capture", 0), 0u) << Slot();
}

// With a limit of 100 the first write takes only part of the 256 bytes, which forces the second
// write that then fails. The flush row fails after the data was written, which must still count as
// a failed capture.
INSTANTIATE_TEST_SUITE_P(
    Capture, CaptureWriteFailure,
    ::testing::Values(WriteFault{"DiskFull", FileStep::Write, 1, ENOSPC, 0},
                      WriteFault{"DiskFullHalfway", FileStep::Write, 2, ENOSPC, 100},
                      WriteFault{"FlushFails", FileStep::Fsync, 1, EIO, 0},
                      WriteFault{"OpenRefused", FileStep::Open, 1, EACCES, 0}),
    [](const ::testing::TestParamInfo<WriteFault>& info) { return std::string(info.param.name); });

TEST_F(CaptureTest, ARenameThatFailsIsReportedAndKeepsTheCaptureFile) {
  HoldCards(1);
  WriteCapture({MakeCard({"Captured"})});
  FaultyFileOps ops;
  // The name is free and the file has a record, so the refusal comes from the rename step itself.
  ops.FailAt(FileStep::RenameNoReplace, 1, EACCES);
  console.Type("list");
  console.Type({Enter});
  recordops::RenameCaptureFile(program, ops);
  EXPECT_TRUE(Exists("Capture.tsl"));
  EXPECT_FALSE(Exists("LIST.TSL"));
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(Slot().rfind("Rename", 0), 0u) << Slot();
}

TEST_F(CaptureTest, AnAppendThatCannotReadChangesNothing) {
  HoldCards(2);
  WriteCapture({MakeCard({"A"}), MakeCard({"B"})});
  FaultyFileOps ops;
  // The first read fails, so no record is known when the append gives up, and the count must stay
  // at 2.
  ops.FailAt(FileStep::Read, 1, EIO);
  recordops::AppendCaptureFile(program, ops);
  EXPECT_EQ(program.table.recordCount, 2);
  EXPECT_EQ(console.BeepCount(), 1);
}

}  // namespace
}  // namespace tessel::testing
