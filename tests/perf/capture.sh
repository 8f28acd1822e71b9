#!/usr/bin/env bash
# A capture by the tray icon's double click, from the click to the picture
# on the screen, against a plain BitBlt + GetDIBits of the same monitor in
# the same loop (capture_timing.exe), on a Wine desktop of 1920 x 1080 and
# of 3840 x 2160. Not part of the test command.
#
#   tests/perf/capture.sh [ROUNDS]      (default 15; build the windows preset first)
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
ROUNDS=${1:-15}
TIMING_EXE=$PERF_BUILD/tests/perf/capture_timing.exe
perf_needs_build "$VELMORA_EXE" "$PERF_DRIVER" "$TIMING_EXE"

for size in 1920x1080 3840x2160; do
    perf_display "$size"
    perf_use "$PERF_PREFIX"
    perf_prefix "$PERF_PREFIX" "$size"
    perf_start_velmora
    wine "$TIMING_EXE" "$ROUNDS" | tr -d '\r'
done
