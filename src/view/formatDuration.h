#pragma once
#include <string>

#include "model/extended.h"

// A length of time in seconds as "Show resolution" gives it on a date and
// time axis: two significant digits, as formatResolution, in the largest of
// s, min, h and d that keeps the number at 1 or above ("3.2 h", "45 s";
// below a second "0.25 s").
std::string formatDurationWith(Extended seconds, char decimalSeparator);
std::string formatDuration(Extended seconds);  // the locale's separator
