# The end-to-end suites' library. A suite sources it and then calls
# start_suite; sourcing alone only defines. Each suite gets VELMORA_EXE,
# E2E_DRIVER, E2E_WORK and E2E_WINE from CTest; the Wine environment comes
# from scripts/lib.sh, the display from the test command (a suite run on its
# own starts a virtual display of its own).
#
# The desktop is the Wine virtual desktop "shell" (1280 x 800 or larger, a
# taskbar at the bottom). The driver is a Windows program that runs beside
# Velmora.exe and acts as the user: see tests/e2e/driver/driver.cpp.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

CLASS=VelmoraMainWindow_Created
TRAY_CLASS=VelmoraTrayWindow
MENU_CLASS='#32768'
PICTURE_CLASS=VelmoraE2EPicture
CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || CONVERT=convert

BACKGROUND_PIDS=()
VELMORA_PIDS=()  # more processes to end with the suite
VELMORA_PID=
PICTURE_PID=
AT_EXIT=()

# Prepares a suite: strict shell options, the Wine environment, an empty
# work folder as the current one, a fresh desktop that answers, and the
# pointer calibrated. Everything it starts ends with the suite.
start_suite() {
    set -euo pipefail
    : "${VELMORA_EXE:?}" "${E2E_DRIVER:?}" "${E2E_WORK:?}" "${E2E_WINE:?the suites run through ctest}"
    SUITE=$(basename "$0" .sh)
    trap end_suite EXIT
    # Interrupted or stopped, the suite still ends what it started.
    trap 'exit 130' INT
    trap 'exit 143' TERM
    # A step that fails outside a check still says where. Subshells (command
    # substitutions) leave their failures to the command that reads them.
    set -E
    trap '[ "$BASH_SUBSHELL" -gt 0 ] || fail "line $LINENO of $(basename "${BASH_SOURCE[0]}"): \"$BASH_COMMAND\" failed"' ERR
    if [ -z "${DISPLAY:-}" ]; then
        start_xvfb
        at_exit stop_own_display
    fi
    prepare_wine_prefix
    rm -rf "$E2E_WORK"
    mkdir -p "$E2E_WORK"
    cd "$E2E_WORK"
    # A suite starts on an empty desktop, whatever a failed one left behind.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    desktop_ready
    [ "$SCREEN_W" -ge 1280 ] && [ "$SCREEN_H" -ge 800 ] || fail "the desktop is ${SCREEN_W}x$SCREEN_H, too small"
    calibrate_pointer
}

# Runs a function of the suite's when the suite ends, after its programs.
at_exit() { AT_EXIT+=("$1"); }

end_suite() {
    local f
    stop_all
    for f in "${AT_EXIT[@]}"; do "$f" || true; done
}

stop_own_display() { kill "$XVFB_PID" 2>/dev/null || true; }

step() { printf '[%s %3ds] %s\n' "$SUITE" "$SECONDS" "$*"; }
fail() {
    echo "FAIL: $*" >&2
    # What the user saw at that moment, for the person who reads the log.
    "$E2E_WINE" "$E2E_DRIVER" screenshot "$E2E_WORK/failure.bmp" >/dev/null 2>&1 &&
        echo "screen at the failure: $E2E_WORK/failure.bmp" >&2
    exit 1
}

# Any Windows program of the prefix (wine reg, winepath, cmd).
w() { "$E2E_WINE" "$@"; }

# The driver's output without the CRs of the Windows console.
driver() {
    local t0 rc attempt ran="${TMPDIR:-/tmp}/velmora-driver-ran.$$.$BASHPID"
    t0=$(date +%s%N)
    # A process that Wine ended before the driver ran (no proof file) is run
    # again: nothing of the command has happened yet.
    for attempt in 1 2 3; do
        rm -f "$ran"
        rc=0
        E2E_DRIVER_RAN=$(winpath "$ran") "$E2E_WINE" "$E2E_DRIVER" "$@" | tr -d '\r' || rc=$?
        [ ! -e "$ran" ] || break
        echo "    driver $1: Wine ended the process before it ran (status $rc), attempt $attempt" >&2
        rc=125
    done
    rm -f "$ran"
    # E2E_TRACE=1 shows what each step costs.
    [ -z "${E2E_TRACE:-}" ] || echo "    $((($(date +%s%N) - t0) / 1000000)) ms: driver $*" >&2
    return $rc
}

# Windows path of a Linux path, through the drive Z: that Wine maps to /.
winpath() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }

