// The file layer reaches every file call of an import: a failure at any
// call is reported and leaves the card file and its notes as they were.
#include <filesystem>

#include "support/each_call_fault.h"
#include "tesport_fixture.h"

namespace tessel::tesport {
namespace {

using testing::EachCallFault;
using testing::FaultyFileOps;
using testing::FileStep;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

TEST(TesportFaultReach, AnImportReportsAFailureAtAnyCallAndKeepsBothFiles) {
  // From a file, and from a vdir folder: its check and its listing too.
  for (const std::string source : {"in.vcf", "contacts"}) {
    const CardFileOnDisk old = VariedCards();
    std::string cardsAfter, notesAfter;
    int reported = 0;
    const auto steps = testing::FailEachCallInTurn([&](FaultyFileOps& ops, const EachCallFault& fault) {
      testing::ScratchDir dir;
      WriteFileBytes("ADDRESS.TSL", old.CardBytes());
      WriteFileBytes("ADDRESS.tsn", old.NoteBytes());
      WriteFileBytes("in.vcf", GeneratedVcards(3, 2));
      std::filesystem::create_directory("contacts");
      WriteFileBytes("contacts/a.vcf", GeneratedVcards(2, 1));
      WriteFileBytes("contacts/b.vcf", GeneratedVcards(1, 0));
      const RunResult run = Tesport({"import", source, "address"}, ops);
      const std::string cards = ReadFileBytes("ADDRESS.TSL"), notes = ReadFileBytes("ADDRESS.tsn");
      if (fault.call == 0) {
        cardsAfter = cards;
        notesAfter = notes;
      }
      if (run.status != 0) {
        ++reported;
        EXPECT_EQ(cards, old.CardBytes()) << source << ", " << fault.where() << ": " << run.err;
        EXPECT_EQ(notes, old.NoteBytes()) << source << ", " << fault.where() << ": " << run.err;
        EXPECT_EQ(run.err.rfind("tesport: ", 0), 0u) << source << ", " << fault.where();
      } else {
        EXPECT_EQ(cards, cardsAfter) << source << ", " << fault.where();
        EXPECT_EQ(notes, notesAfter) << source << ", " << fault.where();
      }
      EXPECT_FALSE(std::filesystem::exists("tempfile.$$$")) << source << ", " << fault.where();
    });
    EXPECT_NE(cardsAfter, old.CardBytes()) << source;
    EXPECT_GE(reported, 10) << source;
    // The folder check, and the card file's lock, go through the file layer.
    for (FileStep step : {FileStep::Stat, FileStep::Flock}) EXPECT_TRUE(testing::Made(steps, step)) << source;
    if (source == "contacts") {
      EXPECT_TRUE(testing::Made(steps, FileStep::ListDirectory)) << "the vdir's listing";
    }
  }
}

}  // namespace
}  // namespace tessel::tesport
