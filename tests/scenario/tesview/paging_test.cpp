// Paging through a file: PgDn, PgUp, Home and End, beeps at the ends.
#include "tesview_fixture.h"

namespace tessel::tesview {
namespace {

// Each case gets its own console and viewer, so the current record and the beep count start
// afresh. All keys are queued before the run, with F7 last to end it. For example, End shows
// record 5, two PgDn beep there without moving, and PgUp then shows 4: two beeps in all.
TEST_F(TesviewStory, PagingMovesOneRecordAndBeepsAtEitherEnd) {
  WriteCards("ADDRESS.TSL", StoryRecords(5));
  struct Case { const char* story; std::vector<int> keys; const char* label; int beeps; };
  const Case cases[] = {
      {"PgUp on record 1", {key::PgUp}, "           # 1", 1},
      {"PgDn twice", {key::PgDn, key::PgDn}, "           # 3", 0},
      {"PgDn on the last", {key::End, key::PgDn}, "           # 5", 1},
      {"PgDn past the end, then back", {key::End, key::PgDn, key::PgDn, key::PgUp}, "           # 4", 2},
      {"End", {key::End}, "           # 5", 0},
      {"Home from the end", {key::End, key::Home}, "           # 1", 0},
      {"Home then PgUp", {key::PgDn, key::Home, key::PgUp}, "           # 1", 1},
      {"other keys change nothing", {key::PgDn, 'x', key::Up, key::F1, key::Enter}, "           # 2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    console::HeadlessConsole fresh;
    Viewer v(fresh);
    for (int k : c.keys) fresh.Type({k});
    fresh.Type({key::F7});
    RunTesview(v, "address");
    // The same cells that Label() reads (row 8 + 9, column 24 + 20), spelled out because Label()
    // looks at the fixture's console, not this one.
    EXPECT_EQ(fresh.Text(17, 44, 14), c.label);
    EXPECT_EQ(fresh.BeepCount(), c.beeps);
  }
}

TEST_F(TesviewStory, AOneRecordFileBeepsBothWays) {
  WriteCards("ONE.TSL", StoryRecords(1));
  con.Type({key::PgDn, key::PgUp, key::End, key::Home, key::F7});
  Run("one");
  EXPECT_EQ(Label(), "           # 1");
  // PgDn and PgUp beep once each; End and Home stay silent even with nowhere to go.
  EXPECT_EQ(con.BeepCount(), 2);
}

TEST_F(TesviewStory, AShortTailAfterTheLastRecordIsNotShown) {
  testing::WriteFileBytes("TAIL.TSL", CardFileBytes(StoryRecords(2)) + std::string(100, 'z'));
  con.Type({key::End, key::PgDn, key::F7});
  Run("tail");
  EXPECT_EQ(Label(), "           # 2");
  EXPECT_EQ(con.BeepCount(), 1);
}

}  // namespace
}  // namespace tessel::tesview
