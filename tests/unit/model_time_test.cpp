// Time on a date and time axis: calendar arithmetic, the spreadsheet day
// number, what the user types and what is shown.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "model/Calendar.h"
#include "model/TimeFormatting.h"
#include "model/TimeParsing.h"
#include "model/valueMapping.h"
#include "platform/headless/HeadlessDesktop.h"
#include "view/formatDuration.h"

using model::CivilDate;
using model::TimeDisplay;
using model::TimeUnit;

namespace {

// Both month name lists stay empty here, yet "march 2024" and the like still read: the parser
// knows the English names in each locale.
model::DateLocale englishUs() { return {{platform::DateOrder::monthDayYear, '/'}, '.', {}, {}}; }

// The names are UTF-8 bytes, and most short ones end in a full stop while "Mai", "Juni" and "Juli"
// do not, so the parser meets both kinds.
model::DateLocale german() {
    return {{platform::DateOrder::dayMonthYear, '.'},
            ',',
            {"Januar", "Februar", "M\xC3\xA4rz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
             "November", "Dezember"},
            {"Jan.", "Feb.", "M\xC3\xA4r.", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sep.", "Okt.", "Nov.", "Dez."}};
}

// Year first, with a full stop after each part as the short date writes it.
model::DateLocale hungarian() { return {{platform::DateOrder::yearMonthDay, '.'}, ',', {}, {}}; }

// Moments are seconds from 1899-12-31 00:00, the day that dayOf counts as 0. So at(2024, 3, 1) is
// 45351 * 86400 = 3918326400, and a fraction of a second can be given in the last argument.
Extended at(int64_t y, int m, int d, int hour = 0, int minute = 0, Extended second = 0) {
    return model::secondsAt(CivilDate{y, m, d}, hour, minute, second);
}

}  // namespace

// The plain day count and the spreadsheet's number agree up to 59, 1900-02-28, and on all the
// earlier dates here. From 1900-03-01 on the spreadsheet is one ahead, 61 against 60, because it
// counts a 29 February in 1900.
TEST(Calendar, DaysAndSpreadsheetDayNumbersOfKnownDates) {
    struct Case {
        CivilDate date;
        int64_t day;        // from 1899-12-31
        Extended dayNumber;  // the spreadsheet's
    };
    const Case cases[] = {
        {{1899, 12, 31}, 0, 0},           {{1900, 1, 1}, 1, 1},
        {{1900, 2, 28}, 59, 59},          {{1900, 3, 1}, 60, 61},
        {{1904, 2, 29}, 1520, 1521},      {{1970, 1, 1}, 25568, 25569},
        {{2000, 2, 29}, 36584, 36585},    {{2024, 3, 1}, 45351, 45352},
        {{9999, 12, 31}, 2958464, 2958465}, {{1600, 3, 1}, -109512, -109512},
        {{1, 1, 1}, -693594, -693594},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // Both directions are checked on each date, so an error in one that its inverse cancels
        // still shows against the fixed number.
        EXPECT_EQ(model::dayOf(c.date), c.day);
        EXPECT_EQ(model::dateOfDay(c.day), c.date);
        EXPECT_EQ(model::dayNumberFromSeconds(model::secondsAt(c.date)), c.dayNumber);
    }
    EXPECT_TRUE(model::isLeapYear(2000));
    EXPECT_FALSE(model::isLeapYear(1900));
    EXPECT_FALSE(model::isValidDate({1900, 2, 29}));
    EXPECT_TRUE(model::isValidDate({2024, 2, 29}));
    EXPECT_FALSE(model::isValidDate({2023, 2, 29}));
    // Before the year 1 too: year 0 is a leap year, and a day after the last
    // of year -1 is the first of year 0.
    EXPECT_EQ(model::dayOf({0, 3, 1}) - model::dayOf({0, 2, 28}), 2);
    EXPECT_EQ(model::dateOfDay(model::dayOf({-1, 12, 31}) + 1), (CivilDate{0, 1, 1}));
    EXPECT_EQ(model::dayOf({1, 1, 1}) - model::dayOf({0, 1, 1}), 366);
    // The Gregorian calendar repeats after 400 years: 400 * 365 days plus 97 leap days are 146097,
    // below the year 1 as well.
    EXPECT_EQ(model::dayOf({-400, 1, 1}) - model::dayOf({0, 1, 1}), -146097);
}

// The spreadsheet's day 60 is a 1900-02-29 that never was: its moments
// read as the start of the next real day, and no moment writes it.
TEST(Calendar, TheFictitiousLeapDayOf1900) {
    EXPECT_EQ(model::secondsFromDayNumber(59.5L), at(1900, 2, 28, 12));
    EXPECT_EQ(model::secondsFromDayNumber(60), at(1900, 3, 1));
    EXPECT_EQ(model::secondsFromDayNumber(60.75L), at(1900, 3, 1));
    // Past the fictitious day one day comes off the number: 61.25 is day 60 from 1899-12-31, and a
    // quarter of a day is 6 hours.
    EXPECT_EQ(model::secondsFromDayNumber(61.25L), at(1900, 3, 1, 6));
    EXPECT_EQ(model::dayNumberFromSeconds(at(1900, 2, 28, 23, 59, 59)), 59 + 86399.0L / 86400);
    EXPECT_EQ(model::dayNumberFromSeconds(at(1900, 3, 1)), 61);
    // A microsecond before March the number is still below 60 and at midnight it is 61, so the
    // written numbers jump over the whole range from 60 up to 61.
    EXPECT_EQ(model::dayNumberFromSeconds(at(1900, 3, 1) - 1e-6L) < 60, true);
}

// What a chart file stores reads back to a moment that stores the same
// bytes again, for whole seconds and any fraction alike.
TEST(Calendar, StoredDayNumbersReadBackToTheSameNumber) {
    // The fixed seed gives the same sequence of numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(29);
    // About the end of 1804 to 2121, so the moments fall on both sides of day 0 and of the
    // fictitious leap day.
    std::uniform_int_distribution<int64_t> seconds(-3000000000LL, 7000000000LL);
    std::uniform_real_distribution<double> fraction(0, 1);
    for (int i = 0; i < 200000; ++i) {
        // Odd passes add a fraction of a second, even ones stay whole for the stricter check at
        // the end of the loop.
        const Extended moment = static_cast<Extended>(seconds(random)) + (i % 2 ? fraction(random) : 0);
        const Extended stored = model::dayNumberFromSeconds(moment);
        const Extended loaded = model::secondsFromDayNumber(stored);
        // The stored numbers are compared, not the moments: a day number may round a fraction of a
        // second, but storing what was loaded must not drift any further.
        ASSERT_EQ(model::dayNumberFromSeconds(loaded), stored) << static_cast<double>(moment);
        if (i % 2 == 0) {
            ASSERT_EQ(loaded, moment);  // a whole second comes back as itself
        }
    }
}

// The day is cut to the target month's length only at the end of the whole step: two months from
// 31 January give 31 March, although one month gives 29 February. A step back may cross several
// year ends, as 13 months before January 1900 is December 1898.
TEST(Calendar, MonthStepsKeepTheDayOrTakeTheMonthsLast) {
    EXPECT_EQ(model::addMonths(at(2024, 1, 31, 8, 15), 1), at(2024, 2, 29, 8, 15));
    EXPECT_EQ(model::addMonths(at(2023, 1, 31), 1), at(2023, 2, 28));
    EXPECT_EQ(model::addMonths(at(2024, 1, 31), 2), at(2024, 3, 31));
    EXPECT_EQ(model::addMonths(at(2024, 3, 31), -1), at(2024, 2, 29));
    EXPECT_EQ(model::addMonths(at(2024, 2, 29), 12), at(2025, 2, 28));
    EXPECT_EQ(model::addMonths(at(1900, 1, 15), -13), at(1898, 12, 15));
}

// The day is rounded down, not towards zero, so the seconds are never negative: -0.25 s is day -1
// with 86399.75 s.
TEST(Calendar, SplitDayKeepsTheTimeWithinItsDay) {
    const model::DayAndTime before = model::splitDay(-0.25L);
    EXPECT_EQ(before.day, -1);
    EXPECT_EQ(before.seconds, 86400 - 0.25L);
    // The largest representable moment before midnight. Its seconds must stay below 86400 and not
    // round up to a full day, or the time would belong to the next date.
    const model::DayAndTime lastInstant = model::splitDay(std::nextafter(at(2024, 3, 1), -HUGE_VALL));
    EXPECT_EQ(lastInstant.day, model::dayOf({2024, 2, 29}));
    EXPECT_LT(lastInstant.seconds, 86400);
    // 1e30 s is about 1.2e25 days, more than a 64-bit day count holds, so it has to throw, as does
    // a moment that is not a number.
    EXPECT_THROW(model::splitDay(1e30L), EMathError);
    EXPECT_THROW(model::splitDay(NAN), EMathError);
}

// Every day of two centuries, typed in each date form, stored as a day
// number and read back, shows as the day typed. The expected day numbers
// and texts come from a count of their own. No code of the calendar reads a
// clock (the model_reads_no_clock test proves it), so the result does not
// depend on the day the test runs: it cannot roll over at a month's end.
TEST(Calendar, EveryDayFrom1900To2100RoundTripsThroughEveryForm) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr const char* kNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};
    const model::DateLocale us = englishUs(), de = german();
    // The loop headers advance this by one for each day from 1900-01-01, number 1, without asking
    // the calendar under test.
    Extended dayNumber = 1;
    for (int year = 1900; year <= 2100; ++year) {
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        for (int month = 1; month <= 12; ++month) {
            // The bool counts as 1, which gives February its 29th day in leap years.
            for (int day = 1; day <= kLengths[month - 1] + (month == 2 && leap); ++day, ++dayNumber) {
                // The header has just made 60 out of 59, 1900-02-28. The next real day, 1 March,
                // is 61.
                if (dayNumber == 60) ++dayNumber;  // the spreadsheet's 1900-02-29
                char iso[40], dmy[40], mdy[40];
                std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
                std::snprintf(dmy, sizeof dmy, "%02d.%02d.%04d", day, month, year);
                // Unpadded, as in 3/1/2024, while the German form above has leading zeros:
                // 01.03.2024.
                std::snprintf(mdy, sizeof mdy, "%d/%d/%d", month, day, year);
                const std::string named = std::to_string(day) + " " + kNames[month - 1] + " " + std::to_string(year);
                const std::optional<model::TimeReading> typed = model::parseTime(iso, us);
                ASSERT_TRUE(typed) << iso;
                ASSERT_EQ(typed->display, (TimeDisplay{TimeUnit::day, false})) << iso;
                // Compares the whole reading, display included, so each form has to give the same
                // unit as the ISO text and not just the same moment.
                ASSERT_EQ(model::parseTime(dmy, de), typed) << dmy;
                ASSERT_EQ(model::parseTime(mdy, us), typed) << mdy;
                ASSERT_EQ(model::parseTime(named, de), typed) << named;
                const Extended stored = model::dayNumberFromSeconds(typed->seconds);
                ASSERT_EQ(stored, dayNumber) << iso;
                const Extended loaded = model::secondsFromDayNumber(stored);
                ASSERT_EQ(loaded, typed->seconds) << iso;
                ASSERT_EQ(model::formatTime(loaded, typed->display), iso);
            }
        }
    }
    // 201 years of 365 days are 73365, plus 49 leap days (1904 to 2096) and the fictitious one
    // make 73415. Counted from 1, the number after the last day is 73416.
    EXPECT_EQ(dayNumber, 73416);  // 2101-01-01
}

