// The export reads the card file a piece at a time and the notes through a
// window of slots: what it writes must be what the whole files say, in any
// slot order, with files cut short or changing under it, and a read that
// fails partway must leave no file behind.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <span>
#include <utility>

#include "tesport/exporter.h"
#include "tesport/vcard_writer.h"
#include "tesport_fixture.h"

namespace tessel::tesport {
namespace {

using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// Card i of `count`, linking `slot` (0 for no note).
CardRecord NumberedCard(int i, int slot) {
  CardRecord card = BlankRecord();
  card.SetLine(1, i % 50 == 7 ? "Same Name" : "Card " + std::to_string(i));
  card.SetLine(4, "+1 360 555 " + std::to_string(1000 + i));
  card.noteNumber = uint8_t(slot == 0 ? kNoNoteNumber : slot + kNoNoteNumber);
  return card;
}

// The vCards of the cards as the whole files give them, each note decoded
// from its slot of `notes` (blank past its end).
std::string ExpectedVcards(const std::vector<CardRecord>& cards, const std::string& notes) {
  std::vector<std::string> uids = CardUids(cards);
  std::string out;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    NoteText note;
    if (cards[i].HasNote()) {
      std::size_t at = std::size_t(cards[i].NoteIndex() - 1) * kNoteSlotSize;
      note = DecodeNoteSlot(at < notes.size() ? std::string_view(notes).substr(at, kNoteSlotSize) : "");
    }
    out += CardToVcard(cards[i], cards[i].HasNote() ? &note : nullptr, uids[i]);
  }
  return out;
}

// Slots in falling, repeated, jumping order, past the end of the note
// file and in its last slot, which is cut short; more cards than one piece
// of the card file holds, and a tail that is no whole card.
TEST(ExportStream, EveryNoteComesFromItsSlotInAnyOrder) {
  ScratchDir dir;
  constexpr int kSlots = 70;
  std::string notes;
  for (int k = 1; k <= kSlots; ++k)
    notes += EncodeNoteSlot(Note({"Note of slot " + std::to_string(k), "", "line 3; with, commas \\"}));
  notes.resize(notes.size() - kNoteSlotSize / 2);
  std::vector<CardRecord> cards;
  for (int i = 0; i < 600; ++i) {
    int slot = i < kSlots ? kSlots - i                     // falling
               : i < 100 ? 5                               // the same slot again and again
               : i % 9 == 0 ? 200                          // past the end of the note file
               : i % 4 == 0 ? 0                            // no note
               : 1 + (i * 37) % kSlots;                    // jumping
    cards.push_back(NumberedCard(i, slot));
  }
  WriteFileBytes("BOOK.TSL", CardFileBytes(cards) + std::string(100, 'x'));
  WriteFileBytes("BOOK.tsn", notes);
  const std::string expected = ExpectedVcards(cards, notes);

  RunResult toFile = Tesport({"export", "book", "out.vcf"});
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.err, "600 cards exported to out.vcf\n");
  EXPECT_EQ(ReadFileBytes("out.vcf"), expected);
  RunResult toOut = Tesport({"export", "book"});
  ASSERT_EQ(toOut.status, 0) << toOut.err;
  EXPECT_EQ(toOut.out, expected);

  // The whole-file reading the sync uses gives the same cards and notes.
  CardsWithNotes whole = ReadCardsWithNotes("book", dosfile::RealFileOps());
  ASSERT_EQ(whole.cards.size(), cards.size());
  std::string again;
  std::vector<std::string> uids = CardUids(whole.cards);
  for (std::size_t i = 0; i < whole.cards.size(); ++i)
    again += CardToVcard(whole.cards[i], whole.notes[i] ? &*whole.notes[i] : nullptr, uids[i]);
  EXPECT_EQ(again, expected);
}

