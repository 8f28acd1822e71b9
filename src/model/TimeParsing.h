#pragma once
// What the user types at the end of a date and time axis, read as a moment
// (seconds, see Calendar.h) and the finest unit typed. The forms, tried in
// this order (blanks around the text are ignored):
//   ISO 8601      2024-03-01, 2024-03-01 12:30, 2024-03-01T12:30:45,
//                 2024-03 (a month), 2024 (a year: four digits)
//   time of day   12:30, 12:30:45, 12:30:45.25, 9:05 PM (on a time-only axis)
//   short date    the locale's order and separator, day and month of one
//                 or two digits, a year of four or two (00-29 are 20xx,
//                 30-99 19xx: a fixed window): 01.03.2024, 3/1/2024
//   month names   English or the locale's, full or abbreviated, any letter
//                 case for A-Z: Mar 2024, March 2024, 1 March 2024,
//                 1. März 2024, March 1, 2024, 01-Mar-2024
//   day number    of the 1900 spreadsheet system, with the locale's decimal
//                 separator: a number above 9999 or with a decimal part,
//                 up to 2958465 (9999-12-31): 45352, 45352.5; below 1
//                 (0.5) a time of day
// Every date form but a month or year alone may be followed by a blank and
// a time of day. Dates are proleptic Gregorian; hours run 0-23 (1-12 with
// AM or PM), minutes and seconds 0-59.
#include <optional>
#include <string>

#include "model/TimeAxis.h"
#include "model/extended.h"
#include "platform/Locale.h"

namespace model {

struct DateLocale {
    platform::ShortDateFormat shortDate;
    char decimalSeparator = '.';
    platform::MonthNames monthNames;  // an empty name matches nothing
    platform::MonthNames abbreviatedMonthNames;
};

// The user's locale, from the platform.
DateLocale systemDateLocale();

struct TimeReading {
    Extended seconds = 0;
    TimeDisplay display;  // the finest unit typed; clockOnly for a time of day alone
    bool operator==(const TimeReading&) const = default;
};

// Nothing for a text in none of the forms or naming no real date or time.
std::optional<TimeReading> parseTime(const std::string& text, const DateLocale& locale);

// What to show the user when parseTime reads nothing: the forms it accepts,
// with the locale's short date and decimal separator in the examples.
std::string timeFormsMessage(const DateLocale& locale);

}  // namespace model
