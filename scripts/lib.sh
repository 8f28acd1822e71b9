# Shared by the start and test commands. Source it; do not run it.

VELMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELMORA_JOBS=${VELMORA_JOBS:-$(nproc)}

BUILD_PACKAGES="cmake make g++ libgtest-dev libbenchmark-dev zlib1g-dev g++-mingw-w64-x86-64-posix \
binutils-mingw-w64-x86-64 libz-mingw-w64-dev googletest"
# DejaVu is what fontconfig pulls in on most desktops; the tests must hold
# with it as well as with the bare system's fonts.
WINE_PACKAGES="wine wine64 xvfb xdotool x11-utils imagemagick fonts-dejavu-core fonts-dejavu-extra"
FUZZ_PACKAGES="clang libclang-rt-14-dev"
# The real charts the tracer is measured on are drawn by these at test time.
CHART_PACKAGES="gnuplot-nox python3-matplotlib imagemagick"
RELEASE_PACKAGES="nsis zip"

log() { printf '\n==> %s\n' "$*"; }

# Installs the Debian packages that are missing, or says exactly how to.
ensure_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        log "Installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
            { echo "apt-get could not install: ${missing[*]}" >&2; exit 1; }
    else
        echo "Missing packages. Run as root:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

configure_and_build() {  # preset
    cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$VELMORA_JOBS"
}

# A private X display: Xvfb on the first free display number.
start_xvfb() {
    local n=${1:-91}
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb did not start on $DISPLAY" >&2
    exit 1
}

# The Wine environment of every program the scripts and the tests run: the
# one place that names the prefixes and Wine's settings. The prefixes live in
# the build tree, so a prefix of the user's own (WINEPREFIX in their shell)
# is never touched; VELMORA_WINEPREFIX picks another one. The start command
# has a prefix apart from the tests', which reset the registry and the
# recent-files list.
VELMORA_TEST_PREFIX=$VELMORA_ROOT/build/windows/wineprefix
VELMORA_RUN_PREFIX=$VELMORA_ROOT/build/windows/wineprefix-run
use_wine_prefix() {  # [dir]
    export WINEPREFIX=${1:-${VELMORA_WINEPREFIX:-$VELMORA_TEST_PREFIX}}
    export WINEDEBUG=${WINEDEBUG:--all}
    # No Mono or Gecko install prompts.
    WINEDLLOVERRIDES="mscoree,mshtml="
    [ -z "${VELMORA_NO_MENU_BUILDER:-}" ] || WINEDLLOVERRIDES+=";winemenubuilder.exe=d"
    export WINEDLLOVERRIDES
}

# For the programs started from now on: start-menu entries and file types
# they register stay inside the prefix instead of turning into menu entries
# and MIME types of the Linux desktop. Only once the desktop is up: its
# taskbar does not come up without Wine's menu builder.
without_menu_builder() {
    export VELMORA_NO_MENU_BUILDER=1
    use_wine_prefix
}

# Creates the prefix once: every program in it runs on a virtual desktop
# named "shell" (it has a taskbar with the system tray).
prepare_wine_prefix() {  # [dir] [WIDTHxHEIGHT]
    use_wine_prefix "${1:-}"
    local size=${2:-1280x800}
    if [ ! -f "$WINEPREFIX/.velmora-ready" ]; then
        log "Creating the Wine prefix $WINEPREFIX (about half a minute)"
        rm -rf "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d "$size" /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.velmora-ready"
    fi
}
