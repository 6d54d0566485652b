// Note slots after the last one a saved card links belong to no card: the
// save trims them from the note file, keeping every linked slot (and the
// free ones between them) and the short tail, if any, in place.
#include "tessel/store/free_note_slots.h"

#include <unistd.h>

#include "common/note_slot.h"
#include "store_fixture.h"
#include "support/faulty_file_ops.h"

namespace tessel::store {
namespace {

using testing::FaultyFileOps;
using testing::FileStep;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// Slot k of a test note file: its lines all of letter 'a' + k - 1.
std::string Slots(int from, int to) {
  std::string bytes;
  for (int k = from; k <= to; ++k) {
    NoteText note;
    for (std::string& line : note) line.assign(kNoteLineWidth, char('a' + k - 1));
    bytes += EncodeNoteSlot(note);
  }
  return bytes;
}

class FreeNoteSlotsTest : public StoreTest {
 protected:
  // Loads a card file whose cards link these note numbers (9: no note).
  void LoadCards(std::initializer_list<int> noteNumbers) {
    std::vector<CardRecord> cards;
    for (int number : noteNumbers) {
      cards.push_back(TestRecord(int(cards.size()) + 1));
      cards.back().noteNumber = uint8_t(number);
    }
    WriteWholeCardFile("ADDRESS.TSL", cards);
    table.cardFileName = "ADDRESS.TSL";
    ASSERT_EQ(ReadCardFile(table, state).outcome, LoadOutcome::Loaded);
  }
};

TEST_F(FreeNoteSlotsTest, TheSaveCutsTheSlotsAfterTheLastLinkedOne) {
  const struct {
    const char* story;
    std::initializer_list<int> links;
    int slotsOnDisk;
    std::string tail;
    std::string after;
  } rows[] = {
      {"slots 4 and 5 free", {10, 9, 12}, 5, "", Slots(1, 3)},
      {"a free slot between linked ones stays", {12, 10}, 6, "", Slots(1, 3)},
      {"the short tail stays after the slots", {11}, 4, "tail", Slots(1, 2) + "tail"},
      {"no card links a note", {9, 9}, 3, "", ""},
      {"every slot linked", {10, 11, 12}, 3, "xy", Slots(1, 3) + "xy"},
      {"a card links past the end", {15}, 3, "", Slots(1, 3)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.story);
    WriteFileBytes("ADDRESS.tsn", Slots(1, row.slotsOnDisk) + row.tail);
    LoadCards(row.links);
    ASSERT_TRUE(SaveCardFile(table, state).ok());
    EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), row.after);
    EXPECT_FALSE(std::filesystem::exists("ADDRESS.tsn.$$$"));
  }
}

TEST_F(FreeNoteSlotsTest, AFailedTrimLeavesTheNoteFileWholeAndTheSaveDone) {
  WriteFileBytes("ADDRESS.tsn", Slots(1, 4));
  LoadCards({10});
  // (The first close is the note file's own, read only: its failure means nothing.)
  const std::pair<FileStep, int> faults[] = {{FileStep::Open, 1},   {FileStep::Read, 1},   {FileStep::Write, 1},
                                             {FileStep::Fsync, 1},  {FileStep::Close, 2},  {FileStep::Rename, 1},
                                             {FileStep::Unlink, 1}, {FileStep::Access, 1}, {FileStep::Open, 2}};
  for (const auto& [step, nth] : faults) {
    SCOPED_TRACE(std::string(testing::StepName(step)) + " #" + std::to_string(nth));
    WriteFileBytes("ADDRESS.tsn", Slots(1, 4));
    FaultyFileOps ops;
    ops.FailAt(step, nth, EIO);
    EXPECT_FALSE(TrimFreeNoteSlots("ADDRESS.TSL", {&table.records[1], 1}, ops).ok());
    EXPECT_TRUE(ReadFileBytes("ADDRESS.tsn") == Slots(1, 4));
    EXPECT_FALSE(std::filesystem::exists("ADDRESS.tsn.$$$"));
  }
  // Within a save: the card file is saved, the note file stays whole.
  table.records[1].SetLine(1, "Edited");
  FaultyFileOps ops;
  ops.FailAt(FileStep::Rename, 2, EIO);  // the card file's rename, then the note file's
  EXPECT_TRUE(SaveCardFile(table, state, ops).ok());
  EXPECT_EQ(ParseCardFile(ReadFileBytes("ADDRESS.TSL")).at(0).Line(1).substr(0, 6), "Edited");
  EXPECT_TRUE(ReadFileBytes("ADDRESS.tsn") == Slots(1, 4));
  ASSERT_TRUE(SaveCardFile(table, state).ok());
  EXPECT_TRUE(ReadFileBytes("ADDRESS.tsn") == Slots(1, 1)) << "the next save trims";
}

TEST_F(FreeNoteSlotsTest, AHugeNoteFileIsCutWithoutReadingItsFreeSlots) {
  LoadCards({11});
  WriteFileBytes("ADDRESS.tsn", Slots(1, 2));
  ASSERT_EQ(::truncate("ADDRESS.tsn", off_t(3) << 30), 0);  // sparse, 3 GB
  FaultyFileOps counting;
  ASSERT_TRUE(TrimFreeNoteSlots("ADDRESS.TSL", {&table.records[1], 1}, counting).ok());
  const std::size_t tail = (std::size_t(3) << 30) % kNoteSlotSize;
  EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), Slots(1, 2) + std::string(tail, '\0'));
  int reads = 0;
  for (FileStep step : counting.calls()) reads += step == FileStep::Read;
  EXPECT_LE(reads, 3) << "two slots and the tail, in a few pieces";
}

}  // namespace
}  // namespace tessel::store
