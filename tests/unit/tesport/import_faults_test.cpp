// An import that fails at any step of writing, or stops dead there as in a
// power loss, leaves the old card file and note file whole.
#include "support/faulty_file_ops.h"
#include "tesport_fixture.h"

namespace tessel::tesport {
namespace {

using testing::FaultyFileOps;
using testing::FileStep;
using testing::PowerLoss;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

struct Before {
  std::string cards, notes;
};

Before PrepareFiles() {
  CardFileOnDisk old = VariedCards();
  WriteFileBytes("ADDRESS.TSL", old.CardBytes());
  WriteFileBytes("ADDRESS.tsn", old.NoteBytes());
  WriteFileBytes("in.vcf", GeneratedVcards(3, 2));
  return {old.CardBytes(), old.NoteBytes()};
}

// What a fault-free import writes.
Before Expected() {
  ScratchDir dir;
  PrepareFiles();
  EXPECT_EQ(Tesport({"import", "in.vcf", "address"}).status, 0);
  return {ReadFileBytes("ADDRESS.TSL"), ReadFileBytes("ADDRESS.tsn")};
}

const FileStep kSteps[] = {FileStep::Open,  FileStep::Read,   FileStep::Write,  FileStep::Fsync, FileStep::Fchmod,
                           FileStep::Close, FileStep::Rename, FileStep::Unlink, FileStep::Access};

TEST(ImportFaults, AFailedStepLeavesBothFilesAsTheyWereAndNoTempFile) {
  const Before after = Expected();
  int failures = 0;
  for (FileStep step : kSteps) {
    for (int nth = 1; nth <= 6; ++nth) {
      for (int error : {EIO, ENOSPC}) {
        ScratchDir dir;
        const Before before = PrepareFiles();
        FaultyFileOps ops;
        ops.FailAt(step, nth, error);
        RunResult run = Tesport({"import", "in.vcf", "address"}, ops);
        std::string where = std::string(testing::StepName(step)) + " #" + std::to_string(nth);
        std::string cards = ReadFileBytes("ADDRESS.TSL"), notes = ReadFileBytes("ADDRESS.tsn");
        if (run.status == 0) {
          // The fault hit a step whose failure changes nothing (the flush
          // of the folder), or a call the import never made.
          EXPECT_EQ(cards, after.cards) << where;
          EXPECT_EQ(notes, after.notes) << where;
          continue;
        }
        ++failures;
        EXPECT_EQ(run.status, 1) << where;
        EXPECT_EQ(cards, before.cards) << where << ": " << run.err;
        EXPECT_EQ(notes, before.notes) << where << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists("tempfile.$$$")) << where;
        EXPECT_FALSE(std::filesystem::exists("ADDRESS.tsn.$$$")) << where;
        EXPECT_NE(run.err.find("tesport: "), std::string::npos) << where;
      }
    }
  }
  EXPECT_GT(failures, 20) << "the faults reached the writes";
}

TEST(ImportFaults, ThePutBackRestoresTheNoteFileWhenTheCardFileCannotBeReplaced) {
  ScratchDir dir;
  const Before before = PrepareFiles();
  FaultyFileOps ops;
  ops.FailAt(FileStep::Rename, 2, EIO);  // the note file's rename succeeds, the card file's fails
  RunResult run = Tesport({"import", "in.vcf", "address"}, ops);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tesport: import failed: ADDRESS.TSL: rename: Input/output error; the card and note files are "
                     "as they were.\n");
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), before.cards);
  EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), before.notes);
}

// A full disk names the temp file whole, for the note file's write and
// for the card file's.
TEST(ImportFaults, AFullDiskIsReportedWithTheTempFilesWholeName) {
  const struct {
    int write;
    const char* temp;
  } rows[] = {{1, "ADDRESS.tsn.$$$"}, {2, "tempfile.$$$"}};
  for (const auto& row : rows) {
    ScratchDir dir;
    const Before before = PrepareFiles();
    FaultyFileOps ops;
    ops.FailAt(FileStep::Write, row.write, ENOSPC);
    RunResult run = Tesport({"import", "in.vcf", "address"}, ops);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("tesport: import failed: ") + row.temp +
                           ": write: No space left on device; the card and note files are as they were.\n");
    EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), before.cards);
    EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), before.notes);
  }
}

TEST(ImportFaults, APowerLossAtAnyCallLeavesWholeFiles) {
  const Before after = Expected();
  FaultyFileOps counter;
  {
    ScratchDir dir;
    PrepareFiles();
    ASSERT_EQ(Tesport({"import", "in.vcf", "address"}, counter).status, 0);
  }
  const int calls = int(counter.calls().size());
  ASSERT_GT(calls, 10);
  for (int at = 1; at <= calls; ++at) {
    ScratchDir dir;
    const Before before = PrepareFiles();
    FaultyFileOps ops;
    std::string cards, notes;
    ops.CrashAtCall(at, [&] {
      cards = ReadFileBytes("ADDRESS.TSL");
      notes = ReadFileBytes("ADDRESS.tsn");
    });
    EXPECT_THROW(Tesport({"import", "in.vcf", "address"}, ops), PowerLoss) << "call " << at;
    EXPECT_TRUE(cards == before.cards || cards == after.cards) << "call " << at;
    EXPECT_TRUE(notes == before.notes || notes == after.notes) << "call " << at;
    // The note file goes first: new cards never point at notes not yet written.
    if (cards == after.cards) {
      EXPECT_EQ(notes, after.notes) << "call " << at;
    }
  }
}

// Both temp files are written before either is renamed, each with its
// writeback started; that start is a hint, so its failure changes nothing,
// and the note file is still renamed (and flushed) before the card file.
TEST(ImportFaults, BothTempFilesAreWrittenBeforeTheRenamesAndAFailedWritebackHintIsNoFailure) {
  const Before after = Expected();
  for (int nth : {1, 2}) {
    ScratchDir dir;
    PrepareFiles();
    FaultyFileOps ops;
    ops.FailAt(FileStep::StartWriteback, nth, EIO);
    RunResult run = Tesport({"import", "in.vcf", "address"}, ops);
    EXPECT_EQ(run.status, 0) << "hint #" << nth << ": " << run.err;
    EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), after.cards) << "hint #" << nth;
    EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), after.notes) << "hint #" << nth;
  }
  ScratchDir dir;
  PrepareFiles();
  FaultyFileOps ops;
  ASSERT_EQ(Tesport({"import", "in.vcf", "address"}, ops).status, 0);
  std::vector<FileStep> order;
  for (FileStep step : ops.calls())
    if (step == FileStep::Write || step == FileStep::StartWriteback || step == FileStep::Rename) order.push_back(step);
  const std::vector<FileStep> expected = {FileStep::Write, FileStep::StartWriteback, FileStep::Write,
                                          FileStep::StartWriteback, FileStep::Rename, FileStep::Rename};
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace tessel::tesport
