/*
 * Runs SaveUnderNewName on real files in a scratch directory and checks where the edited cards,
 * the edited notes and the two backups end up. The fixture gives the files on disk, their backups
 * and the table in memory different contents, so each expectation shows which source a file came
 * from. Writing the edited cards is a separate step: FinishSave does it under the new name, and
 * state.mustSave tells whether it is still due. The refusal and failure cases check that the notes
 * stay under the name the table still uses.
 */
#include <gtest/gtest.h>

#include "store_fixture.h"
#include "support/faulty_file_ops.h"

namespace tessel::store {
namespace {

using testing::FaultyFileOps;
using testing::FileStep;
using testing::WriteFileBytes;

// OLD.TSL loaded with its notes, then edited: records and notes changed.
class SaveUnderNewNameTest : public StoreTest {
 protected:
  // The first note file must exist before Load, because loading takes the backups OLD.$$L and
  // OLD.$$N from the files as they are then. The later writes change only the live files.
  SaveUnderNewNameTest() {
    WriteFileBytes("OLD.TSN", "notes as loaded");
    EXPECT_EQ(Load("OLD.TSL", 4, 'O').outcome, LoadOutcome::Loaded);
    table.records[2].SetLine(1, "edited");
    // Records count from 1, so filling slot 5 goes with a count of 5.
    table.records[5] = TestRecord(5, 'O');
    table.recordCount = 5;
    WriteFileBytes("OLD.TSN", "notes as edited");  // the note file changes at once
    WriteFileBytes("OLD.TSL", "saved once with F7");
  }

  // What the quit menu does after SaveUnderNewName.
  void FinishSave(const std::string& newName) {
    // The name changes first, since SaveCardFile writes to the file the table names; otherwise the
    // edits would land in OLD.TSL.
    table.cardFileName = newName;
    ASSERT_TRUE(SaveCardFile(table, state).ok());
    ASSERT_TRUE(DeleteBackups(table).ok());
  }
};

TEST_F(SaveUnderNewNameTest, EditsMoveToTheNewNameAndTheOldFileReturnsToItsLoadedState) {
  ASSERT_TRUE(SaveUnderNewName(table, state, "NEW.TSL").ok());
  EXPECT_TRUE(state.mustSave);
  EXPECT_EQ(Bytes("OLD.TSL"), TestCardBytes(4, 'O'));
  EXPECT_EQ(Bytes("NEW.TSN"), "notes as edited");
  EXPECT_EQ(Bytes("OLD.TSN"), "notes as loaded");
  EXPECT_FALSE(Exists("OLD.$$L"));
  EXPECT_FALSE(Exists("OLD.$$N"));

  FinishSave("NEW.TSL");
  EXPECT_FALSE(state.mustSave);
  std::string saved = Bytes("NEW.TSL");
  ASSERT_EQ(saved.size(), 5u * 256);
  EXPECT_EQ(saved.substr(256, 6), "edited");
}

TEST_F(SaveUnderNewNameTest, SameNameChangesNothing) {
  for (const char* same : {"OLD.TSL", "old.tsl"}) {
    ASSERT_TRUE(SaveUnderNewName(table, state, same).ok());
    EXPECT_FALSE(state.mustSave);
    EXPECT_EQ(Bytes("OLD.TSL"), "saved once with F7");
    EXPECT_TRUE(Exists("OLD.$$L"));
    EXPECT_EQ(Bytes("OLD.TSN"), "notes as edited");
  }
}

TEST_F(SaveUnderNewNameTest, WithoutNotesOnlyTheCardFileIsPutBack) {
  std::filesystem::remove("OLD.TSN");
  std::filesystem::remove("OLD.$$N");
  ASSERT_TRUE(SaveUnderNewName(table, state, "NEW.TSL").ok());
  EXPECT_EQ(Bytes("OLD.TSL"), TestCardBytes(4, 'O'));
  EXPECT_FALSE(Exists("NEW.TSN"));
  EXPECT_FALSE(Exists("OLD.TSN"));
}

TEST_F(SaveUnderNewNameTest, NoteFileDeletedSinceLoadingComesBackFromItsBackup) {
  std::filesystem::remove("OLD.TSN");  // its last note was deleted
  ASSERT_TRUE(SaveUnderNewName(table, state, "NEW.TSL").ok());
  EXPECT_FALSE(Exists("NEW.TSN"));
  EXPECT_EQ(Bytes("OLD.tsn"), "notes as loaded");
}

TEST_F(SaveUnderNewNameTest, ExistingNotesOfTheNewNameAreNeverReplaced) {
  // The lower-case name still counts as the notes of NEW.TSL, so the clash is found without regard
  // to case.
  WriteFileBytes("new.tsn", "another file's notes");
  FileStatus status = SaveUnderNewName(table, state, "NEW.TSL");
  EXPECT_EQ(status.errorNumber, EEXIST);
  EXPECT_EQ(Bytes("new.tsn"), "another file's notes");
  EXPECT_EQ(Bytes("OLD.TSN"), "notes as edited");
  EXPECT_EQ(Bytes("OLD.TSL"), "saved once with F7");
  EXPECT_TRUE(Exists("OLD.$$L"));
  EXPECT_TRUE(Exists("OLD.$$N"));
  EXPECT_FALSE(state.mustSave);
}

TEST_F(SaveUnderNewNameTest, FailedRenamesLeaveTheTableWithTheNotesItPointsTo) {
  struct Row {
    FileStep step;
    int nth;
  };
  // 1: the card backup; RenameNoReplace 1: the notes; 2: the note backup.
  const Row rows[] = {{FileStep::Rename, 1}, {FileStep::RenameNoReplace, 1}, {FileStep::RenameNoReplace, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(testing::StepName(row.step)) + " #" + std::to_string(row.nth));
    // Each round needs the full starting state again, because an earlier round may have moved
    // files before its failure. In the third row the notes have already reached NEW.TSN when the
    // note backup fails, so the expectations hold only if they are moved back.
    WriteFileBytes("OLD.TSN", "notes as edited");
    WriteFileBytes("OLD.$$N", "notes as loaded");
    WriteFileBytes("OLD.$$L", TestCardBytes(4, 'O'));
    std::filesystem::remove("NEW.TSN");
    FaultyFileOps ops;
    ops.FailAt(row.step, row.nth, EIO);
    FileStatus status = SaveUnderNewName(table, state, "NEW.TSL", ops);
    EXPECT_EQ(status.errorNumber, EIO);
    EXPECT_EQ(Bytes("OLD.TSN"), "notes as edited");
    EXPECT_FALSE(Exists("NEW.TSN"));
    EXPECT_EQ(Bytes("OLD.$$N"), "notes as loaded");
    EXPECT_TRUE(Exists("OLD.TSL"));
  }
}

}  // namespace
}  // namespace tessel::store
