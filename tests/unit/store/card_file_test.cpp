/*
 * Runs the loading, saving, backing up and copying of card files on real files and compares the
 * bytes on disk with the table. A load takes the name from the table, replaces it with the
 * normalised one, fills the records and copies the card and note files to .$$L and .$$N; a save
 * writes the records back and leaves those backups alone. The shared state carries the mustSave
 * flag, the default name and the name of an unreadable file from load to save. Faulty file
 * operations make a chosen call fail, to show what stays on disk after each failure.
 */
#include "tessel/store/card_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store_fixture.h"
#include "support/faulty_file_ops.h"

namespace tessel::store {
namespace {

using testing::FaultyFileOps;
using testing::FileStep;
using testing::WriteFileBytes;

using LoadTest = StoreTest;

// An unchanged table must save to the same bytes it was loaded from. Records count from 1, so
// index 5 holds the fifth, and the temporary file must be gone once the save succeeds.
TEST_F(LoadTest, RecordsRoundTripByteForByte) {
  LoadResult result = Load("ADDRESS.TSL", 7);
  ASSERT_EQ(result.outcome, LoadOutcome::Loaded);
  EXPECT_TRUE(result.status.ok()) << result.status.detail;
  EXPECT_EQ(table.recordCount, 7);
  EXPECT_EQ(table.currentRecord, 1);
  EXPECT_EQ(table.records[5], TestRecord(5));
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  EXPECT_EQ(Bytes("ADDRESS.TSL"), TestCardBytes(7));
  EXPECT_FALSE(Exists(kCardTempName));
}

TEST_F(LoadTest, NamesAreNormalisedToBaseNameAndTsl) {
  struct Row {
    std::string given, cardFileName;
  };
  // The third name shows the cut: its first eight characters are "c:\data\", and without the colon
  // and backslashes CDATA remains, so the x never reaches the name. "..." leaves nothing usable
  // and falls back to ADDRESS.
  const Row rows[] = {{"phone", "PHONE.TSL"}, {"ADDRESS.TSL", "ADDRESS.TSL"}, {"c:\\data\\x.tsl", "CDATA.TSL"},
                      {"...", "ADDRESS.TSL"}};
  for (const Row& row : rows) {
    table.cardFileName = row.given;
    ASSERT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded) << row.given;
    EXPECT_EQ(table.cardFileName, row.cardFileName);
    EXPECT_TRUE(Exists(row.cardFileName)) << "a missing card file is created empty";
  }
}

TEST_F(LoadTest, EmptyNameTakesTheDefaultSetting) {
  // The name fills the first eight columns, here PHONE and three blanks, and the title follows.
  // The padding must not end up in defaultBaseName or in the file name.
  WriteFileBytes("tessel.dfl", "PHONE   Phone list title");
  WriteFileBytes("PHONE.TSL", TestCardBytes(2));
  table.cardFileName.clear();
  ASSERT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(table.cardFileName, "PHONE.TSL");
  EXPECT_EQ(state.defaultBaseName, "PHONE");
  EXPECT_EQ(table.recordCount, 2);
}

TEST_F(LoadTest, EmptyFileLoadsNoRecordsAndSavesAsOneBlankRecord) {
  WriteFileBytes("ADDRESS.TSL", "");
  state.mustSave = true;
  table.cardFileName = "ADDRESS.TSL";
  ASSERT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(table.recordCount, 0);
  EXPECT_FALSE(Exists("ADDRESS.$$L")) << "an empty file makes no backup";
  EXPECT_TRUE(state.mustSave) << "an empty file leaves mustSave as it was";

  // The record view creates record 1 as a blank record.
  InitBlankRecord(table, 1);
  // The save writes as many records as recordCount says, so the blank record reaches the disk only
  // after the count is raised.
  table.recordCount = 1;
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  std::string saved = Bytes("ADDRESS.TSL");
  ASSERT_EQ(saved.size(), 256u);
  // Offset 70 is 2 × 35, the third stretch of 35 bytes in the record: 11 blanks, the 14 characters
  // of the text and 10 blanks. The last byte, 255, is the note number, where 9 means no note.
  EXPECT_EQ(saved.substr(70, 35), "           [Blank Record]          ");
  EXPECT_EQ(uint8_t(saved[255]), 9);
  EXPECT_FALSE(state.mustSave);
}

TEST_F(LoadTest, ShortTailIsDroppedAtTheNextSave) {
  // Tails of 1, 44 and 255 bytes: from the shortest to the longest that still falls short of a
  // second 256-byte record.
  for (std::size_t size : {257u, 300u, 511u}) {
    SCOPED_TRACE(size);
    std::string bytes = TestCardBytes(1) + std::string(size - 256, 'x');
    WriteFileBytes("TAIL.TSL", bytes);
    table.cardFileName = "TAIL.TSL";
    ASSERT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded);
    EXPECT_EQ(table.recordCount, 1);
    EXPECT_EQ(Bytes("TAIL.$$L"), bytes) << "the backup is a byte copy, tail included";
    ASSERT_TRUE(SaveCardFile(table, state).ok());
    EXPECT_EQ(Bytes("TAIL.TSL"), TestCardBytes(1));
  }
}

