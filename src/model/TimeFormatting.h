#pragma once
// Moments on a date and time axis as ISO 8601 text.
#include <string>

#include "model/TimeAxis.h"
#include "model/extended.h"

namespace model {

// The moment rounded to the nearest whole unit of display.finest and shown
// down to it: "2024", "2024-03", "2024-03-01", "2024-03-01 12:30",
// "2024-03-01 12:30:45"; with display.clockOnly the time of day alone,
// "12:30" or "12:30:45" (a moment on another day shows its clock time).
// A year before 0 has a minus sign, one after 9999 more digits. Throws
// EMathError for a moment splitDay refuses.
std::string formatTime(Extended seconds, const TimeDisplay& display);

// "yyyy-mm-dd hh:mm:ss", to the nearest second: the text both common
// spreadsheets read as a date and time in every locale.
std::string dateTimeText(Extended seconds);

// Whether dateTimeText of the moment lies in the years 0001 to 9999, the
// spreadsheets' own range.
bool isInSpreadsheetYears(Extended seconds);

}  // namespace model
