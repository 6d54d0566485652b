// tesport import killed (SIGKILL) before each of its file calls in turn.
// Every kill leaves the old card file and note file, the new ones, or the
// old cards with the new note file, whose slots after the last one a card
// links are free: the next import reclaims them, and ends exactly as it
// would have after no import or after the whole one. Every note is then
// on its own card. (tests/terminal/tesport_crash_trial_test.sh kills the
// real program at random moments.)
#include <signal.h>
#include <sys/wait.h>

#include "support/child_process.h"
#include "support/faulty_file_ops.h"
#include "tesport_fixture.h"

namespace tessel::tesport {
namespace {

using testing::FaultyFileOps;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

struct Pair {
  std::string cards, notes;
  bool operator==(const Pair&) const = default;
};

Pair OnDisk() { return {ReadFileBytes("ADDRESS.TSL"), ReadFileBytes("ADDRESS.tsn")}; }

// Two cards with notes on disk; the import adds 30 contacts, 12 with notes.
Pair PrepareFiles() {
  for (const char* leftover : {"ADDRESS.$$K", "ADDRESS.tsn.$$$", "tempfile.$$$"}) std::filesystem::remove(leftover);
  CardFileOnDisk old;
  for (int i = 1; i <= 2; ++i) {
    CardRecord card = BlankRecord();
    card.SetLine(1, "Old " + std::to_string(i));
    card.SetLine(3, "");
    card.noteNumber = uint8_t(kNoNoteNumber + i);
    old.cards.push_back(card);
    old.notes.push_back(Note({"Note of old " + std::to_string(i)}));
  }
  old.Write("ADDRESS");
  WriteFileBytes("in.vcf", GeneratedVcards(30, 12));
  WriteFileBytes("next.vcf", GeneratedVcards(1, 1));
  return OnDisk();
}

// Each card that links a note finds its own: the note's first line names
// the card's first line ("Contact 7" has "Note of contact 7").
void ExpectEveryNoteOnItsCard(const Pair& files) {
  for (const CardRecord& card : ParseCardFile(files.cards)) {
    if (!card.HasNote()) continue;
    const std::string name = Trimmed(card.Line(1));
    const std::size_t at = std::size_t(card.NoteIndex() - 1) * kNoteSlotSize;
    ASSERT_LT(at, files.notes.size()) << name << " links a slot the note file lacks";
    std::string first = Trimmed(DecodeNoteSlot(files.notes.substr(at, kNoteSlotSize))[0]);
    std::string expected = "Note of " + name;
    expected[8] = char(std::tolower(expected[8]));
    EXPECT_EQ(first, expected) << name << " shows another card's note";
  }
}

TEST(ImportKillTrial, AKillBeforeAnyFileCallLeavesAStateTheNextImportCompletes) {
  ScratchDir dir;
  const Pair before = PrepareFiles();
  FaultyFileOps counting;
  ASSERT_EQ(Tesport({"import", "in.vcf", "address"}, counting).status, 0);
  const Pair after = OnDisk();
  const int calls = int(counting.calls().size());
  ASSERT_GT(calls, 15);
  ASSERT_EQ(Tesport({"import", "next.vcf", "address"}).status, 0);
  const Pair afterThenNext = OnDisk();
  ExpectEveryNoteOnItsCard(afterThenNext);
  PrepareFiles();
  ASSERT_EQ(Tesport({"import", "next.vcf", "address"}).status, 0);
  const Pair beforeThenNext = OnDisk();

  int oldCardsNewNotes = 0;
  for (int call = 1; call <= calls; ++call) {
    SCOPED_TRACE("killed before call " + std::to_string(call) + " of " + std::to_string(calls));
    PrepareFiles();
    const int status = testing::RunInChild([call] {
      FaultyFileOps ops;
      ops.CrashAtCall(call, [] { ::raise(SIGKILL); });
      Tesport({"import", "in.vcf", "address"}, ops);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const Pair killed = OnDisk();
    const bool between = killed.cards == before.cards && killed.notes == after.notes;
    oldCardsNewNotes += between;
    EXPECT_TRUE(killed == before || killed == after || between) << "a state of neither import";
    ExpectEveryNoteOnItsCard(killed);
    // The next import: the lock left by the killed one means nothing, and
    // the slots no card links are room again.
    RunResult next = Tesport({"import", "next.vcf", "address"});
    ASSERT_EQ(next.status, 0) << next.err;
    const Pair now = OnDisk();
    EXPECT_TRUE(now == (killed == after ? afterThenNext : beforeThenNext));
    if (HasFailure()) return;
  }
  EXPECT_GT(oldCardsNewNotes, 0) << "some kill fell between the two renames";
}

}  // namespace
}  // namespace tessel::tesport
