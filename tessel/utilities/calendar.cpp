/*
 * Shows six month blocks in the note window and pages through them until a key that does not page
 * is pressed. ShowCalendar alternates DrawMonths, which walks from the month before the base
 * through the blocks, with PageCalendar, which moves the base or refuses. The date arithmetic
 * rests on dayNumber: a weekday is its remainder by 7 and a month's length the difference of two
 * counts, so no table of lengths is kept.
 */
#include "tessel/utilities/calendar.h"

#include <array>
#include <string>
#include <string_view>

#include "common/console/keys.h"
#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/notes/note_window.h"
#include "tessel/program.h"
#include "tessel/window_numbers.h"

namespace tessel::utilities {
namespace {

using console::Attribute;

constexpr Attribute kWorkdayColour = 0x17;  // light grey on blue
constexpr Attribute kWeekendColour = 0x1F;  // bright white on blue
constexpr Attribute kTodayColour = 0x9E;    // blinking yellow on blue
constexpr int kMarkedBlock = 1;

// "[↑] [PgUp]/[PgDn] [↓]" in code page 437.
constexpr std::string_view kTitle = "[\x18] [PgUp]/[PgDn] [\x19]";
// Each name is padded to nine characters, so month m starts at 9 * m - 9.
constexpr std::string_view kMonthNames =
    "January  February March    April    May      June     "
    "July     August   SeptemberOctober  November December ";

struct Origin {
  int row, column;
};
// Three blocks a row, two rows, inside the big window.
constexpr std::array<Origin, 6> kBlocks = {{{2, 5}, {2, 29}, {2, 53}, {13, 5}, {13, 29}, {13, 53}}};

// C++ division truncates toward zero, so an inexact quotient of mixed signs is lowered by one.
// Years counted before 1900 need this: with Z = -1, 1461 * Z / 4 is -365 truncated but -366 here.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }

// Month index for range checks: January of year 1 is 12.
int MonthIndex(int month, int year) { return year * 12 + (month - 1); }

// The blocks reach from one month before the base to four after it, so the base may run from
// February of year 1 to August of year 9999.
bool ShowsOnlyCalendarYears(const CalendarBase& base) {
  const int index = MonthIndex(base.month, base.year);
  return index - 1 >= MonthIndex(1, kFirstCalendarYear) && index + 4 <= MonthIndex(12, kLastCalendarYear);
}

void NextMonth(int& m, int& y) {
  m = m % 12 + 1;
  if (m == 1) ++y;
}

void DrawBlock(Program& program, Origin at, int m, int y, int markedDay, bool marking) {
  // ╔══…╗, ║ … ║ and ╙──…╜, 22 wide inside.
  static const std::string top = "\xC9" + std::string(22, '\xCD') + "\xBB";
  static const std::string middle = "\xBA" + std::string(22, ' ') + "\xBA";
  static const std::string bottom = "\xD3" + std::string(22, '\xC4') + "\xBD";
  const int r = at.row, c = at.column;
  editor::SetColour(program, kWorkdayColour);
  editor::PrintAt(program, r + 2, c, top);
  editor::PrintAt(program, r + 3, c, middle);
  editor::PrintAt(program, r + 4, c, bottom);
  editor::PrintAt(program, r + 3, c + 2, "Mo Tu We Th Fr ");
  editor::PrintAt(program, r + 3, c + 17, "Sa Su", kWeekendColour);

  program.screen().ShowCursor(false);
  const std::string_view name = kMonthNames.substr(std::size_t(9 * m - 9), 9);
  editor::PrintAt(program, r + 1, c + 5, name);
  editor::PrintAt(program, r + 1, c + 14, "  " + std::to_string(y));

  int w = FirstWeekday(m, y);
  const int days = DaysInMonth(m, y);
  int row = r + 5;
  // A day takes three columns with its number right-aligned under the weekday name: for a month
  // starting on Wednesday (w = 2) the 1 lands at c + 9, under the "e" of "We".
  int column = c + 3 * w + 1;
  for (int t = 1; t <= days; ++t) {
    Attribute colour = w % 7 <= 4 ? kWorkdayColour : kWeekendColour;
    // Only the day number is compared, so the mark follows the base month when paging; day 31
    // marks nothing in a shorter month.
    if (marking && t == markedDay) colour = kTodayColour;
    const std::string text = t < 10 ? "  " + std::to_string(t) : " " + std::to_string(t);
    editor::PrintAt(program, row, column, text, colour);
    column += 3;
    ++w;
    if (w % 7 == 0) {
      ++row;
      column = c + 1;
    }
  }
  editor::SetColour(program, kWorkdayColour);
}

void DrawMonths(Program& program, const CalendarBase& base, int markedDay) {
  int m = base.month - 1, y = base.year;
  if (m == 0) {
    m = 12;
    --y;
  }
  for (std::size_t k = 0; k < kBlocks.size(); ++k) {
    DrawBlock(program, kBlocks[k], m, y, markedDay, k == kMarkedBlock);
    NextMonth(m, y);
  }
}

}  // namespace

// January 1900 gives -366 + 428 + 1 = 63, a multiple of 7, and began on a Monday; FirstWeekday
// depends on this alignment.
int dayNumber(int m, int y) {
  const bool early = m <= 2;
  const int M = early ? m + 13 : m + 1;
  const int countedYear = early ? y - 1 : y;
  const int Z = countedYear - 1900;
  const int julian = FloorDiv(1461 * Z, 4) + FloorDiv(153 * M, 5);
  // Century years not divisible by 400 have no 29 February. Between 1900
  // and 2099 the correction is constant, so it is measured from there.
  const int centuryDays = FloorDiv(countedYear, 100) - FloorDiv(countedYear, 400);
  // February and March 1900 give 94 and 122, 28 days apart; without the correction they would be
  // 29 apart.
  return julian - (centuryDays - 15);
}

int FirstWeekday(int m, int y) { return FloorMod(dayNumber(m, y), 7); }

int DaysInMonth(int m, int y) {
  int nextM = m, nextY = y;
  NextMonth(nextM, nextY);
  return dayNumber(nextM, nextY) - dayNumber(m, y);
}

bool PageCalendar(int key, CalendarBase& base, bool& refused) {
  namespace k = console::key;
  refused = false;
  CalendarBase paged = base;
  switch (key) {
    case k::Down:
      NextMonth(paged.month, paged.year);
      break;
    case k::Up:
      if (--paged.month == 0) {
        paged.month = 12;
        --paged.year;
      }
      break;
    case k::PgDn:
      if (paged.month <= 6) {
        paged.month += 6;
      } else {
        paged.month -= 6;
        ++paged.year;
      }
      break;
    case k::PgUp:
      if (paged.month > 6) {
        paged.month -= 6;
      } else {
        paged.month += 6;
        --paged.year;
      }
      break;
    default:
      return false;
  }
  // A refused page still returns true, so the caller beeps and stays open instead of closing.
  if (ShowsOnlyCalendarYears(paged)) {
    base = paged;
  } else {
    refused = true;
  }
  return true;
}

void ShowCalendar(Program& program) {
  const console::Date today = program.console.Today();
  CalendarBase base{today.month, today.year};
  const int markedDay = today.day;
  notes::OpenNoteWindow(program, kTitle);
  for (;;) {
    DrawMonths(program, base, markedDay);
    const console::Key key = program.console.GetKey();
    bool refused = false;
    if (!PageCalendar(key.code, base, refused)) break;
    if (refused) {
      editor::Beep(program);
      continue;
    }
    // DrawBlock writes only the cells of existing days, so the old month's numbers would otherwise
    // remain around a shorter or shifted one.
    kit::ClearWindow(program.kit, windows::kNote);
  }
  kit::ClearWindow(program.kit, windows::kNote);
  kit::RemoveWindow(program.kit, windows::kNote);
  editor::SetColour(program, editor::kPanelColour);
}

}  // namespace tessel::utilities
