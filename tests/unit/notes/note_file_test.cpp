// The note file: how a card gets its note number, how a slot is set in the
// file's bytes, and what a note window does with a note file that is not a
// plain readable file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "note_window_fixture.h"
#include "support/faulty_file_ops.h"
#include "support/permissions.h"
#include "tessel/notes/note_file.h"

namespace tessel::testing {
namespace {

// One table state and the note number card 1 must get from it. Slot n of the note file has note
// number n + 9, so the first note is 10, and 9 in a card stands for no note. An expected 0 means
// that no number can be given.
struct NumberCase {
  const char* name;
  std::vector<uint8_t> numbers;  // the table's note numbers, card 1 current
  int noteCount;
  int expected;
};

// Read together, the rows ask for noteCount + 10, moved up past numbers that other cards hold:
// with 9, 10, 11 and one slot the search starts at 11, which card 3 holds, and ends at 12. A card
// with a number keeps it, unless the file is empty and no other card holds 10: then 12 becomes 10.
// Numbers fit a byte, so 245 slots still give 255, while 246 would need 256 and give 0.
const NumberCase kNumberCases[] = {
    {"FirstNoteOfAnEmptyFile", {9, 9}, 0, 10},
    {"ANewNoteTakesTheNextSlot", {9, 10, 11}, 2, 12},
    {"ACardKeepsItsNote", {11, 10}, 2, 11},
    {"ACardKeepsANumberBeyondTheFile", {14, 10}, 1, 14},
    {"AnEmptyFileGivesNoteOneWhateverTheCardHeld", {12, 9}, 0, 10},
    {"AnEmptyFileNeverGivesNoteOneTwice", {9, 10, 11}, 0, 12},
    {"ACardWithANumberKeepsItWhenNoteOneIsTaken", {13, 10}, 0, 13},
    {"ANumberHeldBeyondTheFileIsPassedOver", {9, 10, 11}, 1, 12},
    {"AZeroMeansNoNoteToo", {0, 10}, 1, 11},
    {"The246thNote", {9, 10}, 245, 255},
    {"NoNumberIsLeft", {9, 10}, 246, 0},
    {"NoFreeNumberIsLeft", {9, 255}, 245, 0},
    {"AFileWithMoreSlotsThanNumbers", {9}, 300, 0},
};

class NoteNumbers : public NoteWindowTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NoteNumbers, AreNeverSharedBetweenCards) {
  const NumberCase& c = GetParam();
  HoldCards(c.numbers);
  EXPECT_EQ(notes::ChooseNoteNumber(program.table, c.noteCount), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, NoteNumbers, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WithSlot, ReplacesASlotInPlace) {
  const std::string bytes = FirstLineSlot("A") + FirstLineSlot("B") + FirstLineSlot("C");
  EXPECT_EQ(notes::WithSlot(bytes, 2, FirstLineSlot("X")), FirstLineSlot("A") + FirstLineSlot("X") + FirstLineSlot("C"));
}

// Slots count from 1, so setting slot 4 in a one-slot file must fill slots 2 and 3 with blanks.
TEST(WithSlot, ReachesASlotBeyondTheEndThroughBlankSlots) {
  EXPECT_EQ(notes::WithSlot(FirstLineSlot("A"), 4, FirstLineSlot("D")),
            FirstLineSlot("A") + BlankNoteSlot() + BlankNoteSlot() + FirstLineSlot("D"));
  EXPECT_EQ(notes::WithSlot("", 1, FirstLineSlot("A")), FirstLineSlot("A"));
}

// Bytes after the last whole slot belong to no note but are not dropped. They stay behind the
// slots even when the file grows: with slot 3 set in a one-slot file, "ta" moves from after slot 1
// to after slot 3.
TEST(WithSlot, KeepsAShortTailAfterTheSlots) {
  EXPECT_EQ(notes::WithSlot(FirstLineSlot("A") + "ta", 1, FirstLineSlot("X")), FirstLineSlot("X") + "ta");
  EXPECT_EQ(notes::WithSlot(FirstLineSlot("A") + "ta", 3, FirstLineSlot("C")),
            FirstLineSlot("A") + BlankNoteSlot() + FirstLineSlot("C") + "ta");
}

TEST(NoteFileName, ReplacesTheExtension) { EXPECT_EQ(notes::NoteFileName("ADDRESS.TSL"), "ADDRESS.tsn"); }

class NoteFileOpening : public NoteWindowTest {};

TEST_F(NoteFileOpening, FindsTheNoteFileInAnyLetterCase) {
  WriteFileBytes("address.TSN", FirstLineSlot("A") + FirstLineSlot("B"));
  const notes::NoteFile file = notes::OpenNoteFile("ADDRESS.TSL");
  ASSERT_TRUE(file.status);
  EXPECT_EQ(file.name, "address.TSN");
  EXPECT_EQ(file.noteCount, 2);
  EXPECT_FALSE(Exists("ADDRESS.tsn"));
}

TEST_F(NoteFileOpening, CreatesAMissingNoteFileEmpty) {
  const notes::NoteFile file = notes::OpenNoteFile("ADDRESS.TSL");
  ASSERT_TRUE(file.status);
  EXPECT_EQ(file.noteCount, 0);
  // file_size throws for a missing file, so this also proves that opening put the file on disk.
  EXPECT_EQ(std::filesystem::file_size("ADDRESS.tsn"), 0u);
}

TEST_F(NoteFileOpening, AnEmptyNoteFileCountsNoNotes) {
  WriteFileBytes("ADDRESS.tsn", "");
  const notes::NoteFile file = notes::OpenNoteFile("ADDRESS.TSL");
  ASSERT_TRUE(file.status);
  EXPECT_EQ(file.noteCount, 0);
}

TEST_F(NoteFileOpening, ANoteFileShorterThanASlotCountsNoNotesAndKeepsItsBytes) {
  WriteFileBytes("ADDRESS.tsn", std::string(1616, 'x'));
  HoldCards({9});
  console.Type({'a', Esc, Enter});
  EXPECT_TRUE(RunNoteWindow());
  EXPECT_EQ(program.table.records[1].noteNumber, 10);
  // With no slots counted the card got 10, which is slot 1, so the new note goes in front and the
  // 1616 old bytes follow it as the tail.
  EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), FirstLineSlot("a") + std::string(1616, 'x'));
}

