/*
 * Converts an axis's two end values between day numbers and seconds, and picks the units they are
 * shown in. makeDateAxis converts the ends and derives the display from both through displayOfEnd;
 * makeNumberAxis turns the values back, but the scale stays linear even if it was logarithmic
 * before.
 */
#include "model/DateAxis.h"

#include <cmath>

#include "model/Calendar.h"

namespace model {

namespace {

// The coarsest of day, minute and second at which the moment is whole.
TimeUnit exactUnit(Extended seconds) {
    const Extended s = std::round(seconds);
    if (s != seconds) return TimeUnit::second;
    if (std::fmod(s, kSecondsPerDay) == 0) return TimeUnit::day;
    return std::fmod(s, 60) == 0 ? TimeUnit::minute : TimeUnit::second;
}

}  // namespace

TimeDisplay displayOfEnd(Extended seconds, const TimeDisplay& shown) {
    TimeDisplay display = shown;
    const TimeUnit exact = exactUnit(seconds);
    if (shown.finest > TimeUnit::day) display.finest = std::min(shown.finest, exact);
    // 45000 s is 12:30 in day 0 and whole in minutes, so it counts as a time of day; 0 does not.
    const bool timeOfDay = seconds > 0 && seconds < kSecondsPerDay && exact >= TimeUnit::minute;
    display.clockOnly = shown.clockOnly || (timeOfDay && display.finest >= TimeUnit::minute);
    if (display.clockOnly && display.finest < TimeUnit::minute) display.finest = TimeUnit::minute;
    return display;
}

TimeDisplay displayAfterTyping(const CalibrationAxis& axis, int typedEnd, const TimeDisplay& typed,
                               const TimeDisplay& shown) {
    return displayForBoth(typed, displayOfEnd(axis.point[1 - typedEnd].value, shown));
}

AxisRefusal makeDateAxis(CalibrationAxis& axis, AxisKind& kind) {
    // A second conversion would read seconds as day numbers.
    if (kind.dateTime) return {};
    const Extended s0 = secondsFromDayNumber(axis.point[0].value), s1 = secondsFromDayNumber(axis.point[1].value);
    // Day numbers from 60 to below 61 all become the start of 1900-03-01, so ends at 60.25 and
    // 60.75 are refused, before anything is changed.
    if (axis.axisDefined && !(s0 < s1) && !(s0 > s1)) return {kEqualValuesMessage};
    axis.changeToLinAxis();  // keeps a defined axis's values; an undefined one's become 0 and 1
    for (AxisEnd& end : axis.point) end.value = secondsFromDayNumber(end.value);
    const TimeDisplay exact{TimeUnit::second, false};
    kind.dateTime = true;
    kind.display = displayForBoth(displayOfEnd(axis.point[0].value, exact), displayOfEnd(axis.point[1].value, exact));
    return {};
}

void makeNumberAxis(CalibrationAxis& axis, AxisKind& kind) {
    if (!kind.dateTime) return;
    for (AxisEnd& end : axis.point) end.value = dayNumberFromSeconds(end.value);
    kind = AxisKind{};
}

}  // namespace model
