#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/note_slot.h"
#include "store_fixture.h"
#include "tessel/store/card_lock.h"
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
  // The copy of the notes (opened, written, renamed into place), the
  // journal, the card backup and the note backup.
  const Row rows[] = {{FileStep::Open, 1},   {FileStep::Write, 1},  {FileStep::Rename, 1},
                      {FileStep::Rename, 2}, {FileStep::Rename, 3}, {FileStep::Rename, 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(testing::StepName(row.step)) + " #" + std::to_string(row.nth));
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
    EXPECT_FALSE(Exists("OLD.$$P"));
  }
}

TEST_F(SaveUnderNewNameTest, APutBackCutShortIsFinishedByTheNextLoadUnlessAFileChangedSince) {
  // A crash just before the card backup is renamed leaves the journal and
  // the old file and notes as they were.
  FaultyFileOps counting;
  ASSERT_TRUE(SaveUnderNewName(table, state, "NEW.TSL", counting).ok());
  const auto& calls = counting.calls();
  int renames = 0, crashAt = 0;
  for (std::size_t i = 0; i < calls.size() && crashAt == 0; ++i)
    if (calls[i] == FileStep::Rename && ++renames == 3) crashAt = int(i) + 1;
  ASSERT_GT(crashAt, 0);
  struct Row {
    const char* what;
    const char* cardsSince;  // written over OLD.TSL after the crash, if any
    const char* journal;     // written over the journal, if any
    bool finished;
  };
  const Row rows[] = {{"the next load finishes it", nullptr, nullptr, true},
                      {"the card file was written since", "written since", nullptr, false},
                      {"something else under the journal's name", nullptr, "not a journal", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteFileBytes("OLD.TSL", "saved once with F7");
    WriteFileBytes("OLD.TSN", "notes as edited");
    WriteFileBytes("OLD.$$L", TestCardBytes(4, 'O'));
    WriteFileBytes("OLD.$$N", "notes as loaded");
    std::filesystem::remove("NEW.TSN");
    table.cardFileName = "OLD.TSL";
    FaultyFileOps ops;
    ops.CrashAtCall(crashAt, nullptr);
    EXPECT_THROW(SaveUnderNewName(table, state, "NEW.TSL", ops), testing::PowerLoss);
    ASSERT_TRUE(Exists("OLD.$$P"));
    EXPECT_EQ(Bytes("OLD.TSL"), "saved once with F7");
    EXPECT_EQ(Bytes("OLD.TSN"), "notes as edited");
    if (row.cardsSince) WriteFileBytes("OLD.TSL", row.cardsSince);
    if (row.journal) WriteFileBytes("OLD.$$P", row.journal);

    ReleaseCardLock(state);
    ASSERT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded);
    if (row.finished) {
      EXPECT_EQ(Bytes("OLD.TSL"), TestCardBytes(4, 'O'));
      EXPECT_EQ(Bytes("OLD.TSN"), "notes as loaded");
    } else {
      EXPECT_EQ(Bytes("OLD.TSL"), row.cardsSince ? row.cardsSince : "saved once with F7");
      EXPECT_EQ(Bytes("OLD.TSN"), "notes as edited");
    }
    if (row.journal)
      EXPECT_EQ(Bytes("OLD.$$P"), row.journal);
    else
      EXPECT_FALSE(Exists("OLD.$$P"));
    ReleaseCardLock(state);
  }
}

// Notes as letters, cards as the note numbers they carry.
std::string Notes(const std::string& letters) {
  std::string bytes;
  for (char letter : letters)
    for (int line = 0; line < kNoteLineCount; ++line) bytes += std::string(kNoteLineWidth, letter) + "\r\n";
  return bytes;
}
std::string Cards(const std::vector<uint8_t>& noteNumbers, int first = 1) {
  std::string bytes;
  for (std::size_t n = 0; n < noteNumbers.size(); ++n) {
    CardRecord record = TestRecord(first + int(n));
    record.noteNumber = noteNumbers[n];
    bytes += record.Bytes();
  }
  return bytes;
}

// OLD.TSL loaded with notes A-E on records 1-5, then changed in one of two
// ways: a record edited (the files on disk stay as loaded), or record 1
// deleted (its note left the note file at once and the card file on disk
// followed). Or OLD.TSL loaded without a note file, and a first note
// written on record 1 (the note file is made at once; the card file on
// disk gets its link only from a save). Then the save under NEW.TSL as
// the quit menu does it, cut short by a crash at each call in turn. The
// next load of OLD.TSL must find the old file and its notes as loaded or
// as the change left them, never a mix, and NEW.TSL no cards, or no cards
// and the notes, or both.
class SaveUnderNewNameCrashTest : public StoreTest {
 protected:
  struct Story {
    const char* name;
    bool deletes;
    bool firstNote = false;
  };
  const std::string loadedCards = Cards({10, 11, 12, 13, 14, 9}), loadedNotes = Notes("ABCDE");
  const std::string deletedCards = Cards({9, 10, 11, 12, 13, 9}), deletedNotes = Notes("BCDE");
  const std::string noteless = Cards({9, 9, 9}), firstNote = Notes("A");

