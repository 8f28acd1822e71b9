#!/usr/bin/env bash
# Builds Velmora.exe and starts it under Wine. Without a display it starts a
# virtual one and says so.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$VELMORA_ROOT"

ensure_packages $BUILD_PACKAGES $WINE_PACKAGES
configure_and_build windows

if [ -z "${DISPLAY:-}" ]; then
    start_xvfb
    echo "No display found: Velmora runs on the virtual display $DISPLAY (Xvfb)."
    trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
fi
prepare_wine_prefix "${VELMORA_WINEPREFIX:-$VELMORA_ROOT/build/windows/wineprefix-run}"
log "Starting Velmora (it waits in the tray of the Wine desktop)"
wine build/windows/Velmora.exe "$@"
