#!/usr/bin/env bash
# What Velmora.exe costs while it waits, against a minimal Windows program
# that only sits in its message loop (idle_window.exe), both running in the
# same minutes on one 1920 x 1080 X display, each in a Wine prefix of its
# own: CPU time and wake-ups (the voluntary and involuntary context switches
# of all threads) over SECONDS, read from /proc, of the program's own
# process and of all the Wine processes of its prefix (the program, its
# wineserver, the desktop and Wine's services). First both in the tray
# (Velmora resident, the minimal program with a hidden window), then both
# shown full screen with the pointer still (Velmora after a capture by its
# tray icon's double click). Not part of the test command.
#
#   tests/perf/idle.sh [SECONDS]      (default 60; build the windows preset first)
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
SECONDS_EACH=${1:-60}
IDLE_EXE=$PERF_BUILD/tests/perf/idle_window.exe
perf_needs_build "$VELMORA_EXE" "$PERF_DRIVER" "$IDLE_EXE"

# "cpu_ticks wakeups" summed over processes: CPU of each whole process
# (ended threads included), context switches of the threads it has.
counters() {  # pids...
    local p ticks=0 switches=0
    for p in "$@"; do
        ticks=$((ticks + $(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$p/stat" 2>/dev/null || echo 0)))
        switches=$((switches + $(cat /proc/"$p"/task/*/status 2>/dev/null |
            awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s + 0 }')))
    done
    echo "$ticks $switches"
}

# Samples the four sets of processes over the same seconds and prints them
# with the ratios.
measure() {  # what
    local what=$1 sets=("$VELMORA_PID" "$(echo $(perf_wine_processes "$PERF_PREFIX"))" "$TWIN_PID"
                        "$(echo $(perf_wine_processes "$PERF_TWIN_PREFIX"))") before=() after=() i
    for i in 0 1 2 3; do before+=("$(counters ${sets[$i]})"); done
    sleep "$SECONDS_EACH"
    for i in 0 1 2 3; do after+=("$(counters ${sets[$i]})"); done
    printf '%s\n' "${before[@]}" "${after[@]}" | awk -v what="$what" -v s="$SECONDS_EACH" -v hz="$(getconf CLK_TCK)" '
        { c[NR] = $1; w[NR] = $2 }
        function line(name, i) {
            cpu[i] = (c[i + 4] - c[i]) / hz; wake[i] = (w[i + 4] - w[i]) / s
            printf "  %-34s CPU %.2f s, %6.1f wake-ups/s\n", name, cpu[i], wake[i]
        }
        function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "n/a (nothing to divide by)" }
        END {
            printf "%s, %d s:\n", what, s
            line("Velmora.exe", 1); line("all Wine processes of its prefix", 2)
            line("idle_window.exe", 3); line("all Wine processes of its prefix", 4)
            printf "  ratio, the programs alone:       CPU %s, wake-ups %s\n", ratio(cpu[1], cpu[3]), ratio(wake[1], wake[3])
            printf "  ratio, all their Wine processes: CPU %s, wake-ups %s\n", ratio(cpu[2], cpu[4]), ratio(wake[2], wake[4])
        }'
}

perf_display 1920x1080
perf_use "$PERF_TWIN_PREFIX"
perf_prefix "$PERF_TWIN_PREFIX" 1920x1080
perf_start "$IDLE_EXE"
TWIN_PID=$PERF_PID
perf_use "$PERF_PREFIX"
perf_prefix "$PERF_PREFIX" 1920x1080
# The pointer rests where the shown windows will be, away from the taskbars.
xdotool mousemove 700 400
perf_start_velmora
sleep 5  # both settle after their start
measure "In the tray"

kill "$TWIN_PID" 2>/dev/null || true
perf_use "$PERF_TWIN_PREFIX"
perf_start "$IDLE_EXE" shown
TWIN_PID=$PERF_PID
perf_use "$PERF_PREFIX"
perf_driver tray VelmoraTrayWindow dblclick >/dev/null
perf_driver wait-visible VelmoraMainWindow_Created 10 >/dev/null || { echo "the capture did not show" >&2; exit 1; }
sleep 5
measure "Shown full screen, the pointer still"
