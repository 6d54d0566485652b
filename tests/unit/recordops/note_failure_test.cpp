// A note file that cannot be read, rewritten, renamed or deleted when a
// record is deleted: the failure is reported, and no note, record or note
// number changes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "recordops_fixture.h"
#include "support/faulty_file_ops.h"
#include "support/permissions.h"
#include "tessel/recordops/records.h"

namespace tessel::testing {
namespace {

namespace fs = std::filesystem;

class NoteFailureTest : public TableTest {
 protected:
  // Note numbers count from 10, so record 1 with number 9 has no note and records 2 to 6 own slots
  // A to E. Deleting record 3, number 11, takes slot B out of the middle, which needs a rewrite of
  // the file. The copy in `before` comes last, once the table is filled.
  void HoldFiveNotes() {
    WriteFileBytes("OLD.TSN", NoteFile("ABCDE"));
    HoldCards(6, 3, {9, 10, 11, 12, 13, 14});
    before = program.table.records;
  }
  // Count 6 and current record 3 are fixed here, so a test must hold six cards with the third
  // current and then fill `before`. One beep is expected per failure, so looping tests clear the
  // tones each round.
  void ExpectNothingLost(const std::string& noteBytes) {
    EXPECT_EQ(ReadFileBytes("OLD.TSN"), noteBytes);
    EXPECT_FALSE(Exists(recordops::kNoteRewriteTemp));
    EXPECT_EQ(program.table.recordCount, 6);
    EXPECT_EQ(program.table.currentRecord, 3);
    EXPECT_TRUE(program.table.records == before);
    EXPECT_FALSE(program.store.mustSave);
    EXPECT_EQ(console.BeepCount(), 1);
    EXPECT_EQ(console.Text(23, 3, 7), "Notes: ");
  }
  std::vector<CardRecord> before;
};

TEST_F(NoteFailureTest, AFailureAtAnyStepOfTheRewriteKeepsEveryNote) {
  struct Row {
    FileStep step;
    int nth;
    int error;
  };
  const Row rows[] = {
      {FileStep::Open, 1, EACCES},  // the note file cannot be read
      {FileStep::Read, 1, EIO},
      {FileStep::Access, 1, EACCES},  // the note file is write-protected
      {FileStep::Open, 2, EACCES},    // OldNote.$$$ cannot be created
      {FileStep::Write, 1, ENOSPC},
      {FileStep::Fsync, 1, EIO},
      {FileStep::Rename, 1, EBUSY},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(StepName(row.step)) + " #" + std::to_string(row.nth));
    console.tones.clear();
    HoldFiveNotes();
    FaultyFileOps ops;
    ops.FailAt(row.step, row.nth, row.error);
    EXPECT_FALSE(recordops::DeleteRecord(program, ops));
    ExpectNothingLost(NoteFile("ABCDE"));
  }
}

TEST_F(NoteFailureTest, AnOnlyNoteThatCannotBeDeletedStays) {
  // Record 3 holds number 10, the file's only slot, so the whole file is unlinked instead of
  // rewritten. Unlinking needs no write permission on the file itself, hence the separate Access
  // step.
  for (FileStep step : {FileStep::Access, FileStep::Unlink}) {
    SCOPED_TRACE(StepName(step));
    console.tones.clear();
    WriteFileBytes("OLD.TSN", NoteFile("A"));
    HoldCards(6, 3, {9, 9, 10});
    before = program.table.records;
    FaultyFileOps ops;
    ops.FailAt(step, 1, EACCES);
    EXPECT_FALSE(recordops::DeleteRecord(program, ops));
    ExpectNothingLost(NoteFile("A"));
  }
}

TEST_F(NoteFailureTest, AReadOnlyNoteFileIsNotChanged) {
  HoldFiveNotes();
  // In a writable directory a rename over OLD.TSN would succeed despite its read-only bits; only a
  // check of the file itself stops the change.
  fs::permissions(".", fs::perms::all);
  fs::permissions("OLD.TSN", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(WithPermissionsEnforced([&] {
    EXPECT_FALSE(recordops::DeleteRecord(program));
    ExpectNothingLost(NoteFile("ABCDE"));
  }));
}

TEST_F(NoteFailureTest, AReadOnlyDirectoryKeepsTheNoteFile) {
  for (const char* notes : {"ABCDE", "A"}) {
    SCOPED_TRACE(notes);
    console.tones.clear();
    fs::permissions(".", fs::perms::owner_all);
    WriteFileBytes("OLD.TSN", NoteFile(notes));
    // With one slot, record 3 gets number 10 and the file would be unlinked; with five it gets 12,
    // slot C, and the file would be rewritten. Both need a writable directory.
    HoldCards(6, 3, {9, 10, std::string(notes).size() == 1 ? uint8_t(10) : uint8_t(12), 13, 14});
    before = program.table.records;
    fs::permissions("OLD.TSN", fs::perms::all);
    fs::permissions(".", fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
    EXPECT_TRUE(WithPermissionsEnforced([&] {
      EXPECT_FALSE(recordops::DeleteRecord(program));
      ExpectNothingLost(NoteFile(notes));
    }));
  }
  // Entries cannot be removed from a directory without write permission, so it is given back
  // before the test ends.
  fs::permissions(".", fs::perms::owner_all);
}

// The card file on disk must follow the shortened note file; when it may
// not be written, the note stays too.
TEST_F(NoteFailureTest, AReadOnlyCardFileKeepsTheNoteAndTheRecord) {
  HoldFiveNotes();
  // The six records held, as last saved.
  const std::string cards = CardBytes({before.begin() + 1, before.begin() + 7});
  WriteFileBytes("OLD.TSL", cards);
  fs::permissions(".", fs::perms::all);
  // Had the notes been shortened first, the note numbers in this unwritable file would point at
  // the wrong slots.
  fs::permissions("OLD.TSL", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(WithPermissionsEnforced([&] {
    EXPECT_FALSE(recordops::DeleteRecord(program));
    ExpectNothingLost(NoteFile("ABCDE"));
    EXPECT_EQ(ReadFileBytes("OLD.TSL"), cards);
    EXPECT_FALSE(Exists("OLD.$$D"));
  }));
}

}  // namespace
}  // namespace tessel::testing
