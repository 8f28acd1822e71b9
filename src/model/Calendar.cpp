#include "model/Calendar.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

// The civil-date algorithms count days in eras of 400 years (146097 days)
// from 0000-03-01, so that a leap day is the last day of its year; day 0
// here lies 693900 days after that origin.
constexpr int64_t kDaysFromEraOriginToDay0 = 693900;
constexpr int64_t kDaysPerEra = 146097;

// Floor division: the eras before the origin count downwards.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Beyond this the day count no longer fits the algorithms' products (and
// no chart spans it).
constexpr Extended kFarthestSeconds = 1e8L * 366 * kSecondsPerDay;

}  // namespace

bool isLeapYear(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonth(int64_t year, int month) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

bool isValidDate(const CivilDate& date) {
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= daysInMonth(date.year, date.month);
}

int64_t dayOf(const CivilDate& date) {
    const int64_t year = date.year - (date.month <= 2);  // the year from March on
    const int64_t era = floorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    const int64_t monthFromMarch = date.month > 2 ? date.month - 3 : date.month + 9;
    const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * kDaysPerEra + dayOfEra - kDaysFromEraOriginToDay0;
}

CivilDate dateOfDay(int64_t day) {
    const int64_t fromOrigin = day + kDaysFromEraOriginToDay0;
    const int64_t era = floorDiv(fromOrigin, kDaysPerEra);
    const int64_t dayOfEra = fromOrigin - era * kDaysPerEra;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    date.year = yearOfEra + era * 400 + (date.month <= 2);
    return date;
}

Extended secondsAt(const CivilDate& date, int hour, int minute, Extended second) {
    return static_cast<Extended>(dayOf(date) * kSecondsPerDay + hour * 3600 + minute * 60) + second;
}

DayAndTime splitDay(Extended seconds) {
    fpcheck::checked(seconds);
    if (std::fabs(seconds) > kFarthestSeconds) throw EMathError(fpcheck::kOverflow);
    DayAndTime split{static_cast<int64_t>(std::floor(seconds / kSecondsPerDay)), 0};
    // The quotient may round across a midnight; the remainder is exact.
    split.seconds = seconds - static_cast<Extended>(split.day * kSecondsPerDay);
    if (split.seconds < 0) {
        --split.day;
        split.seconds += kSecondsPerDay;
    }
    if (split.seconds >= kSecondsPerDay) {
        ++split.day;
        split.seconds -= kSecondsPerDay;
    }
    return split;
}

Extended addMonths(Extended seconds, int64_t months) {
    const DayAndTime split = splitDay(seconds);
    const CivilDate from = dateOfDay(split.day);
    const int64_t monthIndex = from.year * 12 + (from.month - 1) + months;
    CivilDate to;
    to.year = floorDiv(monthIndex, 12);
    to.month = static_cast<int>(monthIndex - to.year * 12) + 1;
    to.day = std::min(from.day, daysInMonth(to.year, to.month));
    return secondsAt(to) + split.seconds;
}

namespace {

constexpr Extended kFirstDayAfterLeapDay = 60;  // 1900-03-01 in days from day 0

}  // namespace

Extended dayNumberFromSeconds(Extended seconds) {
    fpcheck::checked(seconds);
    const Extended days = seconds / kSecondsPerDay;
    // From 1900-03-01 on, the system counts its 1900-02-29 too.
    return seconds >= kFirstDayAfterLeapDay * kSecondsPerDay ? days + 1 : days;
}

Extended secondsFromDayNumber(Extended dayNumber) {
    fpcheck::checked(dayNumber);
    if (dayNumber >= kFirstDayAfterLeapDay && dayNumber < kFirstDayAfterLeapDay + 1)
        return kFirstDayAfterLeapDay * kSecondsPerDay;
    const Extended days = dayNumber < kFirstDayAfterLeapDay ? dayNumber : dayNumber - 1;
    const Extended nearest = fpcheck::checked(days * kSecondsPerDay);
    // A whole second is what was typed, most often: where it gives the
    // number, it is the moment.
    if (const Extended second = std::round(nearest); dayNumberFromSeconds(second) == dayNumber) return second;
    // Both directions round, so the nearest moment may give back a
    // neighbour of the number; one a step or two beside it gives the
    // number itself wherever a moment does.
    Extended moment = nearest;
    for (int step = 0; step < 4; ++step) {
        const Extended back = dayNumberFromSeconds(moment);
        if (back == dayNumber) return moment;
        moment = std::nextafter(moment, back < dayNumber ? HUGE_VALL : -HUGE_VALL);
    }
    return nearest;
}

}  // namespace model
