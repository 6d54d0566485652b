// The two endings: Esc gives the screen back, F7 leaves the record on it.
#include "tesview_fixture.h"

namespace tessel::tesview {
namespace {

TEST_F(TesviewStory, EscGivesBackTheScreenAndTheCursorAsTheyWere) {
  WriteCards("ADDRESS.TSL", StoryRecords(3));
  PaintShellScreen();
  con.screen().SetCursorShape(0, 7);
  std::vector<console::Cell> before = Cells();
  // The window has stood in both places by the time Esc comes, so both must be given back and not
  // just the last one.
  con.Type({key::PgDn, key::Right, key::PgDn, key::Esc});
  EXPECT_EQ(Run("address"), 0);
  EXPECT_EQ(Cells(), before);
  EXPECT_EQ(con.screen().cursorRow(), 20);
  EXPECT_EQ(con.screen().cursorColumn(), 5);
  EXPECT_TRUE(con.screen().cursorVisible());
  EXPECT_EQ(con.screen().cursorShape(), (console::CursorShape{6, 7}));
  EXPECT_FALSE(con.ended);  // the screen beneath comes back, nothing kept
  // A descriptor of -1 means that the file has been closed.
  EXPECT_EQ(viewer.file.fd, -1);
}

TEST_F(TesviewStory, F7LeavesTheRecordWindowOnTheScreenAndTheCursorWhereItWas) {
  WriteCards("ADDRESS.TSL", StoryRecords(3));
  PaintShellScreen();
  con.Type({key::PgDn, key::F7});
  EXPECT_EQ(Run("address"), 0);
  EXPECT_EQ(WindowRow(1), "Name 2" + std::string(29, ' '));
  EXPECT_EQ(Label(), "           # 2");
  EXPECT_EQ(con.AttrAt(9, 24), 0x1E);
  EXPECT_TRUE(con.ended);
  // The kept area is the window with its frame, rows 8-18 and columns 23-59.
  EXPECT_EQ(con.keptTop, 8);
  EXPECT_EQ(con.keptLeft, 23);
  EXPECT_EQ(con.keptBottom, 18);
  EXPECT_EQ(con.keptRight, 59);
  EXPECT_EQ(con.screen().cursorRow(), 20);
  EXPECT_EQ(con.screen().cursorColumn(), 5);
  EXPECT_TRUE(con.screen().cursorVisible());
  EXPECT_EQ(con.screen().cursorShape(), (console::CursorShape{6, 7}));
  EXPECT_EQ(viewer.file.fd, -1);
}

TEST_F(TesviewStory, TheCursorIsHiddenWhileViewingAndAfterASearch) {
  WriteCards("ADDRESS.TSL", StoryRecords(3));
  con.Type({key::PgDn});
  // No ending key is typed, so the exception leaves the viewer in the middle of its work and the
  // cursor can be looked at while the window is still up.
  EXPECT_THROW(Run("address"), console::ScriptEnded);  // stopped at the next key wait
  EXPECT_FALSE(con.screen().cursorVisible());

  console::HeadlessConsole again;
  Viewer v(again);
  again.Type({key::F3});
  again.Type("memo");
  again.Type({key::Enter});
  EXPECT_THROW(RunTesview(v, "address"), console::ScriptEnded);
  EXPECT_FALSE(again.screen().cursorVisible());
  // Record 1 holds "Memo" too, but a search starts after the record shown, so it stops at record
  // 2. It also shows that case is ignored.
  EXPECT_EQ(again.Text(17, 44, 14), "           # 2");
}

TEST_F(TesviewStory, TheFileIsNeverChanged) {
  std::vector<CardRecord> records = StoryRecords(4);
  WriteCards("ADDRESS.TSL", records);
  std::string bytes = testing::ReadFileBytes("ADDRESS.TSL");
  con.Type({key::PgDn, key::F3});
  con.Type("memo 3");
  // Paging, searching, moving the window and opening a file are all used in one run, since any of
  // them could touch the file.
  con.Type({key::Enter, key::Right, key::End, key::Home, key::F8, key::Enter, key::Esc});
  Run("address");
  EXPECT_EQ(testing::ReadFileBytes("ADDRESS.TSL"), bytes);
}

}  // namespace
}  // namespace tessel::tesview
