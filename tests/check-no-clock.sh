#!/bin/sh
# The model never starts from today's date: no object of the library given
# calls a function that reads a clock (a typed date built on today rolls
# into the next month on the 29th to 31st, or shifts by the UTC offset).
set -eu
library=$1
c_clocks='time|_time32|_time64|localtime|localtime_r|_localtime64|gmtime|gmtime_r|_gmtime64|mktime|_mktime64|timegm'
c_clocks="$c_clocks|clock_gettime|gettimeofday|ftime|GetLocalTime|GetSystemTime|GetSystemTimeAsFileTime"
clock="^($c_clocks)\$|std::chrono::(_V2::)?(system|steady|high_resolution)_clock::now"
found=$(nm -u -C "$library" | sed 's/^ *U //' | grep -E "$clock" | sort -u || true)
if [ -n "$found" ]; then
    echo "$library reads a clock:"
    echo "$found"
    exit 1
fi
echo "$library reads no clock"