TEST_F(LoadTest, OneRecordMoreThanTheLimitLoadsTwoMoreDoNot) {
  // The limit is exceeded by one on purpose: 1202 records load with maxRecords at 1201, and index
  // 1202 must exist because index 0 is no record. At 1203 the load is refused, but fileRecords
  // still reports the number found.
  ASSERT_EQ(table.maxRecords, 1201);
  LoadResult fits = Load("BIG.TSL", 1202);
  ASSERT_EQ(fits.outcome, LoadOutcome::Loaded);
  EXPECT_EQ(table.recordCount, 1202);
  EXPECT_EQ(table.records[1202], TestRecord(1202));

  ASSERT_TRUE(ReserveRecordTable(table));
  LoadResult tooMany = Load("BIGGER.TSL", 1203);
  EXPECT_EQ(tooMany.outcome, LoadOutcome::TooMany);
  EXPECT_EQ(tooMany.fileRecords, 1203u);
  EXPECT_EQ(table.recordCount, 0);
  EXPECT_FALSE(Exists("BIGGER.$$L"));
  EXPECT_EQ(Bytes("BIGGER.TSL").size(), 1203u * 256) << "the file itself is left alone";
}

TEST_F(LoadTest, LoadingMakesByteBackupsAndClearsMustSave) {
  // 1617 bytes is one note slot: 21 lines of 75 characters plus CR LF, 21 × 77.
  WriteFileBytes("ADDRESS.TSN", std::string(1617, 'n'));
  state.mustSave = true;
  ASSERT_EQ(Load("ADDRESS.TSL", 3).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(Bytes("ADDRESS.$$L"), TestCardBytes(3));
  EXPECT_EQ(Bytes("ADDRESS.$$L").size(), 768u);
  EXPECT_EQ(Bytes("ADDRESS.$$N"), std::string(1617, 'n'));
  EXPECT_FALSE(state.mustSave);

  // " Save Current File with Changes": new content, no backups.
  table.recordCount = 2;
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  // The backups go only after the save has succeeded, so a copy of the old content exists until
  // the new one is on disk. The note file itself is not a backup and stays.
  ASSERT_TRUE(DeleteBackups(table).ok());
  EXPECT_EQ(Bytes("ADDRESS.TSL"), TestCardBytes(2));
  EXPECT_FALSE(Exists("ADDRESS.$$L"));
  EXPECT_FALSE(Exists("ADDRESS.$$N"));
  EXPECT_TRUE(Exists("ADDRESS.TSN"));
}

TEST_F(LoadTest, NoNoteFileMeansNoNoteBackup) {
  ASSERT_EQ(Load("ADDRESS.TSL", 2).outcome, LoadOutcome::Loaded);
  EXPECT_TRUE(Exists("ADDRESS.$$L"));
  EXPECT_FALSE(Exists("ADDRESS.$$N"));
}

TEST_F(LoadTest, QuickSaveAfterDeletingTwoOfTenKeepsTheBackup) {
  ASSERT_EQ(Load("ADDRESS.TSL", 10).outcome, LoadOutcome::Loaded);
  // Delete records 4 and 7 as the table operations would.
  table.records.erase(table.records.begin() + 7);
  // Index 7 was erased first; the other way round, record 7 would already have moved to index 6
  // and record 8 would be lost instead. Records 1, 2, 3, 5, 6, 8, 9 and 10 remain, so the fourth
  // on disk, at byte 768, is the old record 5.
  table.records.erase(table.records.begin() + 4);
  table.recordCount = 8;
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  EXPECT_EQ(Bytes("ADDRESS.TSL").size(), 2048u);
  EXPECT_EQ(Bytes("ADDRESS.TSL").substr(3 * 256, 256), TestRecord(5).Bytes());
  EXPECT_EQ(Bytes("ADDRESS.$$L"), TestCardBytes(10));
}

TEST_F(LoadTest, SaveAndContinueRefreshesBothBackups) {
  WriteFileBytes("ADDRESS.TSN", "old notes");
  ASSERT_EQ(Load("ADDRESS.TSL", 4).outcome, LoadOutcome::Loaded);
  WriteFileBytes("ADDRESS.TSN", "notes written since");
  table.records[2].SetLine(2, "changed");
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  // This copies the file on disk, not the table, so the save has to come first or the backup would
  // hold the old cards.
  ASSERT_TRUE(BackupCardFile(table).ok());
  ASSERT_TRUE(BackupNoteFile(table).ok());
  EXPECT_EQ(Bytes("ADDRESS.$$L"), Bytes("ADDRESS.TSL"));
  EXPECT_EQ(Bytes("ADDRESS.$$N"), "notes written since");
}

TEST_F(LoadTest, FileOnDiskInOtherCaseIsReadAndReplacedUnderItsOwnName) {
  WriteFileBytes("address.tsn", "notes");
  // The table keeps the upper-case name while the file keeps its own spelling, so each access has
  // to look the file up regardless of case. Backups take the table's spelling.
  ASSERT_EQ(Load("address.tsl", 3).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(table.cardFileName, "ADDRESS.TSL");
  EXPECT_EQ(table.recordCount, 3);
  EXPECT_EQ(Bytes("ADDRESS.$$N"), "notes");
  table.recordCount = 1;
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  EXPECT_EQ(Bytes("address.tsl"), TestCardBytes(1));
  EXPECT_FALSE(Exists("ADDRESS.TSL")) << "no second file beside the user's";
}

TEST_F(LoadTest, FileDeletedWhileLoadedIsSavedAgain) {
  ASSERT_EQ(Load("ADDRESS.TSL", 3).outcome, LoadOutcome::Loaded);
  std::filesystem::remove("ADDRESS.TSL");
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  EXPECT_EQ(Bytes("ADDRESS.TSL"), TestCardBytes(3));

  WriteFileBytes("ADDRESS.TSL", "replaced by someone else");
  // The save does not stop for content changed since the load: the table's three records win.
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  EXPECT_EQ(Bytes("ADDRESS.TSL"), TestCardBytes(3));
}

TEST_F(LoadTest, LeftoverTempFileIsReplaced) {
  // At 5000 bytes the leftover is longer than the 512 about to be written, so a temporary file
  // reused without truncation would show as a tail.
  WriteFileBytes(kCardTempName, std::string(5000, 'L'));
  ASSERT_EQ(Load("ADDRESS.TSL", 2).outcome, LoadOutcome::Loaded);
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  EXPECT_EQ(Bytes("ADDRESS.TSL"), TestCardBytes(2));
  EXPECT_FALSE(Exists(kCardTempName));
}

TEST_F(LoadTest, UnreadableFileIsReportedAndNeverSavedOver) {
  WriteFileBytes("SECRET.TSL", TestCardBytes(4));
  FaultyFileOps ops;
  ops.FailAt(FileStep::Open, 1, EACCES);
  table.cardFileName = "SECRET.TSL";
  LoadResult result = ReadCardFile(table, state, ops);
  EXPECT_EQ(result.outcome, LoadOutcome::Failed);
  EXPECT_EQ(result.status.errorNumber, EACCES);
  EXPECT_EQ(table.recordCount, 0);

  InitBlankRecord(table, 1);
  table.recordCount = 1;
  // No faulty operations are passed here, so the refusal comes from what the failed load left in
  // the state. Without it, one blank record would replace the four on disk. A later successful
  // load lifts the block.
  FileStatus save = SaveCardFile(table, state);
  EXPECT_FALSE(save.ok());
  EXPECT_EQ(Bytes("SECRET.TSL"), TestCardBytes(4));

  // Once it reads again, it saves again.
  ASSERT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded);
  EXPECT_TRUE(SaveCardFile(table, state).ok());
}

TEST_F(LoadTest, ReadErrorIsReportedWithAnEmptyTable) {
  WriteFileBytes("BAD.TSL", TestCardBytes(4));
  FaultyFileOps ops;
  // The open succeeds and the first read fails, so this checks that no partly read records are
  // counted and no backup is made of them.
  ops.FailAt(FileStep::Read, 1, EIO);
  table.cardFileName = "BAD.TSL";
  LoadResult result = ReadCardFile(table, state, ops);
  EXPECT_EQ(result.outcome, LoadOutcome::Failed);
  EXPECT_EQ(result.status.errorNumber, EIO);
  EXPECT_EQ(table.recordCount, 0);
  EXPECT_FALSE(Exists("BAD.$$L"));
}

TEST_F(LoadTest, NameThatCannotBeCreatedIsReported) {
  FaultyFileOps ops;
  // A missing file is normally created empty by the load; here that creation fails. Unlike an
  // existing file that cannot be read, it must not block later saves, so unreadableFile stays
  // empty.
  ops.FailAt(FileStep::Open, 1, EROFS);
  table.cardFileName = "NEW.TSL";
  LoadResult result = ReadCardFile(table, state, ops);
  EXPECT_EQ(result.outcome, LoadOutcome::Failed);
  EXPECT_EQ(result.status.summary, "Load: Read-only");
  EXPECT_FALSE(Exists("NEW.TSL"));
  // Nothing was there to protect: the table may be saved later.
  EXPECT_TRUE(state.unreadableFile.empty());
}

TEST_F(LoadTest, FailedBackupIsReportedButTheFileIsLoaded) {
  struct Row {
    bool fastCopy;
    FileStep step;
  };
  // The plain copy fails writing; any copy fails at its flush.
  const Row rows[] = {{false, FileStep::Write}, {true, FileStep::Fsync}, {false, FileStep::Fsync}};
  // A fast copy makes no Write calls, so a failing Write is only listed for the plain copy. The
  // outcome stays Loaded while the status carries the backup failure, so a caller has to look at
  // both.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(testing::StepName(row.step)) + (row.fastCopy ? ", fast copy" : ", plain copy"));
    WriteFileBytes("ADDRESS.TSL", TestCardBytes(3));
    FaultyFileOps ops;
    if (!row.fastCopy) ops.RefuseFastCopy();
    ops.FailAt(row.step, 1, ENOSPC);
    table.cardFileName = "ADDRESS.TSL";
    LoadResult result = ReadCardFile(table, state, ops);
    EXPECT_EQ(result.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(table.recordCount, 3);
    EXPECT_EQ(result.status.summary, "Backup: Disk full");
    EXPECT_FALSE(Exists("ADDRESS.$$L"));
    EXPECT_FALSE(Exists("ADDRESS.$$L.$$$"));
  }
}

TEST_F(LoadTest, BackupsLeftForLaterAreMadeByMakeLoadBackups) {
  WriteFileBytes("ADDRESS.TSN", std::string(1617, 'n'));
  WriteFileBytes("ADDRESS.TSL", TestCardBytes(4));
  state.mustSave = true;
  table.cardFileName = "ADDRESS.TSL";
  // With Later, the load clears mustSave at once but only reports the backups as due; the caller
  // must then call MakeLoadBackups, which needs just the file name and not the table.
  LoadResult result = ReadCardFile(table, state, RealFileOps(), LoadBackups::Later);
  ASSERT_EQ(result.outcome, LoadOutcome::Loaded);
  EXPECT_TRUE(result.backupsDue);
  EXPECT_FALSE(state.mustSave);
  EXPECT_FALSE(Exists("ADDRESS.$$L"));
  EXPECT_FALSE(Exists("ADDRESS.$$N"));
  ASSERT_TRUE(MakeLoadBackups(table.cardFileName).ok());
  EXPECT_EQ(Bytes("ADDRESS.$$L"), TestCardBytes(4));
  EXPECT_EQ(Bytes("ADDRESS.$$N"), std::string(1617, 'n'));

  // An empty file has nothing to back up.
  WriteFileBytes("EMPTY.TSL", "");
  table.cardFileName = "EMPTY.TSL";
  EXPECT_FALSE(ReadCardFile(table, state, RealFileOps(), LoadBackups::Later).backupsDue);

  // A failure is reported as a load reports it.
  WriteFileBytes("ADDRESS.TSL", TestCardBytes(2));
  FaultyFileOps ops;
  ops.FailAt(FileStep::Fsync, 1, ENOSPC);
  EXPECT_EQ(MakeLoadBackups("ADDRESS.TSL", ops).summary, "Backup: Disk full");
  EXPECT_EQ(Bytes("ADDRESS.$$L"), TestCardBytes(4)) << "the older backup stays as it was";
}

using BackupTest = StoreTest;

TEST_F(BackupTest, CopyFileBytesGivesExactlyTheSourceBytes) {
  struct Row {
    std::size_t sourceSize, oldTargetSize;
  };
  // Sizes lie on and around the 4096-byte piece: none, one byte, exactly one piece, one byte more,
  // and several with a remainder. Longer old targets would show a tail left behind.
  const Row rows[] = {{0, 100}, {1, 0}, {4096, 9000}, {4097, 0}, {3 * 4096 + 17, 20000}, {100000, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sourceSize);
    std::string source(row.sourceSize, '\0');
    // i * 13 alone repeats in every 4096-byte piece, so i / 4096 shifts each piece by one: byte 0
    // is 0 and byte 4096 is 1. Swapped or repeated pieces then differ from the source.
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = char(i * 13 + i / 4096);
    WriteFileBytes("SRC.BIN", source);
    WriteFileBytes("DST.BIN", std::string(row.oldTargetSize, 'o'));
    ASSERT_TRUE(CopyFileBytes("SRC.BIN", "DST.BIN").ok());
    EXPECT_EQ(Bytes("DST.BIN"), source);
  }
}

// Where the file system copies nothing itself.
TEST_F(BackupTest, CopyFileBytesReadsInPiecesOf4096) {
  WriteFileBytes("SRC.BIN", std::string(3 * 4096 + 1, 's'));
  FaultyFileOps ops;
  ops.RefuseFastCopy();
  ASSERT_TRUE(CopyFileBytes("SRC.BIN", "DST.BIN", ops).ok());
  int reads = 0;
  for (FileStep step : ops.calls()) reads += step == FileStep::Read;
  EXPECT_EQ(reads, 4) << "four pieces: the copy stops at the length the file has";
}

// The file system copies where it can, so the bytes never pass through the
// program; where it stops (refused, or failing after part of the file),
// the plain copy goes on from there and the backup is still exact.
TEST_F(BackupTest, CopyFileBytesLetsTheFileSystemCopyAndFallsBack) {
  std::string source(3 * 4096 + 123, '\0');
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = char(i * 7 + i / 4096);
  struct Row {
    const char* what;
    bool fastCopy;
    FileStep failing;  // Open: nothing fails
    int nth;
    std::size_t pieceLimit;
    bool bytesPassThrough;
  };
  const Row rows[] = {
      {"fast copy", true, FileStep::Open, 0, 0, false},
      {"fast copy in small pieces", true, FileStep::Open, 0, 5000, false},
      {"no fast copy offered", false, FileStep::Open, 0, 0, true},
      {"in-kernel copy refused", true, FileStep::CopyRange, 1, 0, true},
      {"in-kernel copy fails after part of the file", true, FileStep::CopyRange, 2, 5000, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteFileBytes("SRC.BIN", source);
    WriteFileBytes("DST.BIN", std::string(20000, 'o'));
    FaultyFileOps ops;
    if (!row.fastCopy) ops.RefuseFastCopy();
    // An nth of 0 means no failure, and a pieceLimit of 0 means no limit. In the last row the
    // 12411 bytes go in pieces of 5000: the first is copied in the kernel, the second call fails,
    // and plain writes must continue at byte 5000.
    if (row.nth > 0) ops.FailAt(row.failing, row.nth, EXDEV);
    ops.LimitWrites(row.pieceLimit);
    ASSERT_TRUE(CopyFileBytes("SRC.BIN", "DST.BIN", ops).ok());
    EXPECT_EQ(Bytes("DST.BIN"), source);
    EXPECT_FALSE(Exists("DST.BIN.$$$"));
    int writes = 0, flushes = 0;
    for (FileStep step : ops.calls()) {
      writes += step == FileStep::Write;
      flushes += step == FileStep::Fsync;
    }
    EXPECT_EQ(writes > 0, row.bytesPassThrough);
    EXPECT_GE(flushes, 1) << "the copy is flushed before it replaces the backup";
  }
}

// A sparse file (a note file grown to gigabytes with a few notes in it)
// is copied as its data: the copy has the same bytes, its holes stay
// holes, so neither the disk nor the time it takes grows with its size.
TEST_F(BackupTest, CopyFileBytesKeepsTheHolesOfASparseFile) {
  // The cast comes before the shift because 3 << 30 is 3221225472, too large for a 32-bit int. The
  // tail ends exactly at this size and so sets the file's length.
  const off_t size = off_t(3) << 30;
  const std::string head(5000, 'h'), middle(3000, 'm'), tail = "the end";
  {
    const int fd = ::open("SRC.BIN", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    ASSERT_EQ(::pwrite(fd, middle.data(), middle.size(), size / 2), ssize_t(middle.size()));
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), size - off_t(tail.size())), ssize_t(tail.size()));
    ::close(fd);
  }
  for (bool fastCopy : {true, false}) {
    SCOPED_TRACE(fastCopy ? "in-kernel copy" : "plain copy");
    FaultyFileOps ops;
    if (!fastCopy) ops.RefuseFastCopy();
    ASSERT_TRUE(CopyFileBytes("SRC.BIN", "DST.BIN", ops).ok());
    struct stat info {};
    ASSERT_EQ(::stat("DST.BIN", &info), 0);
    EXPECT_EQ(info.st_size, size);
    // st_blocks counts units of 512 bytes. About 8 KB of data has to stay under 16 MiB, while a
    // copy with its holes filled in would take 3 GiB.
    EXPECT_LT(info.st_blocks * 512, 16 << 20) << "the holes stay holes";
    const int fd = ::open("DST.BIN", O_RDONLY);
    std::string got(middle.size() + 2, '\0');
    // Reads one byte more on either side of the middle block; both must be zero, so data shifted
    // by even one byte is noticed.
    ASSERT_EQ(::pread(fd, got.data(), got.size(), size / 2 - 1), ssize_t(got.size()));
    EXPECT_EQ(got, std::string(1, '\0') + middle + std::string(1, '\0'));
    got.assign(head.size(), '\0');
    ASSERT_EQ(::pread(fd, got.data(), got.size(), 0), ssize_t(got.size()));
    EXPECT_EQ(got, head);
    got.assign(tail.size(), '\0');
    ASSERT_EQ(::pread(fd, got.data(), got.size(), size - off_t(tail.size())), ssize_t(tail.size()));
    EXPECT_EQ(got, tail);
    ::close(fd);
    int reads = 0;
    for (FileStep step : ops.calls()) reads += step == FileStep::Read;
    // Reading the holes too would take 786432 pieces of 4096 bytes.
    EXPECT_LT(reads, 10) << "only the data is read";
  }
}

