#!/usr/bin/env bash
# Peak resident set (VmHWM from /proc) of Velmora.exe after a capture of a
# 3840 x 2160 Wine desktop shown with the magnifier following the pointer,
# against the ideal: the peak of a minimal program shown full screen on the
# same display (idle_window.exe shown, in a prefix of its own) plus one
# picture and one frame of the screen's size. Not part of the test command.
# The points, point steps and crops of a working session are not scripted
# here; this is the capture alone.
#
#   tests/perf/memory.sh      (build the windows preset first)
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
IDLE_EXE=$PERF_BUILD/tests/perf/idle_window.exe
perf_needs_build "$VELMORA_EXE" "$PERF_DRIVER" "$IDLE_EXE"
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
awk -v v="$velmora" -v m="$minimal" -v px=$((W * H * 4)) 'BEGIN {
    ideal = m * 1024 + 2 * px
    printf "3840x2160 capture shown with the magnifier: peak resident set %.0f MB; minimal full-screen program %.0f MB;\n", v / 1024, m / 1024
    printf "  ideal (minimal + picture + frame) %.0f MB: ratio %.2f\n", ideal / 1048576, v * 1024 / ideal }'
