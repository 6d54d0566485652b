// The user deletes two cards that carry notes and saves. The program is
// killed (SIGKILL) at some moment of the load, the deletions or the save,
// and the next start finds every note on the card it belongs to. The kill
// comes before each file call in turn, and at random moments (a fixed
// seeded share here; TESSEL_KILL_TRIALS=N asks for N of them).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "recordops_fixture.h"
#include "support/child_process.h"
#include "support/faulty_file_ops.h"
#include "tessel/recordops/records.h"
#include "tessel/store/card_file.h"

namespace tessel::testing {
namespace {

constexpr int kCards = 8;
constexpr int kRandomTrials = 25;

// Card n's note is a page of one letter, its own.
char LetterOf(int card) { return char('A' + card); }
bool HadNote(int card) { return card >= 2 && card <= 7; }
bool Deleted(int card) { return card == 3 || card == 5; }

class DeleteKillTrial : public ::testing::Test {
 protected:
  static bool Exists(const char* name) { return std::filesystem::exists(name); }
  ScratchDir scratch;

  // On disk: cards 1-8; cards 2-7 carry notes 1-6, in an order of slots
  // that differs from the order of the cards.
  void WriteFiles() {
    const int slotOf[kCards + 1] = {0, 0, 3, 1, 6, 2, 4, 5, 0};
    std::vector<CardRecord> cards;
    std::string notes(6, ' ');
    for (int n = 1; n <= kCards; ++n) {
      cards.push_back(MakeCard({"Card " + std::to_string(n)}, HadNote(n) ? uint8_t(slotOf[n] + 9) : kNoNoteNumber));
      if (HadNote(n)) notes[std::size_t(slotOf[n] - 1)] = LetterOf(n);
    }
    WriteFileBytes("OLD.TSL", CardBytes(cards));
    WriteFileBytes("OLD.TSN", NoteFile(notes));
    for (const char* leftover : {"OLD.$$L", "OLD.$$N", "OLD.$$D", "tempfile.$$$", "OldNote.$$$"})
      std::filesystem::remove(leftover);
  }

  static void MakeCurrent(Program& program, const std::string& line) {
    for (int n = 1; n <= program.table.recordCount; ++n)
      if (program.table.records[std::size_t(n)].Line(1).starts_with(line + " ")) program.table.currentRecord = n;
    store::LoadEditBuffer(program.table);
  }

  // Load, F9 on card 3, F9 on card 5, F7: what the child does.
  static void DeleteTwoAndSave(dosfile::FileOps& ops) {
    console::HeadlessConsole console;
    Program program(console);
    store::ReserveRecordTable(program.table);
    program.table.cardFileName = "OLD.TSL";
    store::ReadCardFile(program.table, program.store, ops);
    for (const char* card : {"Card 3", "Card 5"}) {
      MakeCurrent(program, card);
      recordops::DeleteRecord(program, ops);
    }
    store::SaveCardFile(program.table, program.store, ops);
  }

  // The next start: every card with a link finds its own note, and every
  // card that kept its record keeps its note.
  void ExpectEveryNoteOnItsCard(const std::string& moment) {
    SCOPED_TRACE(moment);
    console::HeadlessConsole console;
    Program program(console);
    store::ReserveRecordTable(program.table);
    program.table.cardFileName = "OLD.TSL";
    store::LoadResult loaded = store::ReadCardFile(program.table, program.store);
    ASSERT_EQ(loaded.outcome, store::LoadOutcome::Loaded);
    EXPECT_FALSE(Exists("OLD.$$D")) << "the load finishes or drops the removal";
    const std::string notes = Exists("OLD.TSN") ? ReadFileBytes("OLD.TSN") : "";
    std::set<int> cardsSeen;
    for (int n = 1; n <= program.table.recordCount; ++n) {
      const CardRecord& record = program.table.records[std::size_t(n)];
      const int card = std::atoi(std::string(record.Line(1)).substr(5).c_str());
      cardsSeen.insert(card);
      if (record.HasNote()) {
        const std::size_t at = std::size_t(record.NoteIndex() - 1) * kNoteSlotSize;
        ASSERT_LT(at, notes.size()) << "card " << card << " links a note the file does not hold";
        EXPECT_EQ(notes[at], LetterOf(card)) << "card " << card << " shows the note of another card";
      } else {
        EXPECT_TRUE(!HadNote(card) || Deleted(card)) << "card " << card << " lost its note";
      }
    }
    for (int card = 1; card <= kCards; ++card) {
      if (!Deleted(card)) {
        EXPECT_TRUE(cardsSeen.count(card)) << "card " << card << " is gone";
      }
    }
  }
};

TEST_F(DeleteKillTrial, AKillBeforeAnyFileCallLeavesEveryNoteOnItsCard) {
  WriteFiles();
  FaultyFileOps counting;
  DeleteTwoAndSave(counting);
  const int calls = int(counting.calls().size());
  ASSERT_GT(calls, 60) << "the load, two journaled deletions and the save";
  for (int call = 1; call <= calls + 1; ++call) {
    WriteFiles();
    const int status = RunInChild([call] {
      FaultyFileOps ops;
      ops.CrashAtCall(call, [] { ::raise(SIGKILL); });
      DeleteTwoAndSave(ops);
    });
    if (call <= calls) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "call " << call;
    }
    ExpectEveryNoteOnItsCard("killed before call " + std::to_string(call) + " of " + std::to_string(calls));
    if (HasFailure()) return;
  }
}

TEST_F(DeleteKillTrial, AKillAtARandomMomentLeavesEveryNoteOnItsCard) {
  int trials = kRandomTrials;
  if (const char* wanted = std::getenv("TESSEL_KILL_TRIALS")) trials = std::max(1, std::atoi(wanted));
  // How long the whole sequence takes here, untouched.
  WriteFiles();
  const auto start = std::chrono::steady_clock::now();
  RunInChild([] { DeleteTwoAndSave(dosfile::RealFileOps()); });
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(20261223);
  std::uniform_int_distribution<long> moment(0, std::max<long>(1, span.count()));
  for (int trial = 1; trial <= trials; ++trial) {
    WriteFiles();
    const long after = moment(random);
    RunInChild([] { DeleteTwoAndSave(dosfile::RealFileOps()); }, after);
    ExpectEveryNoteOnItsCard("trial " + std::to_string(trial) + ", killed after " + std::to_string(after) + " µs");
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace tessel::testing
