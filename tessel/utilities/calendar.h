// The six-month calendar of F2 in the main menu: the month before the base
// month and the five after it, today's day marked in the base month, paged
// by month (Up, Down) and by half year (PgUp, PgDn).
#pragma once

namespace tessel {
struct Program;
}

namespace tessel::utilities {

// The calendar's years: paging never shows a month outside them.
inline constexpr int kFirstCalendarYear = 1;
inline constexpr int kLastCalendarYear = 9999;

// A day count for month m (1-12) of year y: January and February count as
// months 13 and 14 of the year before, and the count is
// ⌊1461 Z / 4⌋ + ⌊153 M / 5⌋ with M the month so counted plus one and Z the
// year so counted less 1900. That count takes every fourth year as a leap
// year; the century rule of the Gregorian calendar is added here, so the
// months come out right for every year, not only 1901 to 2099 (where the
// value is the plain count).
int dayNumber(int m, int y);
// The weekday of the first day of month m of year y, Monday 0 … Sunday 6.
int FirstWeekday(int m, int y);
// The number of days of month m of year y.
int DaysInMonth(int m, int y);

// The base month and year the calendar shows (block 1 is this month).
struct CalendarBase {
  int month = 1;
  int year = 2000;
  bool operator==(const CalendarBase&) const = default;
};
// Pages `base` by the key (Up, Down, PgUp, PgDn). Returns false for any
// other key (the calendar closes); `refused` is set, and `base` kept, when
// the page would show a month outside the calendar's years.
bool PageCalendar(int key, CalendarBase& base, bool& refused);

// F2: shows the calendar in the big window until a key other than the
// paging keys; the screen beneath comes back and the panel colour is set.
void ShowCalendar(Program& program);

}  // namespace tessel::utilities