  // The story's changes; returns the cards NEW.TSL must get.
  std::string LoadAndChange(const Story& story) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
    if (story.firstNote) {
      WriteFileBytes("OLD.TSL", noteless);
      table.cardFileName = "OLD.TSL";
      EXPECT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded);
      table.records[1].noteNumber = 10;
      WriteFileBytes("OLD.TSN", firstNote);
      state.mustSave = true;
      return Cards({10, 9, 9});
    }
    WriteFileBytes("OLD.TSL", loadedCards);
    WriteFileBytes("OLD.TSN", loadedNotes);
    table.cardFileName = "OLD.TSL";
    EXPECT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded);
    if (!story.deletes) {
      table.records[2].SetLine(1, "edited");
      std::string saved = loadedCards;
      saved.replace(kRecordSize, kRecordSize, table.records[2].Bytes());
      return saved;
    }
    for (int n = 1; n <= 5; ++n) {
      table.records[n] = TestRecord(n + 1);
      table.records[n].noteNumber = uint8_t(n < 5 ? 9 + n : 9);
    }
    table.recordCount = 5;
    WriteFileBytes("OLD.TSL", deletedCards);
    WriteFileBytes("OLD.TSN", deletedNotes);
    return Cards({10, 11, 12, 13, 9}, 2);
  }
  void SaveAs(FileOps& ops) {
    if (!SaveUnderNewName(table, state, "NEW.TSL", ops)) return;
    table.cardFileName = "NEW.TSL";
    if (SaveCardFile(table, state, ops)) DeleteBackups(table, ops);
  }
  static std::pair<std::string, std::string> Files(const std::string& base) {
    auto bytes = [](const std::string& name) { return Exists(name) ? Bytes(name) : std::string("(none)"); };
    return {bytes(base + ".TSL"), bytes(base + ".TSN")};
  }
};

TEST_F(SaveUnderNewNameCrashTest, ACrashAtAnyCallLosesNoNoteAndMixesNoFiles) {
  const std::string none = "(none)";
  for (const Story& story : {Story{"edited", false}, Story{"deleted", true}, Story{"first note", false, true}}) {
    const std::pair<std::string, std::string> asLoaded =
        story.firstNote ? std::make_pair(noteless, none) : std::make_pair(loadedCards, loadedNotes);
    const std::pair<std::string, std::string> asChanged =
        story.deletes     ? std::make_pair(deletedCards, deletedNotes)
        : story.firstNote ? std::make_pair(noteless, firstNote)
                          : asLoaded;
    for (int crashAt = 1; crashAt <= 200; ++crashAt) {
      SCOPED_TRACE(std::string(story.name) + ", crash at call " + std::to_string(crashAt));
      const std::string savedCards = LoadAndChange(story);
      FaultyFileOps ops;
      ops.CrashAtCall(crashAt, nullptr);
      bool crashed = false;
      try {
        SaveAs(ops);
      } catch (const testing::PowerLoss&) {
        crashed = true;
      }
      if (!crashed) {
        for (const char* left : {"OLD.$$L", "OLD.$$N", "OLD.$$P", "NEW.$$L", "NEW.$$N"})
          EXPECT_FALSE(Exists(left)) << left;
      }
      ReleaseCardLock(state);  // the crashed program's lock goes with it
      RecordTable next;
      ASSERT_TRUE(ReserveRecordTable(next));
      StoreState nextState;
      next.cardFileName = "OLD.TSL";
      ASSERT_EQ(ReadCardFile(next, nextState).outcome, LoadOutcome::Loaded);
      ReleaseCardLock(nextState);
      const auto old = Files("OLD");
      EXPECT_TRUE(old == asLoaded || old == asChanged) << "the old file and its notes do not belong together";
      const auto saved = Files("NEW");
      EXPECT_TRUE(saved.first == none || saved.first == savedCards) << "NEW.TSL is not whole";
      EXPECT_TRUE(saved.second == none || saved.second == asChanged.second) << "NEW.TSN is not whole";
      if (saved.first != none) {
        EXPECT_EQ(saved.second, asChanged.second) << "the saved cards' notes";
      }
      if (!crashed) {
        EXPECT_EQ(old, asLoaded);
        EXPECT_EQ(saved, std::make_pair(savedCards, asChanged.second));
        break;
      }
    }
  }
}

}  // namespace
}  // namespace tessel::store