// Reads of the card file, with a step run once after the first of them.
class ChangingCardFile : public dosfile::FileOps {
 public:
  std::function<void()> afterFirstRead;
  int failReadsFrom = 0;   // the read (of any file, 1 = the first) from which reads fail with EIO
  int failPreadsFrom = 0;  // the same for the note file's reads
  ssize_t Read(int fd, void* data, std::size_t size) override {
    if (failReadsFrom > 0 && ++reads_ >= failReadsFrom) return errno = EIO, -1;
    ssize_t got = FileOps::Read(fd, data, size);
    if (afterFirstRead) std::exchange(afterFirstRead, nullptr)();
    return got;
  }
  ssize_t Pread(int fd, void* data, std::size_t size, off_t offset) override {
    if (failPreadsFrom > 0 && ++preads_ >= failPreadsFrom) return errno = EIO, -1;
    return FileOps::Pread(fd, data, size, offset);
  }

 private:
  int reads_ = 0, preads_ = 0;
};

TEST(ExportStream, ACardFileThatChangesSizeIsReadToWhereItEnds) {
  const struct {
    const char* what;
    int cardsAfter;  // the card file's cards once the first piece is read
    int tail;        // bytes of a card cut short after them
  } cases[] = {{"grows", 330, 0}, {"shrinks", 280, 40}, {"grows by part of a card", 300, 100}};
  for (const auto& c : cases) {
    ScratchDir dir;
    std::vector<CardRecord> cards;
    for (int i = 0; i < std::max(300, c.cardsAfter); ++i) cards.push_back(NumberedCard(i, 0));
    WriteFileBytes("BOOK.TSL", CardFileBytes(std::span(cards).first(300)));
    ChangingCardFile ops;
    ops.afterFirstRead = [&] {
      WriteFileBytes("BOOK.TSL", CardFileBytes(std::span(cards).first(std::size_t(c.cardsAfter))) + std::string(std::size_t(c.tail), 'x'));
    };
    RunResult run = Tesport({"export", "book", "out.vcf"}, ops);
    ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
    EXPECT_EQ(run.err, std::to_string(c.cardsAfter) + " cards exported to out.vcf\n") << c.what;
    cards.resize(std::size_t(c.cardsAfter));
    EXPECT_EQ(ReadFileBytes("out.vcf"), ExpectedVcards(cards, "")) << c.what;
  }
}

TEST(ExportStream, AReadThatFailsPartwayIsToldAndLeavesNoFile) {
  const struct {
    const char* what;
    int failReadsFrom, failPreadsFrom;
    const char* file;
  } cases[] = {{"card file", 2, 0, "BOOK.TSL"}, {"note file", 0, 3, "BOOK.tsn"}};
  for (const auto& c : cases) {
    for (const char* dest : {"new.vcf", "old.vcf", "new.csv"}) {
      ScratchDir dir;
      std::vector<CardRecord> cards;
      std::string notes;
      for (int i = 0; i < 1000; ++i) cards.push_back(NumberedCard(i, 1 + i % 200));
      for (int k = 1; k <= 200; ++k) notes += EncodeNoteSlot(Note({"Note " + std::to_string(k)}));
      WriteFileBytes("BOOK.TSL", CardFileBytes(cards));
      WriteFileBytes("BOOK.tsn", notes);
      WriteFileBytes("old.vcf", "the old export");
      ChangingCardFile ops;
      ops.failReadsFrom = c.failReadsFrom;
      ops.failPreadsFrom = c.failPreadsFrom;
      RunResult run = Tesport({"export", "book", dest}, ops);
      EXPECT_EQ(run.status, 1) << c.what << " " << dest;
      EXPECT_EQ(run.err, "tesport: " + std::string(c.file) + ": read: Input/output error\n")
          << c.what << " " << dest;
      EXPECT_EQ(ReadFileBytes("old.vcf"), "the old export") << c.what;
      std::vector<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, (std::vector<std::string>{"BOOK.TSL", "BOOK.tsn", "old.vcf"})) << c.what << " " << dest;
    }
  }
}

}  // namespace
}  // namespace tessel::tesport
