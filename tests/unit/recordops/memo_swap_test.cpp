// The memo swap exchanges lines 2-5 with the memo lines in every record,
// and Alt+comma is refused while a note must be saved.
#include <gtest/gtest.h>

#include "recordops_fixture.h"
#include "tessel/recordops/memo_swap.h"

namespace tessel::testing {
namespace {

using namespace console::key;

std::string Width(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

// Fills all nine lines with distinct text so that a misplaced line shows. The street is 29
// characters with a one-letter tag: it fits in 35 but not in 20.
CardRecord FullCard(const std::string& tag, uint8_t note) {
  return MakeCard({tag + " name", tag + " street 12345678901234567890", tag + " town", tag + " phone", tag + " mail",
                   tag + " memo one", tag + " memo two", tag + " memo three", tag + " memo four"},
                  note);
}

class MemoSwapTest : public TableTest {};

TEST_F(MemoSwapTest, EveryRecordGetsItsMemosAsLinesTwoToFive) {
  Hold({FullCard("a", 10), FullCard("b", 9)});
  recordops::SwapMemoFields(program.table);
  for (int n = 1; n <= 2; ++n) {
    const std::string tag = n == 1 ? "a" : "b";
    SCOPED_TRACE("record " + std::to_string(n));
    const CardRecord& record = program.table.records[std::size_t(n)];
    EXPECT_EQ(record.Line(1), Width(tag + " name", 35));
    EXPECT_EQ(record.Line(2), Width(tag + " memo one", 35));
    EXPECT_EQ(record.Line(5), Width(tag + " memo four", 35));
    // Twenty characters survive: "a street " takes nine, which leaves the first eleven digits.
    EXPECT_EQ(record.Line(6), (tag + " street 12345678901234567890").substr(0, 20));
    EXPECT_EQ(record.Line(7), Width(tag + " town", 20));
    EXPECT_EQ(record.Line(9), Width(tag + " mail", 20));
  }
  // The note link belongs to the record and does not take part in the exchange.
  EXPECT_EQ(NoteNumberOf(1), 10);
  EXPECT_EQ(NoteNumberOf(2), 9);
}

TEST_F(MemoSwapTest, ASecondSwapDoesNotRestoreTheCutCharacters) {
  Hold({FullCard("a", 9)});
  recordops::SwapMemoFields(program.table);
  recordops::SwapMemoFields(program.table);
  // The first swap cut the street to 20 characters, so the second can only bring those back,
  // padded with blanks to 35.
  EXPECT_EQ(LineOf(1, 2), Width("a street 12345678901", 35)) << "characters 21-35 are gone";
  EXPECT_EQ(LineOf(1, 6), "a memo one          ");
}

TEST_F(MemoSwapTest, RecordsBeyondTheCountAreNotTouched) {
  Hold({FullCard("a", 9)});
  // Slot 2 lies beyond the count of 1, so the loop over the records must stop before it.
  program.table.records[2] = FullCard("z", 9);
  recordops::SwapMemoFields(program.table);
  EXPECT_EQ(program.table.records[2], FullCard("z", 9));
}

TEST_F(MemoSwapTest, AltCommaStoresTheEditSwapsShowsAndWarns) {
  Hold({FullCard("a", 9), FullCard("b", 9)}, 2);
  program.table.editRecord.SetLine(6, "edited memo");
  // This key closes the warning window that the call opens.
  console.Type({Enter});
  recordops::MemoSwapKey(program);
  EXPECT_EQ(LineOf(2, 2), Width("edited memo", 35)) << "the edit was stored before the swap";
  EXPECT_EQ(program.table.editRecord, program.table.records[2]) << "the swapped record is reloaded";
  EXPECT_EQ(console.Text(9, 28, 11), "edited memo") << "line 2 of the card shows the memo";
  EXPECT_EQ(console.script.size(), 0u) << "the warning waited for one key";
  EXPECT_FALSE(kit::WindowOpen(program.kit, 9));
}

TEST_F(MemoSwapTest, TheWarningFillsWindowNineUntilAKey) {
  program.view.popupAttribute = 0x4E;
  // Taken before any window opens, to prove at the end that closing restores the screen.
  const auto before = program.screen().cells();
  // With no key to read the warning stays open, so it can be looked at.
  EXPECT_THROW(recordops::ShowSwapWarning(program), console::ScriptEnded);
  ASSERT_TRUE(kit::WindowOpen(program.kit, 9));
  EXPECT_EQ(console.Text(10, 15, 1), "┌");
  EXPECT_EQ(console.Text(17, 55, 1), "┘");
  const char* rows[] = {" You have used Alt+[,] which swapped   ", " the four memo fields for four fields  ",
                        " in each record (2 - 5).  You can now  ", "delete the blanks and print your memos ",
                        " Then load another file or just quit   ", "         and DO NOT SAVE !             "};
  // The text fills rows 11-16 and columns 16-54, just inside a frame with corners at row 10,
  // column 15 and row 17, column 55.
  for (int row = 0; row < 6; ++row) EXPECT_EQ(console.Text(11 + row, 16, 39), rows[row]) << "row " << 11 + row;
  EXPECT_EQ(console.AttrAt(11, 16), 0x4E);

  // The exception skipped the closing step, so the window is removed by hand before the second
  // run.
  kit::RemoveWindow(program.kit, 9);
  console.Type({'x'});
  recordops::ShowSwapWarning(program);
  EXPECT_FALSE(kit::WindowOpen(program.kit, 9));
  EXPECT_EQ(program.screen().cells(), before);
}

TEST_F(MemoSwapTest, AltCommaIsRefusedWhileANoteMustBeSaved) {
  Hold({FullCard("a", 10)});
  program.store.mustSave = true;
  // No key is queued, so opening the warning here would throw ScriptEnded; the refusal has to come
  // before it.
  recordops::MemoSwapKey(program);
  EXPECT_EQ(program.table.records[1], FullCard("a", 10));
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(console.Text(23, 3, 19), "Save Your Work 1st ");
}

}  // namespace
}  // namespace tessel::testing