TEST_F(NoteFileOpening, TheStatusRowCountsTheSlots) {
  std::string bytes;
  for (int i = 0; i < 12; ++i) bytes += FirstLineSlot("n");
  WriteFileBytes("ADDRESS.tsn", bytes);
  // Card 13 is being edited and holds 21, which is slot 12, hence "12 of 12". Card 1 holds 9, no
  // note, so a count of cards would give 13 instead.
  HoldCards({9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, 13);
  console.Type({F1});
  EXPECT_FALSE(RunNoteWindow());
  EXPECT_EQ(console.Text(25, 2, 16), "Note_# 12 of 12 ");
}

TEST_F(NoteFileOpening, ReadsAShortSlotAsBlanksWhereTheFileEnds) {
  WriteFileBytes("ADDRESS.tsn", FirstLineSlot("whole") + "cut");
  const notes::NoteFile file = notes::OpenNoteFile("ADDRESS.TSL");
  EXPECT_EQ(file.noteCount, 1);
  NoteText lines;
  std::string raw;
  // Reading beyond the counted slots succeeds with blanks; slot 2 has only the three bytes of
  // "cut".
  ASSERT_TRUE(notes::ReadNoteSlot(file, 2, lines, raw));
  EXPECT_EQ(lines[0], std::string(75, ' ')) << "the tail is not a note";
}

// A note file that is not a plain readable file: the note window reports
// it and leaves the card, the table and the file as they were.
class BadNoteFile : public NoteWindowTest {
 protected:
  // Keys are queued although none may be used: the window has to return before its first key read,
  // so all three are still there at the end. Card 1 starts with 9, and both its table record and
  // the edit buffer must keep it. A message longer than the 19 columns read here could not match.
  void ExpectRefused(const std::string& message, dosfile::FileOps& ops = dosfile::RealFileOps()) {
    HoldCards({9, 10});
    console.Type({'x', Esc, Enter});
    EXPECT_TRUE(RunNoteWindow(ops));
    EXPECT_EQ(console.Text(23, 3, 19).substr(0, message.size()), message);
    EXPECT_EQ(console.BeepCount(), 1);
    EXPECT_FALSE(kit::WindowOpen(program.kit, 6));
    EXPECT_EQ(program.table.records[1].noteNumber, kNoNoteNumber);
    EXPECT_EQ(program.table.editRecord.noteNumber, kNoNoteNumber);
    EXPECT_FALSE(program.store.mustSave);
    EXPECT_EQ(console.script.size(), 3u) << "no key was read";
  }
};

TEST_F(BadNoteFile, ADirectory) {
  std::filesystem::create_directory("ADDRESS.tsn");
  ExpectRefused("Notes: Directory");
  EXPECT_TRUE(std::filesystem::is_directory("ADDRESS.tsn"));
}

TEST_F(BadNoteFile, ANamedPipe) {
  // Nothing opens the other end, so a plain blocking open for reading would hang the test instead
  // of failing it.
  ASSERT_EQ(::mkfifo("ADDRESS.tsn", 0644), 0);
  ExpectRefused("Notes: Not a file");
}

TEST_F(BadNoteFile, AnUnreadableFile) {
  WriteFileBytes("ADDRESS.tsn", FirstLineSlot("secret"));
  std::filesystem::permissions(".", std::filesystem::perms::all);
  // Mode 0200 lets the owner write but not read; with the directory open to everyone, only the
  // file's own mode stands in the way.
  ASSERT_EQ(::chmod("ADDRESS.tsn", 0200), 0);
  EXPECT_TRUE(WithPermissionsEnforced([&] { ExpectRefused("Notes: No access"); }));
  ::chmod("ADDRESS.tsn", 0644);
  EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), FirstLineSlot("secret"));
}

