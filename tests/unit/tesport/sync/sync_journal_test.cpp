// The card file and note file change together: a step cut at any file call
// is finished by the next run (both files as after the step, or both as
// before it when it was cut before the journal), and a journal that a later
// change of either file has made out of date is dropped, the files left as
// they are. A failed write puts both back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "support/faulty_file_ops.h"
#include "support/test_support.h"
#include "tesport/command_line.h"
#include "tesport/sync_state.h"

namespace tessel::tesport {
namespace {

using tessel::testing::ReadFileBytes;
using tessel::testing::WriteFileBytes;

// A missing file gives nullopt, which is not the same as an empty one. The step's contents are
// optional too, so one comparison checks both that the file exists and what it holds.
std::optional<std::string> Bytes(const char* name) {
  if (!std::filesystem::exists(name)) return std::nullopt;
  return ReadFileBytes(name);
}

// Both files go from one record to two: 256 to 512 bytes of cards, 1617 to 3234 bytes of notes.
// Each of the four contents has its own letter and length, so a half-written file or a mix of old
// and new matches none of them.
TwoFileStep Step() {
  TwoFileStep step;
  step.cardFile = "ADDRESS.TSL";
  step.noteFile = "ADDRESS.TSN";
  step.cardBefore = std::string(256, 'a');
  step.cardAfter = std::string(512, 'b');
  step.notesBefore = std::string(1617, 'n');
  step.notesAfter = std::string(3234, 'm');
  return step;
}

// Clears what the cut before it left, above all its journal, which would otherwise be taken for
// this round's. It writes past the faulty file ops, so these writes do not count as calls of the
// step.
void Reset(const TwoFileStep& step) {
  std::filesystem::remove_all("STATE");
  std::filesystem::create_directory("STATE");
  WriteFileBytes("ADDRESS.TSL", *step.cardBefore);
  WriteFileBytes("ADDRESS.TSN", *step.notesBefore);
}

TEST(SyncJournalTest, AStepCutAtAnyCallIsFinishedOrUndoneWhole) {
  tessel::testing::ScratchDir dir;
  const TwoFileStep step = Step();
  int pending = 0;
  // The cut moves one file call later each round until a run gets through uncut and the loop
  // breaks. 60 is just a bound that keeps a step that never ends from looping on.
  for (int at = 1; at < 60; ++at) {
    SCOPED_TRACE("cut at call " + std::to_string(at));
    Reset(step);
    tessel::testing::FaultyFileOps ops;
    ops.CrashAtCall(at, {});
    bool cut = false;
    try {
      ASSERT_TRUE(RunTwoFileStep("STATE", step, ops));
    } catch (const tessel::testing::PowerLoss&) {
      cut = true;
    }
    // This must be asked before the finishing call, which removes the journal.
    const bool journal = TwoFileStepPending("STATE");
    pending += journal;
    bool finished = false;
    ASSERT_TRUE(FinishTwoFileStep("STATE", "ADDRESS.TSL", "ADDRESS.TSN", finished, dosfile::RealFileOps()));
    // With no journal the call still succeeds, but reports that it finished nothing.
    EXPECT_EQ(finished, journal);
    EXPECT_FALSE(TwoFileStepPending("STATE"));
    // The card file decides which state the note file must match. A cut between the two renames
    // leaves new notes beside old cards; after finishing, both must be new.
    const bool after = Bytes("ADDRESS.TSL") == step.cardAfter;
    EXPECT_EQ(Bytes("ADDRESS.TSL"), after ? step.cardAfter : step.cardBefore);
    EXPECT_EQ(Bytes("ADDRESS.TSN"), after ? step.notesAfter : step.notesBefore) << "the two files agree";
    EXPECT_TRUE(after || !journal) << "a journal once written is finished";
    if (!cut) break;
  }
  // At least three cut points must leave a journal, or the loop would have tested little but the
  // undisturbed cases.
  EXPECT_GT(pending, 2) << "some cuts fall between the journal and the last rename";
}

TEST(SyncJournalTest, AJournalMadeOutOfDateByALaterSaveIsDropped) {
  tessel::testing::ScratchDir dir;
  const TwoFileStep step = Step();
  for (int at = 1; at < 60; ++at) {
    Reset(step);
    tessel::testing::FaultyFileOps ops;
    ops.CrashAtCall(at, {});
    try {
      RunTwoFileStep("STATE", step, ops);
    } catch (const tessel::testing::PowerLoss&) {
    }
    // The first cut that leaves a journal is enough; earlier ones are passed over.
    if (!TwoFileStepPending("STATE")) continue;
    // tessel saved the card file in between.
    WriteFileBytes("ADDRESS.TSL", std::string(768, 'c'));
    // Depending on the cut, the note file may be old or new here, so its present bytes are kept
    // for the comparison instead of either of the step's contents.
    std::optional<std::string> notes = Bytes("ADDRESS.TSN");
    // Starts as true so that the false expected below must have been set by the call.
    bool finished = true;
    ASSERT_TRUE(FinishTwoFileStep("STATE", "ADDRESS.TSL", "ADDRESS.TSN", finished, dosfile::RealFileOps()));
    EXPECT_FALSE(finished);
    EXPECT_FALSE(TwoFileStepPending("STATE"));
    EXPECT_EQ(Bytes("ADDRESS.TSL"), std::string(768, 'c'));
    EXPECT_EQ(Bytes("ADDRESS.TSN"), notes);
    return;
  }
  FAIL() << "no cut left a journal";
}

TEST(SyncJournalTest, AnImportFinishesTheStepBeforeItReads) {
  tessel::testing::ScratchDir dir;
  const TwoFileStep step = Step();
  WriteFileBytes("new.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann Smith\r\nEND:VCARD\r\n");
  for (int at = 1; at < 60; ++at) {
    Reset(step);
    std::filesystem::remove_all("ADDRESS.$$S");
    // The import works on "address" and looks for its journal in ADDRESS.$$S, so the state folder
    // that Reset made is given that name.
    std::filesystem::rename("STATE", "ADDRESS.$$S");
    tessel::testing::FaultyFileOps ops;
    ops.CrashAtCall(at, {});
    try {
      RunTwoFileStep("ADDRESS.$$S", step, ops);
    } catch (const tessel::testing::PowerLoss&) {
    }
    // Cut between the note file and the card file.
    if (!TwoFileStepPending("ADDRESS.$$S") || Bytes("ADDRESS.TSN") != step.notesAfter ||
        Bytes("ADDRESS.TSL") != step.cardBefore)
      continue;
    console::StringIn in;
    console::StringOut out, err;
    ASSERT_EQ(RunTesport({"import", "new.vcf", "address"}, in, out, err, dosfile::RealFileOps()), 0) << err.str();
    EXPECT_FALSE(TwoFileStepPending("ADDRESS.$$S"));
    const std::string cards = *Bytes("ADDRESS.TSL");
    // Two cards from the finished step and the imported one make 3 * 256 = 768 bytes. Had the
    // import read the old single card, the file would hold 512.
    ASSERT_EQ(cards.size(), 768u);
    EXPECT_EQ(cards.substr(0, 512), *step.cardAfter) << "the step finished first, the card added after it";
    EXPECT_EQ(cards.substr(512, 9), "Ann Smith");
    return;
  }
  FAIL() << "no cut fell between the two files";
}

TEST(SyncJournalTest, AFailedWritePutsBothFilesBack) {
  tessel::testing::ScratchDir dir;
  const TwoFileStep step = Step();
  Reset(step);
  tessel::testing::FaultyFileOps ops;
  // The note file is already replaced when the third rename fails, so putting things back means
  // undoing a finished rename, not merely stopping. The process lives on here, so the step itself
  // has to do it, without a later run.
  ops.FailAt(tessel::testing::FileStep::Rename, 3, ENOSPC);  // journal, note file, then the card file
  dosfile::FileStatus status = RunTwoFileStep("STATE", step, ops);
  EXPECT_FALSE(status);
  EXPECT_EQ(Bytes("ADDRESS.TSL"), step.cardBefore);
  EXPECT_EQ(Bytes("ADDRESS.TSN"), step.notesBefore);
  EXPECT_FALSE(TwoFileStepPending("STATE"));
}

}  // namespace
}  // namespace tessel::tesport
