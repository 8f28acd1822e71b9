#!/usr/bin/env bash
# A pointer move with "Live view" on against a blit of the whole frame, in
# the same loop, through the main window's handler and the win32 backend
# (tests/wine/present_timing.exe) on a 1920 x 1080 Wine desktop. Not part of
# the test command.
#
#   tests/perf/present.sh      (build the windows preset first; PRESENT_TIMING_EXE picks another build)
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
TIMING_EXE=${PRESENT_TIMING_EXE:-$PERF_BUILD/tests/wine/present_timing.exe}
perf_needs_build "$PERF_DRIVER" "$TIMING_EXE"

perf_display 1920x1080
perf_use "$PERF_PREFIX"
perf_prefix "$PERF_PREFIX" 1920x1080
wine "$TIMING_EXE" | tr -d '\r'
