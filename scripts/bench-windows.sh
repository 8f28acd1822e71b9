#!/usr/bin/env bash
# Builds the benchmarks of files, presenting, tracing and the window for Windows
# (preset windows-bench) and runs them under Wine against the win32 backend,
# the product's own, on a Wine desktop of each screen size they measure.
# Their figures go to build/windows-bench/results/. Arguments go to every
# benchmark (for example --benchmark_filter=pan --benchmark_min_time=1),
# through VELMORA_BENCH_ARGS: the window's command line is the program's.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$VELMORA_ROOT"

ensure_packages $BUILD_PACKAGES $WINE_PACKAGES
cmake --preset windows-bench >/dev/null
cmake --build --preset windows-bench -j "$VELMORA_JOBS" --target \
    chartfile_bench points_bench png_bench redrawView_bench magnifier_bench findAxes_bench trace_bench
bin=build/windows-bench/bench
results=build/windows-bench/results
mkdir -p "$results"

trap 'wineserver -k 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true' EXIT
# A window benchmark runs at the size of the screen; the others need any.
for size in 1920x1080 3840x2160; do
    VELMORA_XVFB_SCREEN=$size start_xvfb
    prepare_wine_prefix "$VELMORA_ROOT/build/windows-bench/wineprefix-$size" "$size"
    wineserver -p60
    benchmarks="redrawView magnifier"
    [ "$size" != 1920x1080 ] || benchmarks="chartfile points png findAxes trace $benchmarks"
    for name in $benchmarks; do
        log "$name on a $size screen"
        VELMORA_BENCH_ARGS="$*" wine "$bin/${name}_bench.exe" 2>&1 | tr -d '\r' | tee "$results/$name-$size.txt"
    done
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    kill "$XVFB_PID" 2>/dev/null || true
done
log "The figures are in $results"