# The user's application-data folder of the prefix, found once: APPDATA_WIN
# as Windows names it, APPDATA_DIR as Linux does.
find_appdata() {
    [ -z "${APPDATA_DIR:-}" ] || return 0
    APPDATA_WIN=$(w cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
    APPDATA_DIR=$(w winepath -u "$APPDATA_WIN" 2>/dev/null | tr -d '\r')
    [ -d "$APPDATA_DIR" ] || fail "no application-data folder ($APPDATA_WIN)"
}

# The program's own folder there, empty (the program never creates it), and
# LIST, the recent-files list in it.
fresh_velmora_folder() {
    find_appdata
    LIST="$APPDATA_DIR/Velmora/RecentFiles.txt"
    rm -rf "$APPDATA_DIR/Velmora"
    mkdir -p "$APPDATA_DIR/Velmora"
}

# SETTINGS_FILE: the user's settings file of the prefix.
find_settings_file() {
    find_appdata
    SETTINGS_FILE="$APPDATA_DIR/Velmora/Settings.ini"
}
# The loupe beside the pointer would cover what the suites check there (the
# point texts, the crosses): every start has it off, unless the suite keeps
# the settings as the program left them (E2E_OWN_SETTINGS=1).
start_velmora() {  # args...
    if [ -z "${E2E_OWN_SETTINGS:-}" ]; then
        find_settings_file
        mkdir -p "$(dirname "$SETTINGS_FILE")"
        printf '[Velmora]\r\nMagnifier=0\r\n' >"$SETTINGS_FILE"
    fi
    "$E2E_WINE" "$VELMORA_EXE" "$@" >>"$E2E_WORK/velmora.log" 2>&1 &
    VELMORA_PID=$!
    BACKGROUND_PIDS+=("$VELMORA_PID")
}

# Runs a second Velmora.exe to its end, bounded: LAST_RC, LAST_MS.
run_velmora() {  # args...
    local t0 rc=0
    t0=$(date +%s%N)
    timeout 30 "$E2E_WINE" "$VELMORA_EXE" "$@" >>"$E2E_WORK/velmora.log" 2>&1 || rc=$?
    LAST_RC=$rc
    LAST_MS=$((($(date +%s%N) - t0) / 1000000))
}

process_alive() { kill -0 "$1" 2>/dev/null; }

wait_exit() {  # pid seconds
    local deadline=$((SECONDS + $2))
    while process_alive "$1"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

stop_all() {
    local p
    for p in "${BACKGROUND_PIDS[@]}" "${VELMORA_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true  # the kill is asynchronous: wait for it
}

# The program resident in the tray, its start-up splash gone.
start_resident() {  # args...
    start_velmora "$@"
    driver wait-class "$CLASS" 30 || fail "no window of class $CLASS appeared"
    driver gone-title About 10 || fail "the start-up splash did not close"
}

# A fresh wineserver and desktop can turn away the first programs that
# start while they settle (seen once in CI: a query right after the taskbar
# appeared printed nothing), so the desktop counts as ready once it answers.
desktop_ready() {
    local deadline=$((SECONDS + 30)) size
    while :; do
        if driver wait-class Shell_TrayWnd 5 2>desktop.err &&
            size=$(driver screen-size 2>>desktop.err) && [ -n "$size" ]; then
            read -r SCREEN_W SCREEN_H <<<"$size"
            return 0
        fi
        [ $SECONDS -lt $deadline ] || { cat desktop.err >&2; fail "the desktop did not come up"; }
        sleep 0.5
    done
}

# The pointer moves and clicks through the X server with xdotool, as a
# user's mouse would (see the driver's header for why not SendInput).
# XDO_DX, XDO_DY: where the desktop's origin lies on the X screen.
XDO_DX=0 XDO_DY=0
xdo() {
    local t0
    t0=$(date +%s%N)
    xdotool "$@"
    [ -z "${E2E_TRACE:-}" ] || echo "    $((($(date +%s%N) - t0) / 1000000)) ms: xdotool $*" >&2
}
pointer_to() { xdo mousemove $(($1 + XDO_DX)) $(($2 + XDO_DY)); }
# Done when Wine has taken the pointer there: later key presses and
# screenshots then come after the move. Now and then, on a busy machine,
# Wine never takes an X pointer motion: the pointer is moved once more, by
# way of the pixel beside, so that the server reports a motion again.
pointer_sync() {
    driver wait-cursor "$1" "$2" 3 2>/dev/null && return 0
    pointer_to $(($1 + 1)) "$2"
    pointer_to "$1" "$2"
    driver wait-cursor "$1" "$2" 5 || fail "the pointer did not arrive at ($1,$2)"
}
calibrate_pointer() {
    local cx cy
    pointer_to 101 103
    sleep 0.1
    read -r cx cy < <(driver cursor)
    XDO_DX=$((101 - cx)) XDO_DY=$((103 - cy))
    pointer_to 211 223
    pointer_sync 211 223
}
button_code() { case ${1:-left} in left) echo 1 ;; middle) echo 2 ;; right) echo 3 ;; *) fail "no button $1" ;; esac; }
mouse_move() {  # X Y
    pointer_to "$1" "$2"
    pointer_sync "$1" "$2"
}
mouse_click() {  # X Y [left|right|middle]
    pointer_to "$1" "$2"
    xdo click "$(button_code "${3:-left}")"
    pointer_sync "$1" "$2"
}
mouse_dblclick() {  # X Y
    pointer_to "$1" "$2"
    xdo click --repeat 2 --delay 60 1
    pointer_sync "$1" "$2"
}
mouse_drag() {  # X1 Y1 X2 Y2 [button] [steps] [shift]
    local x1=$1 y1=$2 x2=$3 y2=$4 b steps=${6:-20} i
    b=$(button_code "${5:-left}")
    pointer_to "$x1" "$y1"
    pointer_sync "$x1" "$y1"
    [ "${7:-}" = shift ] && xdo keydown Shift_L
    xdo mousedown "$b"
    for ((i = 1; i <= steps; i++)); do
        pointer_to $((x1 + (x2 - x1) * i / steps)) $((y1 + (y2 - y1) * i / steps))
    done
    xdo mouseup "$b"
    [ "${7:-}" = shift ] && xdo keyup Shift_L
    pointer_sync "$x2" "$y2"
}
mouse_wheel() {  # up|down X Y: one notch
    pointer_to "$2" "$3"
    pointer_sync "$2" "$3"
    case $1 in up) xdo click 4 ;; down) xdo click 5 ;; *) fail "no wheel direction $1" ;; esac
}
# A real click on the notification icon: Wine draws it at the right end of
# the taskbar.
tray_click() {  # dblclick|menu
    local l t r b
    read -r l t r b < <(driver window-rect Shell_TrayWnd) || fail "no taskbar"
    pointer_to $((r - 10)) $(((t + b) / 2))
    case $1 in
        dblclick) xdo click --repeat 2 --delay 60 1 ;;
        menu) xdo click 3 ;;
    esac
}

