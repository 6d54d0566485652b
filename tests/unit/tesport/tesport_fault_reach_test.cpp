// The file layer reaches every file call of an import: a failure at any
// call is reported and leaves the card file and its notes as they were.
#include <filesystem>

#include "support/each_call_fault.h"
#include "tesport_fixture.h"

namespace tessel::tesport {
namespace {

using testing::EachCallFault;
using testing::FaultyFileOps;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

TEST(TesportFaultReach, AnImportReportsAFailureAtAnyCallAndKeepsBothFiles) {
  const CardFileOnDisk old = VariedCards();
  std::string cardsAfter, notesAfter;
  int reported = 0;
  testing::FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
    testing::ScratchDir dir;
    WriteFileBytes("ADDRESS.TSL", old.CardBytes());
    WriteFileBytes("ADDRESS.tsn", old.NoteBytes());
    WriteFileBytes("in.vcf", GeneratedVcards(3, 2));
    const RunResult run = Tesport({"import", "in.vcf", "address"}, ops);
    const std::string cards = ReadFileBytes("ADDRESS.TSL"), notes = ReadFileBytes("ADDRESS.tsn");
    if (fault.call == 0) {
      cardsAfter = cards;
      notesAfter = notes;
    }
    if (run.status != 0) {
      ++reported;
      EXPECT_EQ(cards, old.CardBytes()) << fault.where() << ": " << run.err;
      EXPECT_EQ(notes, old.NoteBytes()) << fault.where() << ": " << run.err;
      EXPECT_EQ(run.err.rfind("tesport: ", 0), 0u) << fault.where();
    } else {
      EXPECT_EQ(cards, cardsAfter) << fault.where();
      EXPECT_EQ(notes, notesAfter) << fault.where();
    }
    EXPECT_FALSE(std::filesystem::exists("tempfile.$$$")) << fault.where();
  });
  EXPECT_NE(cardsAfter, old.CardBytes());
  EXPECT_GE(reported, 10);
}

}  // namespace
}  // namespace tessel::tesport
