#!/usr/bin/env bash
# Builds and runs every test: native unit tests (ASan/UBSan), the same unit
# tests cross-built and run under Wine, the Wine backend and end-to-end
# suites, and the fuzz targets for a bounded time.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$VELMORA_ROOT"

ensure_packages $BUILD_PACKAGES $WINE_PACKAGES $FUZZ_PACKAGES $RELEASE_PACKAGES $CHART_PACKAGES

log "Native build and unit tests"
configure_and_build native
ctest --preset native -j "$VELMORA_JOBS"

log "Windows build"
configure_and_build windows

start_xvfb
trap 'kill $XVFB_PID 2>/dev/null; wineserver -k 2>/dev/null || true' EXIT
prepare_wine_prefix
# ctest runs each unit test in a Wine process of its own. Whichever Wine
# process comes first starts the wineserver and Wine's services, and ctest
# waits for those to end too (seconds) before the test counts as done: they
# start here instead, fresh, and stay for the run.
wineserver -k 2>/dev/null && wineserver -w || true
wineserver -p60
wine cmd /c exit </dev/null >/dev/null 2>&1

log "Unit tests under Wine, Wine backend and end-to-end suites"
# Each test is a Wine process of its own, and now and then Wine itself
# fails one: a process that never starts (gone in a hundredth of a second,
# printing nothing) or glibc's loader asserting in Wine's exit after the
# test has passed. A test gets one more run; a fault of ours shows twice.
ctest_with_retry --preset windows -LE e2e
# A measurement that fails nothing: the load of a 4K chart against ReadFile.
wine build/windows/tests/wine/load_timing.exe
# The end-to-end suites drive a real desktop on an emulator whose start-up
# timing varies; a suite gets one more run, and a fault it shows twice fails.
ctest_with_retry --preset windows -L e2e

log "Fuzz targets (bounded time)"
configure_and_build fuzz
ctest --test-dir build/fuzz --output-on-failure -j "$VELMORA_JOBS"
log "All tests passed"
