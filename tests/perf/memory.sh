#!/usr/bin/env bash
# Peak resident sets under Wine on a 3840 x 2160 desktop, against the ideal:
# the peak of a minimal program shown full screen on the same display
# (idle_window.exe shown, in a prefix of its own) plus one picture and one
# frame of the screen's size. First Velmora.exe after a capture shown with
# the magnifier following the pointer (VmHWM from /proc); then a session
# through the main window's handlers (memory_scenario.exe: the capture with
# the magnifier, about 100,000 markers found, 195 point steps, 5 crops),
# which prints its own peak. Not part of the test command.
#
#   tests/perf/memory.sh      (build the windows preset first; SCENARIO_EXE picks another build)
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
IDLE_EXE=$PERF_BUILD/tests/perf/idle_window.exe
SCENARIO_EXE=${SCENARIO_EXE:-$PERF_BUILD/tests/perf/memory_scenario.exe}
perf_needs_build "$VELMORA_EXE" "$PERF_DRIVER" "$IDLE_EXE" "$SCENARIO_EXE"
W=3840 H=2160

peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

perf_display ${W}x$H
perf_use "$PERF_TWIN_PREFIX"
perf_prefix "$PERF_TWIN_PREFIX" ${W}x$H
perf_start "$IDLE_EXE" shown
TWIN_PID=$PERF_PID
perf_use "$PERF_PREFIX"
perf_prefix "$PERF_PREFIX" ${W}x$H
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
settings="$(wine winepath -u "$appdata" 2>/dev/null | tr -d '\r')/Velmora/Settings.ini"
mkdir -p "$(dirname "$settings")"
printf '[Velmora]\r\nMagnifier=1\r\n' >"$settings"
perf_start_velmora
perf_driver tray VelmoraTrayWindow dblclick >/dev/null
perf_driver wait-visible VelmoraMainWindow_Created 20 >/dev/null || { echo "the capture did not show" >&2; exit 1; }
for at in "1000 800" "1010 805" "2500 1500" "200 1900" "1900 1000"; do
    xdotool mousemove $at
    sleep 0.5
done
sleep 2
velmora=$(peak_kb "$VELMORA_PID") minimal=$(peak_kb "$TWIN_PID")
ideal_mb=$(awk -v m="$minimal" -v px=$((W * H * 4)) 'BEGIN { printf "%.0f", (m * 1024 + 2 * px) / 1048576 }')
echo "minimal full-screen program $((minimal / 1024)) MB; ideal (minimal + picture + frame) $ideal_mb MB"
awk -v v="$velmora" -v i="$ideal_mb" 'BEGIN {
    printf "Velmora.exe, capture shown with the magnifier: peak resident set %.0f MB: ratio %.2f\n", v / 1024, v / 1024 / i }'

# The session, in a program of its own: Velmora.exe leaves the tray.
kill "$VELMORA_PID" 2>/dev/null || true
wait "$VELMORA_PID" 2>/dev/null || true
session=$(wine "$SCENARIO_EXE" | tr -d '\r')
echo "$session"
awk -v i="$ideal_mb" -v line="$session" 'BEGIN {
    if (match(line, /peak resident set [0-9]+ MB/)) {
        split(substr(line, RSTART, RLENGTH), w, " "); printf "  ratio to the ideal %.2f\n", w[4] / i } }'
