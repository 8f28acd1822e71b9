# Shared by the start and test commands. Source it; do not run it.

VELMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELMORA_JOBS=${VELMORA_JOBS:-$(nproc)}

BUILD_PACKAGES="cmake make g++ libgtest-dev libbenchmark-dev zlib1g-dev g++-mingw-w64-x86-64-posix \
python3 python3-pil python3-numpy fonts-dejavu-core fonts-liberation fonts-urw-base35 fonts-lmodern \
gnuplot-nox grace python3-matplotlib imagemagick \
binutils-mingw-w64-x86-64 libz-mingw-w64-dev googletest"
# DejaVu is what fontconfig pulls in on most desktops; the tests must hold
# with it as well as with the bare system's fonts.
WINE_PACKAGES="wine wine64 xvfb xdotool x11-utils imagemagick fonts-dejavu-core fonts-dejavu-extra"
FUZZ_PACKAGES="clang libclang-rt-14-dev"
# The real charts the tracer and the axis finder are measured on are drawn by
# these at test time.
CHART_PACKAGES="gnuplot-nox grace python3-matplotlib imagemagick r-base-core"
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

# ctest with one more run for a test that fails (--repeat until-pass:2);
# then names every test that passed only on its second run, so that a flaky
# test is seen even when the run passes. Returns ctest's status.
ctest_with_retry() {  # ctest arguments...
    local output status
    output=$(mktemp)
    # ctest's status through a file: the pipeline's is tee's without pipefail.
    { status=0; ctest "$@" --repeat until-pass:2 2>&1 || status=$?; echo "$status" >"$output.status"; } | tee "$output"
    status=$(cat "$output.status")
    rm -f "$output.status"
    local retried
    retried=$(awk '{
        for (i = 1; i < NF; ++i)
            if ($i == "Test" && $(i + 1) ~ /^#[0-9]+:$/) {
                name = $(i + 2)
                if ($0 ~ / Passed /) { if (failed[name]) print name } else failed[name] = 1
                break
            }
    }' "$output" | sort -u)
    rm -f "$output"
    if [ -n "$retried" ]; then
        log "Passed only on their second run"
        printf '  %s\n' $retried
    fi
    return $status
}

configure_and_build() {  # preset
    cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$VELMORA_JOBS"
}

# A private X display (sets DISPLAY and XVFB_PID). Xvfb picks the free
# display number itself and writes it to -displayfd once it accepts clients,
# so no other server that takes a number meanwhile is mistaken for ours.
# VELMORA_XVFB_SCREEN sets the screen's size (1920x1080 by default).
start_xvfb() {
    local numberFile
    numberFile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${VELMORA_XVFB_SCREEN:-1920x1080}x24" -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
    XVFB_PID=$!
    local i n=
    for i in $(seq 100); do
        if [ "$(wc -l <"$numberFile")" -ge 1 ]; then  # the whole line is there
            n=$(head -n 1 "$numberFile")
            break
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$numberFile"
    if [ -z "$n" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        echo "Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=":$n"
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
# named "shell" (it has a taskbar with the system tray). It counts as ready
# only once wineboot and both registry entries have succeeded; otherwise the
# script stops, showing what Wine said, and the next run starts it afresh.
prepare_wine_prefix() {  # [dir] [WIDTHxHEIGHT]
    use_wine_prefix "${1:-}"
    local size=${2:-1280x800}
    [ -f "$WINEPREFIX/.velmora-ready" ] && return 0
    log "Creating the Wine prefix $WINEPREFIX (about half a minute)"
    rm -rf "$WINEPREFIX"
    local output
    output=$(mktemp)
    wine_step "$output" wineboot -i
    wine_step "$output" wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f
    wine_step "$output" wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d "$size" /f
    wine_step "$output" wineserver -w
    rm -f "$output"
    touch "$WINEPREFIX/.velmora-ready"
}

# Runs one step of the prefix's creation; on failure shows its output and
# exits.
wine_step() {  # output-file command...
    local output=$1
    shift
    local status=0
    "$@" >"$output" 2>&1 || status=$?
    [ "$status" -eq 0 ] && return 0
    echo "Creating the Wine prefix $WINEPREFIX failed: $* (exit status $status):" >&2
    cat "$output" >&2
    rm -f "$output"
    exit 1
}
