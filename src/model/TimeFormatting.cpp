/*
 * Turns a moment in seconds into ISO 8601 text by rounding first and splitting into calendar
 * fields afterwards. The rounded day goes through dateOfDay, so a carry reaches the month and year
 * by itself. dateTimeText and isInSpreadsheetYears both round to the second through the same
 * helper, so they agree on the year even next to a year's end.
 */
#include "model/TimeFormatting.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/Calendar.h"

namespace model {

namespace {

// A moment rounded to a whole unit, as its day and the whole seconds since
// that day's midnight.
struct Rounded {
    int64_t day;
    int64_t secondOfDay;
};

Rounded roundedTo(Extended seconds, TimeUnit unit) {
    const DayAndTime split = splitDay(seconds);
    Rounded r{split.day, 0};
    if (unit == TimeUnit::second || unit == TimeUnit::minute) {
        const Extended step = unit == TimeUnit::second ? 1 : 60;
        r.secondOfDay = static_cast<int64_t>(std::round(split.seconds / step) * step);
        // 23:59:59.6 rounds to 86400, which clockText would show as 24:00:00; the carry makes it
        // 00:00:00 of the next day.
        if (r.secondOfDay == kSecondsPerDay) {
            ++r.day;
            r.secondOfDay = 0;
        }
        return r;
    }
    if (unit == TimeUnit::day) {
        if (split.seconds >= kSecondsPerDay / 2) ++r.day;
        return r;
    }
    // A month or a year: the nearer of its start and the next one's.
    const CivilDate date = dateOfDay(split.day);
    const CivilDate start{date.year, unit == TimeUnit::month ? date.month : 1, 1};
    const int64_t startDay = dayOf(start);
    // Start plus length is the first day of the next month, so December leads into January without
    // a case of its own.
    const int64_t nextDay = dayOf(unit == TimeUnit::month ? dateOfDay(startDay + daysInMonth(date.year, date.month))
                                                          : CivilDate{date.year + 1, 1, 1});
    const Extended sinceStart = static_cast<Extended>((split.day - startDay) * kSecondsPerDay) + split.seconds;
    // An exact half goes up: 2024 has 366 days, so 2024-07-02 00:00, 183 days after the start,
    // becomes 2025.
    r.day = 2 * sinceStart >= static_cast<Extended>((nextDay - startDay) * kSecondsPerDay) ? nextDay : startDay;
    return r;
}

std::string yearText(int64_t year) {
    char buf[32];
    // The sign is written apart because %04lld would count it in the width: -5 gives -0005, not
    // -005.
    std::snprintf(buf, sizeof buf, "%s%04lld", year < 0 ? "-" : "", static_cast<long long>(std::llabs(year)));
    return buf;
}

// Needs v in 0 to 99; a larger value would give a first character that is no digit.
std::string twoDigits(int64_t v) {
    return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

std::string clockText(int64_t secondOfDay, bool withSeconds) {
    std::string text = twoDigits(secondOfDay / 3600) + ":" + twoDigits(secondOfDay / 60 % 60);
    if (withSeconds) text += ":" + twoDigits(secondOfDay % 60);
    return text;
}

}  // namespace

std::string formatTime(Extended seconds, const TimeDisplay& display) {
    const Rounded r = roundedTo(seconds, display.finest);
    const bool withSeconds = display.finest == TimeUnit::second;
    const bool withClock = withSeconds || display.finest == TimeUnit::minute;
    // A finest unit of day or coarser has no clock to show, so clockOnly has no effect there.
    if (display.clockOnly && withClock) return clockText(r.secondOfDay, withSeconds);
    const CivilDate date = dateOfDay(r.day);
    std::string text = yearText(date.year);
    if (display.finest == TimeUnit::year) return text;
    text += "-" + twoDigits(date.month);
    if (display.finest == TimeUnit::month) return text;
    text += "-" + twoDigits(date.day);
    if (withClock) text += " " + clockText(r.secondOfDay, withSeconds);
    return text;
}

std::string dateTimeText(Extended seconds) { return formatTime(seconds, TimeDisplay{TimeUnit::second, false}); }

bool isInSpreadsheetYears(Extended seconds) {
    const int64_t year = dateOfDay(roundedTo(seconds, TimeUnit::second).day).year;
    return year >= 1 && year <= 9999;
}

}  // namespace model
