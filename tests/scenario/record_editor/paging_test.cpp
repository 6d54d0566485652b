// The user pages through the card box from the editor: PgDn and PgUp,
// the first and last record, past the end into a new blank card, and the
// record limit.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace tessel::testing {
namespace {

// Pages between records with typed letters as markers: a letter overwrites the character at the
// cursor and moves it one column on, so the stored text shows the record, line and column reached.
// The edited record is a copy apart from the table, which is why a new card's placeholder can be
// gone from the copy and the screen while the table still holds it. Tests that read edits from the
// table page away or leave with Esc first.
class Paging : public RecordEditorTest {};

TEST_F(Paging, PgDnAndPgUpKeepTheLineAndStoreEdits) {
  NumberedCards(3);
  // x makes "xtreet 1" and moves to column 2, y lands there on card 2, and z then lands on column
  // 3 of card 1.
  Edit({Down, 'x', PgDn, 'y', PgUp, 'z', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 2), "xtzeet 1") << "PgUp came back to line 2, column 3";
  EXPECT_EQ(Stored(2, 2), "Syreet 2") << "PgDn kept line 2 and column 2";
  EXPECT_EQ(program.table.currentRecord, 1);
}

TEST_F(Paging, CtrlHomeAndCtrlEndGoToLineOneOfTheEndsKeepingTheColumn) {
  NumberedCards(4);
  Edit({Down, CtrlEnd, 'e', CtrlHome, 'h', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(4, 1), "eard 4");
  EXPECT_EQ(Stored(1, 1), "Chrd 1");
}

TEST_F(Paging, PgUpAtTheFirstRecordBeeps) {
  NumberedCards(2);
  Edit({PgUp});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(program.table.currentRecord, 1);
}

TEST_F(Paging, EnterOnLineFiveOfTheLastRecordAppendsABlankCard) {
  NumberedCards(2);
  Edit({CtrlEnd, Down, Down, Down, Down, Enter, 'N'});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 3);
  EXPECT_EQ(program.table.currentRecord, 3);
  EXPECT_EQ(Editing(3), "") << "the placeholder is cleared for typing";
  EXPECT_EQ(Shown(3), "");
  EXPECT_EQ(Shown(1), "N") << "typing goes on at line 1";
  EXPECT_EQ(ShownUtf8(8, 67, 10), "    3    3");
}

TEST_F(Paging, PgDnPastTheEndAppendsAndClearsThePlaceholder) {
  NumberedCards(1);
  Edit({PgDn});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 2);
  EXPECT_EQ(Editing(3), "");
  EXPECT_EQ(Shown(3), "");
  EXPECT_EQ(Stored(2, 3), TrimRight(kBlankRecordText)) << "the table keeps it until the record is stored";
}

TEST_F(Paging, PgUpBackToABlankRecordStillShowsThePlaceholder) {
  // This blank card comes from the file and is not newly appended, so paging to it leaves the
  // placeholder in the edit record too.
  Cards({MakeCard({"Ada"}), BlankRecord(), MakeCard({"Cy"})});
  Edit({CtrlEnd, PgUp});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.currentRecord, 2);
  EXPECT_EQ(ShownUtf8(10, 28, 35), std::string(kBlankRecordText));
  EXPECT_EQ(program.table.editRecord.Line(3), kBlankRecordText);
}

TEST_F(Paging, TheNewCardIsStoredBlankWhenPagedAway) {
  NumberedCards(1);
  Edit({PgDn, 'n', PgUp, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(2, 1), "n");
  EXPECT_EQ(Stored(2, 3), "");
  EXPECT_EQ(ShownUtf8(16, 28, 1), "n") << "the next card shows it";
}

TEST_F(Paging, EnteringTheEditorOnAFreshFileClearsThePlaceholder) {
  // No card file is written here, so the program starts with a single blank record.
  Edit({});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 1);
  EXPECT_EQ(Editing(3), "");
  EXPECT_EQ(Shown(3), "");
}

TEST_F(Paging, PgDnAtTheRecordLimitIsRefused) {
  NumberedCards(3);
  // The first run, with no keys, gets the start-up done, so the limit set next applies to the
  // table already loaded.
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  program.table.maxRecords = 3;
  Edit({CtrlEnd, 'x', PgDn, 'y', Esc});
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 3);
  EXPECT_EQ(program.table.currentRecord, 3);
  EXPECT_EQ(ShownUtf8(23, 3, 19), "Max Records Reached");
  EXPECT_EQ(console.BeepCount(), 1);
  // The refused PgDn leaves the cursor alone: x is on column 1 and y follows on column 2.
  EXPECT_EQ(Stored(3, 1), "xyrd 3") << "the record stays current and keeps its edits";
}

TEST_F(Paging, UndoBufferIsRenewedWhenARecordIsShownAgain) {
  NumberedCards(2);
  // The second a-to-b edit makes "abrd 1"; undo stops at "aard 1", the text when PgUp showed the
  // card again, not at "Card 1".
  Edit({'a', PgDn, PgUp, 'b', AltU, Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 1), "aard 1") << "Alt+U goes back to the record as it was last shown";
}

}  // namespace
}  // namespace tessel::testing