TEST_F(BackupTest, MissingSourceCopiesNothing) {
  WriteFileBytes("DST.BIN", "old");
  // A missing source counts as success and the old target stays, so ok() alone does not prove that
  // a new copy was made.
  EXPECT_TRUE(CopyFileBytes("NONE.BIN", "DST.BIN").ok());
  EXPECT_EQ(Bytes("DST.BIN"), "old");
}

TEST_F(BackupTest, FailedCopyNeverLeavesAHalfBackup) {
  struct Row {
    bool fastCopy;
    FileStep step;
    int nth;
  };
  // 10000 bytes make three pieces, so a failure at the second read or write comes when part of the
  // copy exists. The bytes go to DST.BIN.$$$ and replace the target only by the final rename,
  // which is why the previous backup survives each row.
  const Row rows[] = {{false, FileStep::Read, 2}, {false, FileStep::Write, 2}, {false, FileStep::Fsync, 1},
                      {false, FileStep::Rename, 1}, {true, FileStep::Fsync, 1},   {true, FileStep::Rename, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(testing::StepName(row.step)) + (row.fastCopy ? ", fast copy" : ", plain copy"));
    WriteFileBytes("SRC.BIN", std::string(10000, 'n'));
    WriteFileBytes("DST.BIN", "previous backup");
    FaultyFileOps ops;
    if (!row.fastCopy) ops.RefuseFastCopy();
    ops.FailAt(row.step, row.nth, EIO);
    FileStatus status = CopyFileBytes("SRC.BIN", "DST.BIN", ops);
    EXPECT_EQ(status.errorNumber, EIO);
    EXPECT_EQ(Bytes("DST.BIN"), "previous backup");
    EXPECT_FALSE(Exists("DST.BIN.$$$"));
  }
}

