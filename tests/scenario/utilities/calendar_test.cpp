// The user presses F2 in the main menu: six months around today appear in
// the big window with today marked, Up/Down and PgUp/PgDn page, and any
// other key closes the calendar and gives the screen back.
#include "tessel/utilities/calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/program_fixture.h"
#include "tessel/editor/screen_primitives.h"

namespace tessel::testing {
namespace {

using namespace console::key;

// Drives the calendar through scripted key presses and judges it by the character cells it leaves
// on the simulated screen. A test sets today's date, hands keys to Calendar, then reads the blocks
// back through Title, WeekdayOf, LastDay and DayColour, which find their cells from the corners in
// kBlocks. Block 1 holds the base month, at first today's, and block 0 the month before it. Most
// tests let the keys run out, so that the calendar is still on screen when they look. The last two
// tests check the date arithmetic directly, without the screen.
struct Block {
  int row, column;
};
// Where the six blocks stand on the screen.
constexpr std::array<Block, 6> kBlocks = {{{2, 5}, {2, 29}, {2, 53}, {13, 5}, {13, 29}, {13, 53}}};

// The text is as wide as a day's cell, three columns: 7 gives two spaces and "7", 12 gives one
// space and "12". The leading blanks keep day 1 from matching a cell that holds 11 or 21.
std::string DayText(int day) { return day < 10 ? "  " + std::to_string(day) : " " + std::to_string(day); }

class CalendarTest : public ProgramTest {
 protected:
  void SetUp() override {
    WriteFileBytes("ADDRESS.TSL", CardBytes({MakeCard({"Ada"})}));
    shell::StartUp(program, "");
  }
  void Today(int year, int month, int day) { console.today = {year, month, day, 0}; }
  // Runs the calendar on the keys; true when it closed before they ran out.
  bool Calendar(std::initializer_list<int> keys) {
    // The keys are queued before the calendar starts. If none of them closes it, its next wait for
    // a key throws ScriptEnded, which leaves the drawn months in place for the test to read.
    console.Type(keys);
    try {
      utilities::ShowCalendar(program);
    } catch (const console::ScriptEnded&) {
      return false;
    }
    return true;
  }
  // The 15 columns are the month's name padded to nine, two blanks, and the year left-aligned in
  // four, so year 1 is followed by three blanks.
  std::string Title(int k) {
    const Block& b = kBlocks[std::size_t(k)];
    return console.Text(b.row + 1, b.column + 5, 15);
  }
  // The weekday column (Monday 0 … Sunday 6) that holds `day` in block k,
  // or -1; the row it is on goes to `row`.
  int WeekdayOf(int k, int day, int* row = nullptr) {
    const Block& b = kBlocks[std::size_t(k)];
    // Six week rows are searched because a month of 31 days that starts on a Saturday takes 5 + 31
    // = 36 cells, one more than five rows hold.
    for (int r = b.row + 5; r <= b.row + 10; ++r)
      for (int w = 0; w < 7; ++w)
        if (console.Text(r, b.column + 3 * w + 1, 3) == DayText(day)) {
          if (row) *row = r;
          return w;
        }
    return -1;
  }
  // Tries all days up to 31 instead of stopping at the first gap, so a 31 left over from an
  // earlier month is found too.
  int LastDay(int k) {
    int last = 0;
    for (int day = 1; day <= 31; ++day)
      if (WeekdayOf(k, day) >= 0) last = day;
    return last;
  }
  // Reads the cell of the day's last digit, which is filled for one-digit days as well. The day
  // must be shown in block k, since the row and column come from the match.
  console::Attribute DayColour(int k, int day) {
    int row = 0;
    const int w = WeekdayOf(k, day, &row);
    return console.AttrAt(row, kBlocks[std::size_t(k)].column + 3 * w + 3);
  }
  // Counts cells, not days: one marked day colours its whole three-column cell and so adds 3.
  int MarkedCells() {
    int count = 0;
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) count += console.AttrAt(row, column) == 0x9E;
    return count;
  }
};

TEST_F(CalendarTest, OpenedInJanuary1994ShowsDecember1993ToMay1994) {
  Today(1994, 1, 15);
  EXPECT_FALSE(Calendar({}));
  const std::array<const char*, 6> titles = {"December   1993", "January    1994", "February   1994",
                                             "March      1994", "April      1994", "May        1994"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Title(k), std::string(titles[std::size_t(k)])) << "block " << k;
  EXPECT_EQ(console.Text(2, 30, 21), "[↑] [PgUp]/[PgDn] [↓]") << console.RowText(2);
  EXPECT_EQ(console.Text(2, 2, 1), "┌");
  EXPECT_EQ(console.Text(24, 78, 1), "┘");
  EXPECT_EQ(console.Text(4, 5, 24), "╔══════════════════════╗");
  EXPECT_EQ(console.Text(5, 5, 24), "║ Mo Tu We Th Fr Sa Su ║");
  EXPECT_EQ(console.Text(6, 5, 24), "╙──────────────────────╜");
  EXPECT_EQ(console.AttrAt(5, 7), 0x17);
  // Column 22 is the "S" of "Sa": the names start at column 7 and stand three columns apart, so
  // the sixth is at 7 + 5 * 3.
  EXPECT_EQ(console.AttrAt(5, 22), 0x1F) << "Sa Su bright";
  EXPECT_EQ(console.AttrAt(3, 10), 0x1F) << "the month's name bright";
  EXPECT_FALSE(console.screen().cursorVisible());
}

TEST_F(CalendarTest, FirstDaysStandUnderTheirWeekdays) {
  struct Case {
    int year, month, day;  // today; block 1 shows its month
    int expectedWeekday;   // of the 1st, Monday 0
  };
  // The century years matter here: 2000 has a February 29, while 1900 and 2100 have none, so a
  // wrong leap rule would shift March 1, 2100 by a day.
  const Case cases[] = {
      {1993, 3, 10, 0},  // March 1, 1993: Monday
      {1994, 1, 10, 5},  // January 1, 1994: Saturday
      {2000, 1, 10, 5},  // January 1, 2000: Saturday
      {1900, 1, 10, 0},  // January 1, 1900: Monday
      {2100, 3, 10, 0},  // March 1, 2100: Monday
      {1752, 9, 10, 4},  // September 1, 1752 (Gregorian throughout): Friday
  };
  for (const Case& c : cases) {
    Today(c.year, c.month, c.day);
    EXPECT_FALSE(Calendar({}));
    EXPECT_EQ(WeekdayOf(1, 1), c.expectedWeekday) << c.year << "-" << c.month;
    // The calendar was left on screen, so its cells are wiped to keep WeekdayOf from matching a
    // day of the previous case.
    console.screen().Clear(0x07);
  }
  // Day 2 follows day 1 one column on; Monday's numbers stand under "Mo",
  // Sunday's under "Su".
  Today(1993, 3, 10);
  EXPECT_FALSE(Calendar({}));
  EXPECT_EQ(console.Text(7, 31, 2), " 1") << "March 1, 1993 under Mo (columns 31-32)";
  EXPECT_EQ(console.Text(7, 49, 2), " 7") << "March 7, 1993 under Su (columns 49-50)";
  EXPECT_EQ(console.Text(8, 31, 2), " 8") << "the next week starts on the next row";
}

TEST_F(CalendarTest, FebruaryHasItsDays) {
  struct Case {
    int year, days;
  };
  // Both sides of the century rule: 1600 and 2000 divide by 400 and keep the 29th, 1900 and 2100
  // do not.
  const Case cases[] = {{1996, 29}, {1994, 28}, {2000, 29}, {1900, 28}, {2100, 28}, {1600, 29}};
  for (const Case& c : cases) {
    Today(c.year, 2, 3);
    EXPECT_FALSE(Calendar({}));
    EXPECT_EQ(Title(1), "February   " + std::to_string(c.year));
    EXPECT_EQ(LastDay(1), c.days) << c.year;
    console.screen().Clear(0x07);
  }
}

TEST_F(CalendarTest, ColoursOfWeekendWorkingDayAndToday) {
  Today(1994, 1, 12);  // a Wednesday
  EXPECT_FALSE(Calendar({}));
  EXPECT_EQ(DayColour(1, 12), 0x9E) << "today blinks yellow";
  EXPECT_EQ(DayColour(1, 3), 0x17) << "Monday light grey";
  EXPECT_EQ(DayColour(1, 7), 0x17) << "Friday light grey";
  EXPECT_EQ(DayColour(1, 8), 0x1F) << "Saturday bright white";
  EXPECT_EQ(DayColour(1, 9), 0x1F) << "Sunday bright white";
  EXPECT_EQ(DayColour(0, 12), 0x1F) << "the 12th of December 1993 is a Sunday, not marked";
  EXPECT_EQ(DayColour(2, 12), 0x1F) << "February 12 is a Saturday, not marked";
  EXPECT_EQ(DayColour(4, 12), 0x17) << "the 12th of other months is not marked";
  EXPECT_EQ(MarkedCells(), 3) << "only the three cells of today";
}

TEST_F(CalendarTest, PagingKeysMoveTheBaseMonth) {
  struct Case {
    int key;
    const char* first;  // block 0
    const char* marked; // block 1
  };
  // Block 0 starts at December 1993. Down and Up move it by one month, PgDn and PgUp by six, so
  // PgDn gives June 1994.
  const Case cases[] = {
      {Down, "January    1994", "February   1994"},
      {Up, "November   1993", "December   1993"},
      {PgDn, "June       1994", "July       1994"},
      {PgUp, "June       1993", "July       1993"},
  };
  for (const Case& c : cases) {
    Today(1994, 1, 20);
    EXPECT_FALSE(Calendar({c.key}));
    EXPECT_EQ(Title(0), c.first) << c.key;
    EXPECT_EQ(Title(1), c.marked) << c.key;
    EXPECT_EQ(DayColour(1, 20), 0x9E) << "the same day marked in the new base month";
    EXPECT_EQ(MarkedCells(), 3);
  }
}

TEST_F(CalendarTest, DownFromDecemberGoesToJanuaryOfTheNextYear) {
  Today(1994, 12, 5);
  EXPECT_FALSE(Calendar({Down}));
  const std::array<const char*, 6> titles = {"December   1994", "January    1995", "February   1995",
                                             "March      1995", "April      1995", "May        1995"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Title(k), titles[std::size_t(k)]) << "block " << k;
}

// LastDay would catch a leftover: May 1994 has its 31 in the sixth week row of block 2, a row that
// November, ending in the fifth, does not use.
TEST_F(CalendarTest, PagingKeepsSixWholeMonthsOnScreen) {
  // PgDn from April to October: the old blocks are cleared first, so no
  // day of a longer month stays behind.
  Today(1994, 4, 1);
  EXPECT_FALSE(Calendar({PgDn}));
  EXPECT_EQ(LastDay(1), 31) << "October";
  EXPECT_EQ(LastDay(2), 30) << "November";
  EXPECT_EQ(LastDay(3), 31) << "December";
  EXPECT_EQ(LastDay(4), 31) << "January 1995";
  EXPECT_EQ(LastDay(5), 28) << "February 1995";
}

TEST_F(CalendarTest, TheThirtyFirstIsNotMarkedInAThirtyDayMonth) {
  Today(1994, 3, 31);
  EXPECT_FALSE(Calendar({}));
  EXPECT_EQ(DayColour(1, 31), 0x9E);
  // Wipes the marked 31 of the first run, as MarkedCells looks at the whole screen and must find
  // none after the second.
  console.screen().Clear(0x07);
  EXPECT_FALSE(Calendar({PgDn}));
  EXPECT_EQ(Title(1), "September  1994");
  EXPECT_EQ(LastDay(1), 30);
  EXPECT_EQ(MarkedCells(), 0);
}

TEST_F(CalendarTest, PagingStopsAtTheCalendarsYearsWithTheErrorTone) {
  Today(9999, 7, 10);  // June to November 9999
  // The first Down shows July to December. The second Down and the PgDn would both pass the end of
  // 9999, so each beeps and leaves the months as they are.
  EXPECT_FALSE(Calendar({Down, Down, PgDn}));
  EXPECT_EQ(console.BeepCount(), 2) << "December 9999 is the last month shown";
  EXPECT_EQ(Title(1), "August     9999");
  EXPECT_EQ(Title(5), "December   9999");

  console.tones.clear();
  Today(1, 2, 10);  // January to June of year 1
  // January is already in block 0, so Up and PgUp are refused with a tone each. The Down after
  // them still works and brings February to block 0.
  EXPECT_FALSE(Calendar({Up, PgUp, Down}));
  EXPECT_EQ(console.BeepCount(), 2) << "January of year 1 is the first month shown";
  EXPECT_EQ(Title(0), "February   1   ");
  EXPECT_EQ(Title(1), "March      1   ");
}

TEST_F(CalendarTest, EveryOtherKeyClosesAndGivesTheScreenBack) {
  const int keys[] = {Esc, Enter, ' ', 'q', F1, F2, Left, Right, Home, End, Ins, Del, CtrlPgDn};
  for (int key : keys) {
    editor::SetColour(program, 0x1E);
    const auto before = console.screen().cells();
    Today(1994, 1, 15);
    // Paging twice before the closing key makes sure that the screen saved at opening comes back,
    // not one of the redrawn calendars.
    EXPECT_TRUE(Calendar({PgDn, Up, key})) << "key " << key;
    EXPECT_EQ(console.screen().cells(), before) << "key " << key;
    // The cells are restored but the current colour is not: it ends as 0x71, although 0x1E was set
    // before the calendar opened.
    EXPECT_EQ(console.screen().colour(), 0x71);
    EXPECT_FALSE(program.kit.windows[6].open);
  }
}

TEST_F(CalendarTest, MonthLengthsAndWeekdaysFollowTheGregorianCalendar) {
  // Every month of the calendar's years against the standard library's
  // civil calendar.
  using namespace std::chrono;
  for (int y = utilities::kFirstCalendarYear; y <= utilities::kLastCalendarYear; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const year_month_day first{year{y}, month{unsigned(m)}, day{1}};
      // c_encoding counts from Sunday 0, so adding 6 modulo 7 turns Monday 1 into 0 and Sunday 0
      // into 6, the numbering FirstWeekday uses.
      const unsigned monday0 = (weekday{sys_days{first}}.c_encoding() + 6) % 7;
      const unsigned days = unsigned(year_month_day_last{year{y}, month_day_last{month{unsigned(m)}}}.day());
      // ASSERT ends the test at the first wrong month, where EXPECT would go on to report each
      // later one.
      ASSERT_EQ(utilities::FirstWeekday(m, y), int(monday0)) << y << "-" << m;
      ASSERT_EQ(utilities::DaysInMonth(m, y), int(days)) << y << "-" << m;
    }
  }
}

// January and February count as months 13 and 14 of the year before; Z is then the year less 1900
// and M the month plus one. March 1993 has Z = 93 and M = 4, giving 33968 + 122. The plain 1461 /
// 4 holds in this range because each fourth year in it is a leap year.
TEST_F(CalendarTest, DayNumberIsThePlainCountFrom1901To2099) {
  // ⌊1461 Z / 4⌋ + ⌊153 M / 5⌋ worked out by hand.
  EXPECT_EQ(utilities::dayNumber(3, 1993), 33968 + 122);
  EXPECT_EQ(utilities::dayNumber(1, 1994), 33968 + 428);   // month 14 of 1993
  EXPECT_EQ(utilities::dayNumber(2, 1901), 0 + 459);       // Z = 0
  EXPECT_EQ(utilities::dayNumber(12, 2099), 72684 + 397);
}

}  // namespace
}  // namespace tessel::testing
