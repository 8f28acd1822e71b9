# Helpers for the end-to-end scripts. Each script gets VELMORA_EXE,
# E2E_DRIVER, E2E_WORK and E2E_WINE from CTest, and the display and Wine
# prefix from the test command.
set -euo pipefail
mkdir -p "$E2E_WORK"
cd "$E2E_WORK"
w() { "$E2E_WINE" "$@"; }
driver() { "$E2E_WINE" "$E2E_DRIVER" "$@"; }
CLASS=VelmoraMainWindow_Created
VELMORA_PIDS=()
start_velmora() {  # args...
    "$E2E_WINE" "$VELMORA_EXE" "$@" >"$E2E_WORK/velmora.log" 2>&1 &
    VELMORA_PIDS+=($!)
}
stop_all() {
    local p
    for p in "${VELMORA_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
}
trap stop_all EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
