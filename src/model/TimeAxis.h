#pragma once
// Which axes count time, and how finely a date and time axis shows its
// values: down to the finest unit typed at its ends.
#include <algorithm>
#include <cstdint>

namespace model {

// Coarsest first: a finer unit compares greater.
enum class TimeUnit : uint8_t { year, month, day, minute, second };

struct TimeDisplay {
    TimeUnit finest = TimeUnit::day;
    // A time of day alone ("12:30"): both ends were typed without a date.
    // Only with minutes or seconds.
    bool clockOnly = false;
    bool operator==(const TimeDisplay&) const = default;
};

// What both ends need: the finer unit, and the clock alone only when
// neither shows a date.
inline TimeDisplay displayForBoth(const TimeDisplay& a, const TimeDisplay& b) {
    return TimeDisplay{std::max(a.finest, b.finest), a.clockOnly && b.clockOnly};
}

struct AxisKind {
    bool dateTime = false;  // the axis counts seconds (see Calendar.h)
    TimeDisplay display;    // meaningful on a date and time axis only
    bool operator==(const AxisKind&) const = default;
};

struct AxisKinds {
    AxisKind x, y;
    // Two number axes: the chart file stores no block.
    bool isDefault() const { return !x.dateTime && !y.dateTime; }
    bool operator==(const AxisKinds&) const = default;
};

}  // namespace model