# A borderless window over the whole desktop that shows a known picture.
show_picture() {  # pattern|chart|FILE.bmp
    "$E2E_WINE" "$E2E_DRIVER" show "$1" >/dev/null 2>&1 &
    PICTURE_PID=$!
    BACKGROUND_PIDS+=("$PICTURE_PID")
    driver wait-visible "$PICTURE_CLASS" 10 || fail "the driver's picture did not appear"
    # It takes the foreground last; a capture begun before then could lose
    # the foreground to it.
    driver wait-foreground "$PICTURE_CLASS" 10 || fail "the driver's picture did not take the foreground"
}

# "&Capture" through the tray icon's double click, as the shell reports it;
# done when the window covers the desktop and shows its red frame.
capture() {
    recapture driver tray "$TRAY_CLASS" dblclick
}
# A capture while the window is shown hides it for half a second; a driver
# started after the trigger could miss that, so a watcher starts first.
recapture() {  # trigger command...
    local watcher=
    if driver wait-visible "$CLASS" 0; then
        "$E2E_WINE" "$E2E_DRIVER" watch-hidden "$CLASS" 20 >watch-hidden.out 2>&1 &
        watcher=$!
        local deadline=$((SECONDS + 20))
        until grep -q watching watch-hidden.out 2>/dev/null; do
            [ $SECONDS -lt $deadline ] || fail "the watcher for the capture's hide did not start"
            sleep 0.05
        done
    fi
    "$@" || fail "cannot trigger the capture: $*"
    if [ -n "$watcher" ]; then
        wait "$watcher" || fail "the window did not hide for the capture"
    fi
    driver wait-rect "$CLASS" 0 0 "$SCREEN_W" "$SCREEN_H" 10 || fail "the main window did not cover the desktop"
    driver wait-pixel 2 $((SCREEN_H / 2)) FF0000 10 || fail "no red frame along the left edge"
    driver wait-foreground "$CLASS" 5 || fail "the captured view is not the foreground window"
}

