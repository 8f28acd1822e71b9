#!/usr/bin/env bash
# Builds Velmora.exe and starts it under Wine.
# With a display: Velmora starts in the tray of a Wine desktop (arguments,
# such as a chart file, are passed on).
# Without one: it starts a virtual display, opens the sample chart, saves a
# screenshot of what Velmora shows, prints where it is and stops again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$VELMORA_ROOT"

ensure_packages $BUILD_PACKAGES $WINE_PACKAGES $RELEASE_PACKAGES
configure_and_build windows
exe=build/windows/Velmora.exe
driver=build/windows/tests/e2e/e2e_driver.exe

if [ -n "${DISPLAY:-}" ]; then
    prepare_wine_prefix "${VELMORA_WINEPREFIX:-$VELMORA_RUN_PREFIX}"
    log "Starting Velmora: it waits in the tray of the Wine desktop"
    exec wine "$exe" "$@"
fi

start_xvfb
echo "No display found: Velmora runs on the virtual display $DISPLAY (Xvfb)."
prepare_wine_prefix "${VELMORA_WINEPREFIX:-$VELMORA_RUN_PREFIX}"
trap 'wineserver -k 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true' EXIT
sample=$(winepath -w "$VELMORA_ROOT/samples/sample.chart")
log "Opening the sample chart"
wine "$exe" "$sample" >/dev/null 2>&1 &
wine "$driver" wait-visible VelmoraMainWindow_Created 60 ||
    { echo "Velmora did not show its window" >&2; exit 1; }
wine "$driver" gone-title About 10 || true  # the start-up splash closes after 3 s
shot=$VELMORA_ROOT/build/velmora-screenshot.png
wine "$driver" screenshot "$(winepath -w "$VELMORA_ROOT/build/velmora-screenshot.bmp")"
convert "$VELMORA_ROOT/build/velmora-screenshot.bmp" "$shot"
rm -f "$VELMORA_ROOT/build/velmora-screenshot.bmp"
log "Velmora ran and showed the sample chart; the screenshot is $shot"