TEST_F(BackupTest, DeleteBackupsReportsAFailureAndStillTriesTheOther) {
  table.cardFileName = "ADDRESS.TSL";
  WriteFileBytes("ADDRESS.$$L", "l");
  WriteFileBytes("ADDRESS.$$N", "n");
  FaultyFileOps ops;
  // The first unlink is the card backup's. Its error must be returned even though the note backup
  // is then deleted without trouble.
  ops.FailAt(FileStep::Unlink, 1, EACCES);
  FileStatus status = DeleteBackups(table, ops);
  EXPECT_EQ(status.errorNumber, EACCES);
  EXPECT_EQ(status.summary, "Delete: No access");
  EXPECT_TRUE(Exists("ADDRESS.$$L"));
  EXPECT_FALSE(Exists("ADDRESS.$$N"));
  EXPECT_TRUE(DeleteBackups(table).ok());
  EXPECT_FALSE(Exists("ADDRESS.$$L"));
  EXPECT_TRUE(DeleteBackups(table).ok()) << "nothing left to delete is no failure";
}

TEST_F(BackupTest, BackupsFindCompanionsInAnyCase) {
  table.cardFileName = "ADDRESS.TSL";
  WriteFileBytes("address.tsl", "cards");
  WriteFileBytes("address.tsn", "notes");
  ASSERT_TRUE(BackupCardFile(table).ok());
  ASSERT_TRUE(BackupNoteFile(table).ok());
  EXPECT_EQ(Bytes("ADDRESS.$$L"), "cards");
  EXPECT_EQ(Bytes("ADDRESS.$$N"), "notes");
  // The backup itself may also have another case on disk; deleting only the exact upper-case name
  // would leave it behind and still report success, since a missing backup is no failure.
  std::filesystem::rename("ADDRESS.$$L", "address.$$l");
  ASSERT_TRUE(DeleteBackups(table).ok());
  EXPECT_FALSE(Exists("address.$$l"));
  EXPECT_FALSE(Exists("ADDRESS.$$N"));
}

}  // namespace
}  // namespace tessel::store