# Opens the picture's context menu with a right click at (CONTEXT_X,
# CONTEXT_Y) and chooses the item with that caption, as the program shows
# it (a caption that carries a shortcut after a tab is named by the part
# before it too); more captions walk into submenus: context_menu "X Axis" "Mark".
CONTEXT_X=700
CONTEXT_Y=150
context_menu() {  # caption...
    mouse_click "$CONTEXT_X" "$CONTEXT_Y" right
    driver wait-visible "$MENU_CLASS" 5 || fail "the context menu did not open"
    choose_menu_item "$@"
}
# The tray icon's menu, opened by the message the shell sends on a right
# click, or with --click by a real right click on the icon.
tray_menu() {  # [--click] caption...
    if [ "$1" = --click ]; then
        shift
        tray_click menu
    else
        driver tray "$TRAY_CLASS" menu || fail "no tray icon window"
    fi
    driver wait-visible "$MENU_CLASS" 5 || fail "the tray menu did not open"
    choose_menu_item "$@"
}
choose_menu_item() {  # caption...
    local path
    path=$(printf ' > "%s"' "$@")
    path=${path# > }
    driver menu-pick "$@" || fail "cannot choose $path in the open menu"
    driver gone-visible "$MENU_CLASS" 5 || fail "the menu did not close after $path"
}

# The standard error box and the questions: a dialog with the program's title.
expect_message() {  # text-fragment
    driver wait-dialog Velmora 10 || fail "no message box appeared (expected \"$1\")"
    local text
    text=$(driver dialog-text Velmora)
    [[ $text == *"$1"* ]] || fail "the message box says \"$text\", expected \"$1\""
    step "message box: ${text//$'\n'/ | }"
}
answer_message() {  # key (RETURN for OK or the default button)
    driver key "$1"
    driver gone-dialog Velmora 5 || fail "the message box did not close"
}

# Texts are checked pixel for pixel against the same text drawn by GDI in
# the same font, and their positions come from the same text measured in
# that font: which face stands in for the name depends on the fonts
# installed. The label font at start-up: the default face at 12 points, 16
# pixels at the 96 pixels per inch of Wine's screen. A suite that changes
# the font sets these to the new one.
LABEL_FACE=Tahoma LABEL_HEIGHT=-16
# TEXT_W, TEXT_H: the extent of the text in the label font.
measure_text() {  # text
    local size
    size=$(driver text-size "$LABEL_FACE" "$LABEL_HEIGHT" "$1") && [ -n "$size" ] ||
        fail "cannot measure \"$1\" in $LABEL_FACE $LABEL_HEIGHT"
    read -r TEXT_W TEXT_H <<<"$size"
}
expect_text() {  # bmp x y text
    driver bmp-text "$1" "$2" "$3" "$LABEL_FACE" "$LABEL_HEIGHT" "$4" >/dev/null ||
        fail "no text \"$4\" at ($2,$3) in $1"
}
# The lines of the help box from its first: the first at (10, 10), each
# next one its predecessor's height and 5 pixels lower.
expect_help_lines() {  # bmp line...
    local bmp=$1 y=10 line
    shift
    for line in "$@"; do
        expect_text "$bmp" 10 "$y" "$line"
        measure_text "$line"
        y=$((y + TEXT_H + 5))
    done
}
# The two values of a point: "X: vx unit" with its top-left corner 15
# pixels right of and 5 below the point (sx, sy), "Y: vy unit" 1.2 text
# heights lower.
expect_point_values() {  # bmp sx sy text1 text2
    measure_text "$4"
    expect_text "$1" $(($2 + 15)) $(($3 + 5)) "$4"
    # round(1.2 h) is never a half for a whole h.
    expect_text "$1" $(($2 + 15)) $(($3 + 5 + (12 * TEXT_H + 5) / 10)) "$5"
}

# The known chart of the driver (see renderChart there): X axis along y 600
# from x 200 (value 10) to 1000 (110), Y axis along x 200 from y 600 (5) up
# to 200 (55), 8 pixels per unit; its line passes (600, 400) = (60, 30).
# Captures it, draws both axes and types the four end values.
capture_chart() {
    show_picture chart
    driver render chart chart.bmp
    capture
}
draw_axis() {  # "X Axis"|"Y Axis" x1 y1 x2 y2
    context_menu "$1" Mark
    mouse_drag "$2" "$3" "$4" "$5" left 25
}
# LABEL_X, LABEL_Y: the middle of the value label at an axis end, where a
# click opens its editor: x0 and x1 below the X axis's ends, centred on
# them; y0 and y1 left of the Y axis's, 5 pixels off. The label's size is
# that of its text.
label_at() {  # x0|x1|y0|y1 shown-text
    measure_text "$2"
    case $1 in
        x0) LABEL_X=200 LABEL_Y=$((600 + 5 + TEXT_H / 2)) ;;
        x1) LABEL_X=1000 LABEL_Y=$((600 + 5 + TEXT_H / 2)) ;;
        y0) LABEL_X=$((200 - 5 - TEXT_W / 2)) LABEL_Y=600 ;;
        y1) LABEL_X=$((200 - 5 - TEXT_W / 2)) LABEL_Y=200 ;;
        *) fail "no value label $1" ;;
    esac
}
# A click on a value label opens the value editor there, holding the
# label's value; the typed value goes to the axis with Enter.
open_value_editor() {  # x0|x1|y0|y1 shown-value
    label_at "$1" "$2"
    local x=$LABEL_X y=$LABEL_Y l t r b
    mouse_click "$x" "$y"
    driver wait-foreground '#32770' 5 || fail "no value editor opened at ($x,$y)"
    read -r l t r b < <(driver window-rect '#32770')
    expect_eq "$l $t" "$x $y" "top-left corner of the value editor"
    expect_focus_text "$2" "text of the value editor opened at ($x,$y)"
}
# The focused control's text, once the focus has arrived there.
expect_focus_text() {  # text what
    local deadline=$((SECONDS + 5)) got
    until got=$(driver focus-text) && [ "$got" = "$1" ]; do
        [ $SECONDS -lt $deadline ] || fail "$2: got \"$got\", expected \"$1\""
        sleep 0.1
    done
}
edit_value() {  # x0|x1|y0|y1 shown-value new-value
    open_value_editor "$1" "$2"
    driver type "$3"
    driver key RETURN
    driver wait-foreground "$CLASS" 5 || fail "the value editor did not close on Enter"
}
calibrate_chart() {
    draw_axis "X Axis" 200 600 1000 600
    draw_axis "Y Axis" 200 600 200 200
    edit_value x0 0 10
    edit_value x1 1 110
    edit_value y0 0 5
    edit_value y1 1 55
}
# A point's cross: two inverting lines of 19 pixels centred on the point;
# the centre, inverted twice, keeps its colour.
expect_cross() {  # shot sx sy [dx dy: where the picture has moved]
    local shot=$1 x=$2 y=$3 dx=${4:-0} dy=${5:-0}
    driver bmp-compare "$shot" chart.bmp $((x - 9)) "$y" $((x + 10)) $((y + 1)) invert shift "$dx" "$dy" \
        exclude "$x" "$y" $((x + 1)) $((y + 1)) >/dev/null &&
        driver bmp-compare "$shot" chart.bmp "$x" $((y - 9)) $((x + 1)) $((y + 10)) invert shift "$dx" "$dy" \
            exclude "$x" "$y" $((x + 1)) $((y + 1)) >/dev/null &&
        driver bmp-compare "$shot" chart.bmp "$x" "$y" $((x + 1)) $((y + 1)) shift "$dx" "$dy" >/dev/null &&
        driver bmp-compare "$shot" chart.bmp $((x - 14)) "$y" $((x - 9)) $((y + 1)) shift "$dx" "$dy" >/dev/null &&
        driver bmp-compare "$shot" chart.bmp $((x + 10)) "$y" $((x + 15)) $((y + 1)) shift "$dx" "$dy" >/dev/null ||
        fail "no cross of inverted pixels at ($x,$y) in $shot"
}
expect_no_cross() {  # shot sx sy
    driver bmp-compare "$1" chart.bmp $(($2 - 9)) "$3" $(($2 + 10)) $(($3 + 1)) >/dev/null ||
        fail "a cross is drawn at ($2,$3) in $1"
}

file_dialog() {  # title path: types the path into the system's file dialog
    driver wait-dialog "$1" 10 || fail "no \"$1\" dialog"
    driver type "$2"
    driver key RETURN
    driver gone-dialog "$1" 10 || fail "the \"$1\" dialog did not close"
}

# Ctrl+Shift+C on the chart, and the text it put on the clipboard in
# clipboard.txt. Not through driver(): the text's own line breaks are part
# of what the suites check.
copy_values() {
    local deadline=$((SECONDS + 5))
    driver clear-clipboard
    driver key C ctrl shift
    until "$E2E_WINE" "$E2E_DRIVER" clipboard-text >clipboard.txt 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "no text on the clipboard after Ctrl+Shift+C"
        sleep 0.2
    done
}

expect_eq() {  # actual expected what
    [ "$1" = "$2" ] || fail "$3: got \"$1\", expected \"$2\""
}

finish() { step "passed"; }