// A note file that cannot be made (a read-only directory, say) or whose
// slot cannot be read (a failing disk) refuses the window the same way.
TEST_F(BadNoteFile, AMissingNoteFileThatCannotBeCreated) {
  FaultyFileOps ops;
  ops.FailAt(FileStep::Open, 2, EROFS);  // the first open finds no file
  ExpectRefused("Notes: Read-only", ops);
  EXPECT_FALSE(std::filesystem::exists("ADDRESS.tsn"));
}

TEST_F(BadNoteFile, ASlotThatCannotBeRead) {
  const std::string notes = FirstLineSlot("kept");
  WriteFileBytes("ADDRESS.tsn", notes);
  FaultyFileOps ops;
  ops.FailAt(FileStep::Read, 1, EIO);
  HoldCards({10});
  console.Type({'x', Esc, Enter});
  EXPECT_TRUE(RunNoteWindow(ops));
  EXPECT_EQ(console.Text(23, 3, 16), "Notes: I/O error");
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 6));
  EXPECT_EQ(program.table.records[1].noteNumber, 10);
  EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), notes) << "nothing typed over a note that was never read";
}

TEST_F(NoteFileOpening, AReadOnlyNoteFileIsReadButNotReplaced) {
  // Replacing a file by rename needs write permission on the directory only, and that is granted
  // below, so the file's own access has to be checked before the replace for a read-only note file
  // to survive.
  WriteFileBytes("ADDRESS.tsn", FirstLineSlot("kept"));
  std::filesystem::permissions(".", std::filesystem::perms::all);
  ASSERT_EQ(::chmod("ADDRESS.tsn", 0444), 0);
  EXPECT_TRUE(WithPermissionsEnforced([&] {
    HoldCards({10});
    console.Type({'x', Esc, Enter});
    EXPECT_FALSE(RunNoteWindow()) << "back in the note after the failure";
    EXPECT_EQ(NoteRow(1), "xept");
    EXPECT_EQ(console.Text(23, 3, 16), "Notes: No access");
  }));
  ::chmod("ADDRESS.tsn", 0644);
  EXPECT_EQ(ReadFileBytes("ADDRESS.tsn"), FirstLineSlot("kept"));
}

TEST_F(NoteFileOpening, ClosingAnUnchangedNoteLeavesTheDiskAlone) {
  WriteFileBytes("ADDRESS.tsn", FirstLineSlot("same"));
  HoldCards({10});
  const auto before = std::filesystem::last_write_time("ADDRESS.tsn");
  struct stat st {};
  ::stat("ADDRESS.tsn", &st);
  // Copied out before the second stat overwrites st. A replaced file would show another inode,
  // because the temp file and the old one exist side by side until the rename; the write time
  // alone could miss a rewrite within one clock tick.
  const ino_t inode = st.st_ino;
  console.Type({Esc, Enter});
  EXPECT_TRUE(RunNoteWindow());
  ::stat("ADDRESS.tsn", &st);
  EXPECT_EQ(st.st_ino, inode) << "not replaced";
  EXPECT_EQ(std::filesystem::last_write_time("ADDRESS.tsn"), before);
}

}  // namespace
}  // namespace tessel::testing
