/*
 * Reads typed text as a moment by trying one form after another; a parser that returns nothing
 * leaves the text to the next. parseTime first offers the whole text to the ISO parser, then cuts
 * a time of day off the end and gives what is left to the short date, month name and day number
 * parsers in turn. The date parsers build their result through dateReading, and withClock adds the
 * time to it. Cursor and the tokens hold views into the typed text, so that text must outlive
 * them.
 */
#include "model/TimeParsing.h"

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "model/Calendar.h"
#include "platform/AsciiCase.h"

namespace model {

// The fields are filled by position, and the last two have the same type: swapping the full and
// abbreviated names would still compile.
DateLocale systemDateLocale() {
    return DateLocale{platform::shortDateFormat(), platform::decimalSeparator(), platform::monthNames(),
                      platform::abbreviatedMonthNames()};
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads a text from left to right.
class Cursor {
public:
    explicit Cursor(std::string_view s) : s_(s) {}
    bool atEnd() const { return i_ == s_.size(); }
    // The '\0' at the end is neither a digit nor a blank, so the loops built on peek stop there
    // without a bounds check of their own.
    char peek() const { return atEnd() ? '\0' : s_[i_]; }
    std::string_view rest() const { return s_.substr(i_); }
    bool take(char c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }
    void skipBlanks() {
        while (isBlank(peek())) ++i_;
    }
    // A run of digits, the run's length in digits (0: none, nothing read).
    int digits(int64_t& value) {
        value = 0;
        int count = 0;
        // Eighteen digits are below 10^18 and fit int64_t, so value cannot overflow. Further
        // digits stay unread, and the count of 18 is more than the callers accept.
        for (; isDigit(peek()) && count < 18; ++i_, ++count) value = value * 10 + (s_[i_] - '0');
        return count;
    }
    // Every digit from here on.
    std::string_view digitRun() {
        const size_t start = i_;
        while (isDigit(peek())) ++i_;
        return s_.substr(start, i_ - start);
    }
    // Exactly count digits.
    bool digits(int count, int64_t& value) {
        // The whole run must have this length: for count 4, "45352" is refused rather than read as
        // 4535. The position then goes back to the start of the run, but value keeps what was
        // read.
        const size_t start = i_;
        if (digits(value) == count) return true;
        i_ = start;
        return false;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

struct Clock {
    Extended seconds = 0;  // since midnight
    TimeUnit finest = TimeUnit::minute;
};

// h:mm, h:mm:ss or h:mm:ss.fff (',' too, as ISO 8601 allows), then an
// optional AM or PM; the whole text.
std::optional<Clock> parseClock(std::string_view text) {
    // Hours may have one digit, minutes and seconds need two. "9:05 PM" gives hour 21 and minute
    // 5, so 75900 seconds.
    Cursor c(text);
    int64_t hour = 0, minute = 0, second = 0;
    const int hourDigits = c.digits(hour);
    if (hourDigits < 1 || hourDigits > 2 || !c.take(':') || !c.digits(2, minute)) return std::nullopt;
    Clock clock;
    Extended fraction = 0;
    if (c.take(':')) {
        if (!c.digits(2, second)) return std::nullopt;
        clock.finest = TimeUnit::second;
        if (c.take('.') || c.take(',')) {
            // digitRun has no length limit, unlike digits, so a long fraction is read in full. It
            // adds to the seconds while finest stays at second.
            const std::string_view digits = c.digitRun();
            if (digits.empty()) return std::nullopt;
            fraction = std::strtold(("0." + std::string(digits)).c_str(), nullptr);
        }
    }
    c.skipBlanks();
    // What is left must be empty, AM or PM, so other text after the time makes the whole clock
    // fail.
    const std::string_view meridiem = c.rest();
    const bool am = platform::equalIgnoringAsciiCase(meridiem, "AM");
    const bool pm = platform::equalIgnoringAsciiCase(meridiem, "PM");
    if (!meridiem.empty() && !am && !pm) return std::nullopt;
    if (am || pm) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // The remainder turns 12 into 0 before the PM half day is added: 12 AM is 0, 12 PM is 12
        // and 9 PM is 21.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    clock.seconds = static_cast<Extended>(hour * 3600 + minute * 60 + second) + fraction;
    return clock;
}

TimeReading dateReading(const CivilDate& date, TimeUnit finest) { return {secondsAt(date), {finest, false}}; }

// A date of unit day with an optional time after it.
std::optional<TimeReading> withClock(TimeReading date, const std::optional<Clock>& clock) {
    // Without a clock the date passes unchanged. With one, a month or a year alone is refused,
    // since it names no day for the time to belong to.
    if (!clock) return date;
    if (date.display.finest != TimeUnit::day) return std::nullopt;
    return TimeReading{date.seconds + clock->seconds, {clock->finest, false}};
}

std::optional<TimeReading> parseIso(std::string_view text) {
    Cursor c(text);
    // Month and day start at 1, so "2024" stands for 2024-01-01 and "2024-03" for 2024-03-01; only
    // the finest unit tells them from a typed day.
    CivilDate date{0, 1, 1};
    int64_t month = 0, day = 0;
    // Requiring a run of exactly four digits leaves "01.03.2024" and "45352" to the later parsers,
    // while "2024" is taken here as a year.
    if (!c.digits(4, date.year)) return std::nullopt;
    if (c.atEnd()) return dateReading(date, TimeUnit::year);
    if (!c.take('-') || !c.digits(2, month)) return std::nullopt;
    date.month = static_cast<int>(month);
    if (month < 1 || month > 12) return std::nullopt;
    if (c.atEnd()) return dateReading(date, TimeUnit::month);
    if (!c.take('-') || !c.digits(2, day) || day > 31) return std::nullopt;
    date.day = static_cast<int>(day);
    if (!isValidDate(date)) return std::nullopt;
    if (c.atEnd()) return dateReading(date, TimeUnit::day);
    if (!c.take('T') && !isBlank(c.peek())) return std::nullopt;
    // A blank seen by peek is still in the rest and trimmed away here, whereas a 'T' has already
    // been taken.
    const std::optional<Clock> clock = parseClock(trimmed(c.rest()));
    if (!clock) return std::nullopt;
    return withClock(dateReading(date, TimeUnit::day), clock);
}

// Four digits, or two in the fixed window.
std::optional<int64_t> yearOf(int64_t value, int digits) {
    // The number of digits typed decides, not the value: "0024" is the year 24, "24" is 2024 and
    // "30" is 1930. One or three digits are refused.
    if (digits == 4) return value;
    if (digits == 2) return value < 30 ? 2000 + value : 1900 + value;
    return std::nullopt;
}

std::optional<TimeReading> dayReading(std::optional<int64_t> year, int64_t month, int64_t day) {
    // An absent year from yearOf ends here, so callers can pass its result on unchecked. The
    // ranges are tested before month and day are narrowed to int.
    if (!year || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const CivilDate date{*year, static_cast<int>(month), static_cast<int>(day)};
    if (!isValidDate(date)) return std::nullopt;
    return dateReading(date, TimeUnit::day);
}

std::optional<TimeReading> parseShortDate(std::string_view text, const platform::ShortDateFormat& format) {
    Cursor c(text);
    // The three numbers are kept in typed order with their digit counts; the locale's order gives
    // them their meaning only after the whole text has matched.
    int64_t values[3] = {};
    int lengths[3] = {};
    for (int i = 0; i < 3; ++i) {
        c.skipBlanks();
        if (i > 0 && !c.take(format.separator)) return std::nullopt;
        c.skipBlanks();
        lengths[i] = c.digits(values[i]);
        if (lengths[i] == 0 || lengths[i] > 4) return std::nullopt;
    }
    c.skipBlanks();
    c.take(format.separator);  // "2024. 03. 01."
    if (!c.atEnd()) return std::nullopt;
    // Indexes into values, preset for day, month, year. With month first, "3/1/2024" has m = 0 and
    // d = 1, which makes it 1 March.
    int y = 2, m = 1, d = 0;
    if (format.order == platform::DateOrder::monthDayYear) {
        m = 0;
        d = 1;
    } else if (format.order == platform::DateOrder::yearMonthDay) {
        y = 0;
        d = 2;
    }
    // Refuses a year typed where the locale expects the day or month, as in "2024/3/1" with the
    // month first.
    if (lengths[m] > 2 || lengths[d] > 2) return std::nullopt;
    return dayReading(yearOf(values[y], lengths[y]), values[m], values[d]);
}

constexpr const char* kEnglishMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};

// tokens splits at full stops, so a typed word has none; the name loses its trailing ones to
// match, and "Mar." in the locale equals a typed "Mar". An empty name is refused, whatever the
// word.
bool namesMonth(std::string_view word, std::string_view name) {
    while (!name.empty() && name.back() == '.') name.remove_suffix(1);
    return !name.empty() && platform::equalIgnoringAsciiCase(word, name);
}

// 1 to 12, or 0 for a word that is no month's name.
int monthNamed(std::string_view word, const DateLocale& locale) {
    for (int i = 0; i < 12; ++i) {
        const std::string_view english = kEnglishMonths[i];
        if (namesMonth(word, english) || namesMonth(word, english.substr(0, 3)) ||
            namesMonth(word, locale.monthNames[i]) || namesMonth(word, locale.abbreviatedMonthNames[i]))
            return i + 1;
    }
    // "Sept" is neither the full English name nor its first three letters, so it needs its own
    // test.
    return platform::equalIgnoringAsciiCase(word, "Sept") ? 9 : 0;
}

// text points into the string given to tokens; value stays 0 for a word.
struct Token {
    std::string_view text;
    bool number;
    int64_t value;
};

// Words and numbers, split at blanks, commas, dashes, slashes and full
// stops ("1. März 2024", "Mar. 2024", "01-Mar-2024"); a word is a run of
// anything else, UTF-8 letters included.
std::vector<Token> tokens(std::string_view text) {
    constexpr std::string_view kDelimiters = " \t,-/.";
    std::vector<Token> found;
    size_t i = 0;
    while (i < text.size()) {
        if (kDelimiters.find(text[i]) != std::string_view::npos) {
            ++i;
            continue;
        }
        const bool number = isDigit(text[i]);
        size_t end = i;
        // A change between digits and other characters also ends a token, so "1March2024" gives
        // three. The first character fits its own run, so end moves past i and the outer loop
        // advances.
        while (end < text.size() && kDelimiters.find(text[end]) == std::string_view::npos &&
               isDigit(text[end]) == number)
            ++end;
        Token t{text.substr(i, end - i), number, 0};
        if (number) {
            // One number of more than four digits empties the whole list, which parseNamedDate
            // then refuses because it wants two or three tokens.
            if (t.text.size() > 4) return {};
            t.value = std::atoll(std::string(t.text).c_str());
        }
        found.push_back(t);
        i = end;
    }
    return found;
}

std::optional<TimeReading> parseNamedDate(std::string_view text, const DateLocale& locale) {
    const std::vector<Token> t = tokens(text);
    if (t.size() == 2 && !t[0].number && t[1].number) {  // Mar 2024
        const int month = monthNamed(t[0].text, locale);
        // A month with a year alone needs all four digits, so "Mar 24" is refused instead of being
        // taken as 2024.
        if (month == 0 || t[1].text.size() != 4) return std::nullopt;
        return dateReading(CivilDate{t[1].value, month, 1}, TimeUnit::month);
    }
    // Exactly one of the first two tokens must be a number; that one is the day and the other the
    // month, which lets 1 - name find the day below.
    if (t.size() != 3 || !t[2].number || t[0].number == t[1].number) return std::nullopt;
    const size_t name = t[0].number ? 1 : 0;  // 1 March 2024, or March 1, 2024
    const Token& day = t[1 - name];
    const int month = monthNamed(t[name].text, locale);
    if (month == 0 || day.text.size() > 2) return std::nullopt;
    return dayReading(yearOf(t[2].value, static_cast<int>(t[2].text.size())), month, day.value);
}

constexpr Extended kLastDayNumber = 2958465;  // 9999-12-31

std::optional<TimeReading> parseDayNumber(std::string_view text, char decimalSeparator) {
    Cursor c(text);
    int64_t whole = 0;
    const int wholeDigits = c.digits(whole);
    // The last day number has seven digits, so a longer run is out of range before any conversion.
    if (wholeDigits == 0 || wholeDigits > 7) return std::nullopt;
    const bool hasFraction = c.take(decimalSeparator);
    if (hasFraction && c.digitRun().empty()) return std::nullopt;
    // A whole number up to 9999 could be meant as a year, so it is refused here; "1200.5" passes
    // because of its decimal part.
    if (!c.atEnd() || (!hasFraction && whole <= 9999)) return std::nullopt;
    std::string plain(text);
    // The text starts with its digits, so their count is the index of the separator, which becomes
    // the '.' used for the conversion.
    if (hasFraction) plain[static_cast<size_t>(wholeDigits)] = '.';
    const Extended dayNumber = std::strtold(plain.c_str(), nullptr);
    // The bound lies one day further on so that times on the last day pass: 2958465.75 is
    // accepted, 2958466 is not.
    if (dayNumber >= kLastDayNumber + 1) return std::nullopt;
    TimeReading r{secondsFromDayNumber(dayNumber), {TimeUnit::day, false}};
    if (!hasFraction) return r;
    // As fine as the time of day needs: whole minutes or seconds.
    const Extended time = splitDay(r.seconds).seconds;
    const Extended second = std::round(time);
    // A decimal fraction is seldom exact in binary, hence the tolerance. 45352.3 is 25920 seconds
    // into its day, or 432 minutes, and shows minutes; 45352.12345 gives 10666.08 and shows
    // seconds.
    const bool wholeMinute = std::fabs(time - second) < 1e-6L && std::fmod(second, 60) == 0;
    // A whole part of 0 marks a time of day, so 0.5 is displayed as a clock time without a date.
    r.display = {wholeMinute ? TimeUnit::minute : TimeUnit::second, whole == 0};
    return r;
}

}  // namespace

std::optional<TimeReading> parseTime(const std::string& typed, const DateLocale& locale) {
    const std::string_view text = trimmed(typed);
    if (text.empty()) return std::nullopt;
    if (std::optional<TimeReading> iso = parseIso(text)) return iso;
    // A time of day is the last word before and at the first colon, and
    // what follows it (its AM or PM).
    std::string_view datePart = text;
    std::optional<Clock> clock;
    if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
        // In "1 March 2024 9:05 PM" the last blank before the colon precedes the 9, so the clock
        // gets "9:05 PM" and the date part is "1 March 2024".
        const size_t blank = text.find_last_of(" \t", colon);
        const size_t start = blank == std::string_view::npos ? 0 : blank + 1;
        clock = parseClock(text.substr(start));
        // A colon belongs to a time of day alone, so a clock that fails ends the reading without
        // trying the date forms.
        if (!clock) return std::nullopt;
        datePart = trimmed(text.substr(0, start));
        if (datePart.empty()) return TimeReading{clock->seconds, {clock->finest, true}};
    }
    if (std::optional<TimeReading> shortDate = parseShortDate(datePart, locale.shortDate))
        return withClock(*shortDate, clock);
    if (std::optional<TimeReading> named = parseNamedDate(datePart, locale)) return withClock(*named, clock);
    // A day number carries its time in its decimal part, so "45352 12:30" is refused.
    if (clock) return std::nullopt;
    return parseDayNumber(datePart, locale.decimalSeparator);
}

std::string timeFormsMessage(const DateLocale& locale) {
    // The day examples all name 1 March 2024, 45352 included, so the user can compare the forms. A
    // new DateOrder needs a case below, or its short date examples stay empty.
    const std::string s(1, locale.shortDate.separator);
    std::string shortDate;
    switch (locale.shortDate.order) {
        case platform::DateOrder::dayMonthYear: shortDate = "01" + s + "03" + s + "2024"; break;
        case platform::DateOrder::monthDayYear: shortDate = "03" + s + "01" + s + "2024"; break;
        case platform::DateOrder::yearMonthDay: shortDate = "2024" + s + "03" + s + "01"; break;
    }
    return "The text is not a date or time that can be read. Type it in one of these forms:\n"
           "2024-03-01, 2024-03-01 12:30, 2024-03-01T12:30:45, 2024-03, 2024,\n"
           "12:30, 12:30:45, " +
           shortDate + ", " + shortDate +
           " 12:30, Mar 2024, 1 March 2024,\n"
           "or a spreadsheet day number such as 45352 or 45352" +
           locale.decimalSeparator + "5.";
}

}  // namespace model
