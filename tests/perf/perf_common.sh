# Shared by the measuring scripts of this folder: source it. Each script runs
# on an X display of its own, and its programs in Wine prefixes of their own
# (build/windows/wineprefix-perf and, for a program to compare with,
# wineprefix-perf-twin), each with a virtual desktop "shell" of the screen's
# size and a wineserver of its own: nothing else on the machine shares their
# X server or wineserver. Whatever a script starts ends with it.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

PERF_BUILD=$VELMORA_ROOT/build/windows
PERF_PREFIX=$PERF_BUILD/wineprefix-perf
PERF_TWIN_PREFIX=$PERF_BUILD/wineprefix-perf-twin
VELMORA_EXE=${VELMORA_EXE:-$PERF_BUILD/Velmora.exe}  # another build to compare with
PERF_DRIVER=$PERF_BUILD/tests/e2e/e2e_driver.exe
PERF_XVFB=
PERF_PREFIXES_USED=()

perf_needs_build() {  # files...
    local f
    for f in "$@"; do
        [ -f "$f" ] || { echo "missing $f: build the windows preset first" >&2; exit 1; }
    done
}

# The programs started from now on run in this prefix.
perf_use() { use_wine_prefix "$1"; }

# The driver's answer without the CRs of the Windows console.
perf_driver() { wine "$PERF_DRIVER" "$@" | tr -d '\r'; }

# An X display with a screen of WIDTHxHEIGHT, up and answering.
perf_display() {  # WIDTHxHEIGHT
    local n=95 i
    perf_end
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
    PERF_XVFB=$!
    export DISPLAY=":$n"
    for i in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb did not start on $DISPLAY" >&2
    exit 1
}

# Makes DIR the prefix in use, with its desktop at the display's size and
# Velmora's settings as a first start finds them, its desktop up.
perf_prefix() {  # dir WIDTHxHEIGHT
    prepare_wine_prefix "$1" "$2"
    PERF_PREFIXES_USED+=("$1")
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d "$2" /f >/dev/null 2>&1
    wine reg delete 'HKCU\Software\Velmora' /f >/dev/null 2>&1 || true
    local appdata
    appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
    rm -rf "$(wine winepath -u "$appdata" 2>/dev/null | tr -d '\r')/Velmora"
    # The desktop these commands brought up has the size it had before.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    perf_driver wait-class Shell_TrayWnd 30 >/dev/null || { echo "the desktop did not come up" >&2; exit 1; }
}

perf_end() {
    local dir
    for dir in "${PERF_PREFIXES_USED[@]}"; do
        WINEPREFIX=$dir wineserver -k 2>/dev/null || true
        WINEPREFIX=$dir wineserver -w 2>/dev/null || true
    done
    PERF_PREFIXES_USED=()
    if [ -n "$PERF_XVFB" ]; then
        kill "$PERF_XVFB" 2>/dev/null || true
        wait "$PERF_XVFB" 2>/dev/null || true
        PERF_XVFB=
    fi
}
trap perf_end EXIT

# Starts a Windows program in the background; PERF_PID is its Linux process
# (Wine runs the program in the process it was started as).
perf_start() {  # exe args...
    wine "$@" >/dev/null 2>&1 &
    PERF_PID=$!
}

# Velmora.exe resident in the tray, its start-up splash gone.
perf_start_velmora() {
    perf_start "$VELMORA_EXE"
    VELMORA_PID=$PERF_PID
    perf_driver wait-class VelmoraMainWindow_Created 30 >/dev/null || { echo "Velmora.exe did not start" >&2; exit 1; }
    perf_driver gone-title About 10 >/dev/null || { echo "the start-up splash did not close" >&2; exit 1; }
}

# The Linux processes of a prefix's Wine: its wineserver, its services and
# desktop, and the programs started in it.
perf_wine_processes() {  # dir
    local d
    for d in /proc/[0-9]*; do
        case $(readlink "$d/exe" 2>/dev/null) in /usr/lib/wine/*) ;; *) continue ;; esac
        grep -qz "^WINEPREFIX=$1\$" "$d/environ" 2>/dev/null && echo "${d#/proc/}"
    done
}
