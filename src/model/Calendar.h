#pragma once
// Time on a date and time axis is plain calendar arithmetic: seconds on the
// proleptic Gregorian calendar, counted from 1899-12-31 00:00 (the 1900
// spreadsheet system's day 0, so that a time of day alone is its seconds
// since midnight), with no time zone and no daylight saving: what a chart
// shows is wall-clock time. Nothing here reads a clock; every conversion
// starts from the numbers it is given, never from today's date.
#include <cstdint>

#include "model/extended.h"

namespace model {

inline constexpr int64_t kSecondsPerDay = 86400;

struct CivilDate {
    int64_t year = 1900;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length
    bool operator==(const CivilDate&) const = default;
};

bool isLeapYear(int64_t year);
int daysInMonth(int64_t year, int month);
bool isValidDate(const CivilDate& date);

// Days from 1899-12-31 (day 0) to a valid date, and back: 1900-01-01 is
// day 1, 1900-03-01 day 60, 2024-03-01 day 45351. Exact for any year of
// an int32.
int64_t dayOf(const CivilDate& date);
CivilDate dateOfDay(int64_t day);

// A date's start plus a time of day, in seconds.
Extended secondsAt(const CivilDate& date, int hour = 0, int minute = 0, Extended second = 0);

// The whole days before a moment and the seconds since the last midnight
// (0 <= seconds < 86400). Throws EMathError for a moment that is not
// finite or lies more than a hundred million years away.
struct DayAndTime {
    int64_t day;
    Extended seconds;
};
DayAndTime splitDay(Extended seconds);

// The same moment months calendar months later (earlier when negative), at
// the same time of day; a day beyond the new month's length becomes its
// last day (2024-01-31 + 1 month = 2024-02-29).
Extended addMonths(Extended seconds, int64_t months);

// The 1900 spreadsheet system's day number, as the chart file stores a
// date axis's values: day 1 is 1900-01-01, day 60 the system's fictitious
// 1900-02-29, day 61 1900-03-01; the fraction is the time of day.
// A moment never gives a number in [60, 61). A number there reads as the
// start of 1900-03-01 (the end of the last real day before it).
// secondsFromDayNumber picks, among the moments nearest the number, one
// that gives back exactly that number, wherever there is one: a chart
// loaded and saved again keeps its bytes.
Extended dayNumberFromSeconds(Extended seconds);
Extended secondsFromDayNumber(Extended dayNumber);

}  // namespace model