TEST(TimeParsing, EachFormInEachLocaleOrder) {
    struct Case {
        const char* text;
        model::DateLocale locale;
        Extended seconds;
        TimeDisplay display;
    };
    // The second member is true for a reading with a time of day and no date. Its seconds then
    // count from midnight of day 0, so "12:30" is 45000.
    const TimeDisplay year{TimeUnit::year}, month{TimeUnit::month}, day{TimeUnit::day}, minute{TimeUnit::minute},
        second{TimeUnit::second}, clockMinute{TimeUnit::minute, true}, clockSecond{TimeUnit::second, true};
    const model::DateLocale us = englishUs(), de = german(), hu = hungarian();
    // A two-digit year 24 reads as 2024 but 30 as 1930. "2024" is a year, while "2024.5" is a day
    // number, noon of 1905-07-16. The fraction of a day number picks the unit: none gives the day,
    // .5 the minute, and .00001, which is 0.864 s, the second. Below 1, as in 0.75, only a clock
    // time is left, 18:00.
    const Case cases[] = {
        // ISO 8601, whatever the locale
        {"2024-03-01", de, at(2024, 3, 1), day},
        {"  2024-03-01 12:30 ", us, at(2024, 3, 1, 12, 30), minute},
        {"2024-03-01T12:30:45", hu, at(2024, 3, 1, 12, 30, 45), second},
        {"2024-03-01T12:30:45.25", us, at(2024, 3, 1, 12, 30, 45.25L), second},
        {"2024-03", us, at(2024, 3, 1), month},
        {"2024", de, at(2024, 1, 1), year},
        {"1900-02-28", us, at(1900, 2, 28), day},
        {"2024-02-29", us, at(2024, 2, 29), day},
        // a time of day
        {"12:30", us, 45000, clockMinute},
        {"9:05:07", de, 9 * 3600 + 5 * 60 + 7, clockSecond},
        {"00:00", us, 0, clockMinute},
        {"23:59:59", us, 86399, clockSecond},
        {"12:00 AM", us, 0, clockMinute},
        {"9:30 pm", us, 21 * 3600 + 1800, clockMinute},
        // the locale's short date
        {"01.03.2024", de, at(2024, 3, 1), day},
        {"1.3.2024 08:15", de, at(2024, 3, 1, 8, 15), minute},
        {"3/1/2024", us, at(2024, 3, 1), day},
        {"3/1/2024 2:30 PM", us, at(2024, 3, 1, 14, 30), minute},
        {"03/01/24", us, at(2024, 3, 1), day},
        {"12/31/30", us, at(1930, 12, 31), day},
        {"2024. 03. 01.", hu, at(2024, 3, 1), day},
        {"2024.3.1", hu, at(2024, 3, 1), day},
        // month names, English and the locale's
        {"Mar 2024", us, at(2024, 3, 1), month},
        {"march 2024", de, at(2024, 3, 1), month},
        {"1 March 2024", us, at(2024, 3, 1), day},
        {"March 1, 2024", us, at(2024, 3, 1), day},
        {"Sept 30 2024 18:00", us, at(2024, 9, 30, 18), minute},
        {"01-Mar-2024", us, at(2024, 3, 1), day},
        {"1. M\xC3\xA4rz 2024", de, at(2024, 3, 1), day},
        {"M\xC3\xA4r. 2024", de, at(2024, 3, 1), month},
        {"31. Dez. 1999 23:59:30", de, at(1999, 12, 31, 23, 59, 30), second},
        // spreadsheet day numbers
        {"45352", us, at(2024, 3, 1), day},
        {"45352.5", us, at(2024, 3, 1, 12), minute},
        {"45352,25", de, at(2024, 3, 1, 6), minute},
        {"45352.00001", us, at(2024, 3, 1) + 0.864L, second},
        {"2024.5", us, at(1905, 7, 16, 12), minute},
        {"0.75", us, 18 * 3600, clockMinute},
        {"1.5", us, at(1900, 1, 1, 12), minute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<model::TimeReading> r = model::parseTime(c.text, c.locale);
        // The reading is dereferenced next, so a refused text has to end the test here.
        ASSERT_TRUE(r);
        // A decimal such as 45352.00001 has no exact binary value, hence a tolerance of a
        // microsecond rather than equality.
        EXPECT_NEAR(static_cast<double>(r->seconds), static_cast<double>(c.seconds), 1e-6);
        EXPECT_EQ(r->display, c.display);
    }
}

TEST(TimeParsing, TextsInNoFormOrOfNoRealDateAreRefused) {
    const model::DateLocale us = englishUs(), de = german();
    // Among these, 60 is the day that never was, refused when typed although secondsFromDayNumber
    // accepts it from a file, and 2958466 is one past 9999-12-31. The 12-hour clock runs from 1 to
    // 12, so neither 13:00 PM nor 0:30 AM exists, and a time may only follow a full date, not a
    // month.
    const char* refusedEverywhere[] = {
        "", "  ", "2024-02-30", "1900-02-29", "2023-02-29", "2024-13", "2024-3-1x", "24:00", "12:60", "12:30:60",
        "13:00 PM", "0:30 AM", "12:30:45.", "2024-03-01Z", "2024-03-01T12:30Z", "2024-03 12:30", "Mar 2024 12:30",
        "Mar 24", "Foo 2024", "1 March", "60", "9999.x", "2958466", "20240301", "-5.5", "1e5", "12:30 12:30"};
    for (const char* text : refusedEverywhere) {
        EXPECT_FALSE(model::parseTime(text, us)) << text;
        EXPECT_FALSE(model::parseTime(text, de)) << text;
    }
    // Each locale's short date and decimal separator, not the other's.
    EXPECT_FALSE(model::parseTime("3/1/2024", de));
    EXPECT_FALSE(model::parseTime("01.03.2024", us));
    // This and the next text have the right shape for their locale, so it is the date itself that
    // has to be refused.
    EXPECT_FALSE(model::parseTime("32.01.2024", de));
    EXPECT_FALSE(model::parseTime("2/30/2024", us));
    EXPECT_FALSE(model::parseTime("45352.5", de));
    EXPECT_FALSE(model::parseTime("45352,5", us));
    EXPECT_FALSE(model::parseTime("1. M\xC3\xA4rz 2024", us));  // German names only in German
}

TEST(TimeParsing, TheRefusalShowsTheFormsInTheLocalesOwnWay) {
    EXPECT_EQ(model::timeFormsMessage(englishUs()),
              "The text is not a date or time that can be read. Type it in one of these forms:\n"
              "2024-03-01, 2024-03-01 12:30, 2024-03-01T12:30:45, 2024-03, 2024,\n"
              "12:30, 12:30:45, 03/01/2024, 03/01/2024 12:30, Mar 2024, 1 March 2024,\n"
              "or a spreadsheet day number such as 45352 or 45352.5.");
    // The local variable hides the function of the same name, even in its own initializer, hence
    // the leading colons.
    const std::string german = model::timeFormsMessage(::german());
    EXPECT_NE(german.find("01.03.2024, 01.03.2024 12:30"), std::string::npos);
    // The comma is the German decimal separator, the full stop ends the sentence.
    EXPECT_NE(german.find("45352,5."), std::string::npos);
    EXPECT_NE(model::timeFormsMessage(hungarian()).find("2024.03.01,"), std::string::npos);
}

TEST(TimeParsing, TheSystemLocaleComesFromThePlatform) {
    platform::ShortDateFormat& format = headless::desktop().shortDate;
    const platform::ShortDateFormat was = format;
    format = {platform::DateOrder::dayMonthYear, '-'};
    const model::DateLocale locale = model::systemDateLocale();
    // Put back before the checks, as the desktop is shared with other tests. It also shows that
    // the locale holds its own copy of the format, since the parsing comes afterwards.
    format = was;
    // With the day first, 01-03-2024 is 1 March. The dashes do not make it an ISO date, which
    // begins with the year.
    EXPECT_EQ(model::parseTime("01-03-2024", locale), (model::TimeReading{at(2024, 3, 1), {TimeUnit::day, false}}));
    EXPECT_EQ(model::parseTime("Mar 2024", locale)->seconds, at(2024, 3, 1));
}

TEST(TimeFormatting, IsoTextDownToTheFinestUnitRoundedToIt) {
    struct Case {
        Extended seconds;
        TimeDisplay display;
        const char* text;
    };
    const TimeDisplay year{TimeUnit::year}, month{TimeUnit::month}, day{TimeUnit::day}, minute{TimeUnit::minute},
        second{TimeUnit::second}, clockMinute{TimeUnit::minute, true}, clockSecond{TimeUnit::second, true};
    // A moment is rounded to the unit first and split into date and time afterwards, so the carry
    // reaches the day, month and year. Halves go up: March has 15.5 days on each side of the 16th
    // at noon, and 183 of the 366 days of 2024 have passed when 2 July begins.
    const Case cases[] = {
        {at(2024, 3, 1), day, "2024-03-01"},
        {at(2024, 3, 1, 12, 30), minute, "2024-03-01 12:30"},
        {at(2024, 3, 1, 12, 30, 45), second, "2024-03-01 12:30:45"},
        {at(2024, 3, 1, 23, 59, 40), minute, "2024-03-02 00:00"},  // across midnight
        {at(2023, 12, 31, 23, 59, 59.5L), second, "2024-01-01 00:00:00"},
        {at(2024, 2, 29, 12), day, "2024-03-01"},
        {at(2024, 2, 29, 11, 59, 59), day, "2024-02-29"},
        {at(2024, 3, 16, 12), month, "2024-04"},  // half of March's 31 days
        {at(2024, 3, 16, 11), month, "2024-03"},
        {at(2024, 7, 2), year, "2025"},  // half of a leap year's 366 days
        {at(2024, 7, 1, 23), year, "2024"},
        {45000, clockMinute, "12:30"},
        {86400 + 3600, clockMinute, "01:00"},  // the next day's clock
        {-1800, clockMinute, "23:30"},
        {at(2024, 3, 1, 6, 7, 8), clockSecond, "06:07:08"},
        {at(-44, 3, 15), day, "-0044-03-15"},
        {at(12345, 1, 1), year, "12345"},
        {at(1, 1, 1), day, "0001-01-01"},
    };
    for (const Case& c : cases) EXPECT_EQ(model::formatTime(c.seconds, c.display), c.text);
    EXPECT_EQ(model::dateTimeText(at(2024, 3, 1, 12, 30, 45.6L)), "2024-03-01 12:30:46");
    EXPECT_THROW(model::formatTime(INFINITY, day), EMathError);
}

// The value is cut to two significant digits, so 18.26 days show as "18 d". Below one second the
// unit stays the second, however small the value.
TEST(TimeFormatting, ADurationInTheLargestUnitThatKeepsItAboveOne) {
    EXPECT_EQ(formatDurationWith(3.2L * 3600, '.'), "3.2 h");
    EXPECT_EQ(formatDurationWith(3.2L * 3600, ','), "3,2 h");
    EXPECT_EQ(formatDurationWith(45, '.'), "45 s");
    EXPECT_EQ(formatDurationWith(0.25L, '.'), "0.25 s");
    EXPECT_EQ(formatDurationWith(0.0005L, '.'), "0.0005 s");
    EXPECT_EQ(formatDurationWith(90, '.'), "1.5 min");
    EXPECT_EQ(formatDurationWith(86400 * 18.26L, '.'), "18 d");
    EXPECT_EQ(formatDurationWith(0, '.'), "0 s");
}

// An axis read by the mapping: its ends one second apart, then a century.
TEST(TimeAxis, EndsOneSecondOrOneCenturyApart) {
    const model::DateLocale us = englishUs();
    // Lays the x axis over pixels 0 to 1000 between the two moments, and a y axis from 0 at pixel
    // 100 up to 1 at pixel 0. Both texts must be readable, as the results are dereferenced
    // unchecked.
    const auto axisFrom = [&](const char* first, const char* second) {
        CalibrationAxis x(true), y(false);
        x.point[0] = {{0, 100}, model::parseTime(first, us)->seconds, true};
        x.point[1] = {{1000, 100}, model::parseTime(second, us)->seconds, true};
        x.axisDefined = true;
        y.point[0] = {{0, 100}, 0, true};
        y.point[1] = {{0, 0}, 1, true};
        y.axisDefined = true;
        return std::pair{x, y};
    };
    {
        const auto [x, y] = axisFrom("2024-03-01 23:59:59", "2024-03-02T00:00:00");
        const ValueMapper map(x, y);
        // One pixel is a millisecond, so pixel 250 lies 0.25 s after the start. The difference is
        // taken before the cast: near 3.9e9 s a double has steps of about 5e-7 s, close to the
        // tolerance.
        EXPECT_NEAR(static_cast<double>(map.values({250, 50}).x - at(2024, 3, 1, 23, 59, 59)), 0.25, 1e-6);
        // 0.4 s past 23:59:59 rounds back to it, and 0.6 s in the next line rounds on across
        // midnight.
        EXPECT_EQ(model::formatTime(map.values({400, 50}).x, {TimeUnit::second}), "2024-03-01 23:59:59");
        EXPECT_EQ(model::formatTime(map.values({600, 50}).x, {TimeUnit::second}), "2024-03-02 00:00:00");
        // Half a pixel on this axis: 0.5 * 1 s / 1000.
        EXPECT_EQ(formatDurationWith(0.5L / 1000, '.'), "0.0005 s");
        for (int i = 0; i < 2; ++i) {  // the ends as the file stores them
            const Extended v = x.point[i].value;
            EXPECT_EQ(model::secondsFromDayNumber(model::dayNumberFromSeconds(v)), v);
        }
    }
    {
        const auto [x, y] = axisFrom("1924-03-01", "2024-03-01");
        const ValueMapper map(x, y);
        // 36525 days: the middle is half a day past 18262 days.
        const Extended middle = at(1924, 3, 1) + (18262 + 0.5L) * 86400;
        EXPECT_NEAR(static_cast<double>(map.values({500, 50}).x - middle), 0, 1e-3);
        // Fifty years of 365 days and 12 leap days, 1928 to 1972, are the 18262 days, so the extra
        // half day is noon on 1 March 1974.
        EXPECT_EQ(model::formatTime(map.values({500, 50}).x, {TimeUnit::minute}), "1974-03-01 12:00");
        EXPECT_EQ(model::formatTime(map.values({1000, 50}).x, {TimeUnit::day}), "2024-03-01");
        // Half a pixel again, now 0.5 * 36525 / 1000 = 18.2625 days.
        EXPECT_EQ(formatDurationWith(0.5L * 36525 * 86400 / 1000, '.'), "18 d");
    }
}
