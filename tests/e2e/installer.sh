#!/usr/bin/env bash
# The release: the portable zip holds what it should; the setup installs
# Velmora silently into the program files folder with a start-menu entry and
# an uninstall entry, and the association it has Velmora.exe write opens a
# chart file in the running program; the silent uninstaller refuses while
# Velmora runs and afterwards takes files, entries and association away.
source "$(dirname "$0")/common.sh"
start_suite

SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=$(dirname "$VELMORA_EXE")
SETUP=$BUILD_DIR/Velmora-$VELMORA_RELEASE-setup.exe
PORTABLE=$BUILD_DIR/Velmora-$VELMORA_RELEASE-portable.zip
SHELL_CHECK=$BUILD_DIR/installer/shell_check.exe
[ -f "$SETUP" ] && [ -f "$PORTABLE" ] ||
    fail "the setup and the portable zip were not built (they need the Debian packages nsis and zip)"
without_menu_builder

INSTALL_WIN='C:\Program Files\Velmora'
CLASSES='HKLM\Software\Classes'
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'

unix_path() { w winepath -u "$1" 2>/dev/null | tr -d '\r'; }
win_path() { w winepath -w "$1" 2>/dev/null | tr -d '\r'; }
key_exists() { w reg query "$1" >/dev/null 2>&1; }
# The REG_SZ value NAME of KEY (the default value without NAME); fails when
# the key is missing.
reg_sz() {  # KEY [NAME]
    local out
    if [ $# -eq 1 ]; then
        out=$(w reg query "$1" /ve 2>/dev/null) || return 1
        printf '%s\n' "$out" | tr -d '\r' | sed -n 's/^    ([^)]*)    REG_SZ    //p'
    else
        out=$(w reg query "$1" /v "$2" 2>/dev/null) || return 1
        printf '%s\n' "$out" | tr -d '\r' | sed -n "s/^    $2    REG_SZ    //p"
    fi
}
expect_sz() {  # WHAT EXPECTED KEY [NAME]
    local what=$1 expected=$2 got
    shift 2
    got=$(reg_sz "$@") || fail "$what: key $1 is missing"
    [ "$got" = "$expected" ] || fail "$what: expected [$expected], got [$got]"
}
poll() {  # SECONDS COMMAND...: until COMMAND succeeds
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.25
    done
}

INSTALL_DIR=$(unix_path "$INSTALL_WIN")
START_MENU=$(unix_path "$(reg_sz 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' 'Common Programs')")
[ -n "$INSTALL_DIR" ] && [ -n "$START_MENU" ] || fail "cannot find the program files and start menu folders"

# The prefix is shared with the other suites: a failed run must not leave an
# installation behind, and no earlier one may pass for this run's.
remove_installation() {
    w reg delete "$CLASSES\\.chart" /f >/dev/null 2>&1 || true
    w reg delete "$CLASSES\\Velmora.chart" /f >/dev/null 2>&1 || true
    w reg delete "$UNINSTALL_KEY" /f >/dev/null 2>&1 || true
    rm -rf "$INSTALL_DIR" "$START_MENU/Velmora.lnk"
}
finished=false
remove_unfinished_installation() { $finished || remove_installation; }
at_exit remove_unfinished_installation
remove_installation

echo "--- portable zip"
listing=$(zip -sf "$PORTABLE")
for f in Velmora.exe File.ico README.txt; do
    grep -qx " *$f" <<<"$listing" || fail "$f is not in $(basename "$PORTABLE"): $listing"
done
[ "$(grep -c '^  ' <<<"$listing")" -eq 3 ] || fail "unexpected files in the zip: $listing"

echo "--- silent setup"
timeout 120 "$E2E_WINE" "$SETUP" /S || fail "the setup failed with exit status $?"
for f in Velmora.exe File.ico Uninstall.exe; do
    [ -f "$INSTALL_DIR/$f" ] || fail "$INSTALL_WIN\\$f is missing"
done
cmp -s "$INSTALL_DIR/Velmora.exe" "$VELMORA_EXE" || fail "the installed Velmora.exe is not the built one"
cmp -s "$INSTALL_DIR/File.ico" "$SOURCE_DIR/res/File.ico" || fail "the installed File.ico is not res/File.ico"
[ -f "$START_MENU/Velmora.lnk" ] || fail "no start-menu entry $START_MENU/Velmora.lnk"
# The link names its target in UTF-16.
iconv -f UTF-16LE -t UTF-8 "$START_MENU/Velmora.lnk" 2>/dev/null | grep -aqF "$INSTALL_WIN\\Velmora.exe" ||
    LC_ALL=C grep -aqF "$INSTALL_WIN\\Velmora.exe" "$START_MENU/Velmora.lnk" ||
    fail "the start-menu entry does not point at $INSTALL_WIN\\Velmora.exe"

echo "--- association written by Velmora.exe -updateRegister"
expect_sz ".chart" "Velmora.chart" "$CLASSES\\.chart"
expect_sz "file type" "Velmora chart file" "$CLASSES\\Velmora.chart"
expect_sz "icon" "$INSTALL_WIN\\File.ico" "$CLASSES\\Velmora.chart\\DefaultIcon"
expect_sz "open command" "\"$INSTALL_WIN\\Velmora.exe\" \"%1\"" "$CLASSES\\Velmora.chart\\Shell\\Open\\Command"
expect_sz "Add/Remove Programs name" "Velmora" "$UNINSTALL_KEY" DisplayName
expect_sz "Add/Remove Programs version" "$VELMORA_RELEASE" "$UNINSTALL_KEY" DisplayVersion
expect_sz "uninstaller" "\"$INSTALL_WIN\\Uninstall.exe\"" "$UNINSTALL_KEY" UninstallString

echo "--- chart files opened through the shell go to the running program"
"$E2E_WINE" "$INSTALL_WIN\\Velmora.exe" >"$E2E_WORK/installed-velmora.log" 2>&1 &
installed_pid=$!
VELMORA_PIDS+=("$installed_pid")
driver wait-class "$CLASS" 30 || fail "the installed Velmora.exe shows no window of class $CLASS"
no_message_box() { ! w "$SHELL_CHECK" wait-window '#32770' Velmora 0 >/dev/null; }
no_message_box || fail "a Velmora message box is up before any file was opened"
# Each open goes shell -> association -> a second start -> hand-off to the
# resident program, which is hidden until the hand-off makes it show a chart.
# An empty file: the running program's loader refuses it in its error box.
: >"$E2E_WORK/empty.chart"
w "$SHELL_CHECK" open "$(win_path "$E2E_WORK/empty.chart")" || fail "the shell could not open empty.chart"
box=$(w "$SHELL_CHECK" wait-window '#32770' Velmora 30 ok) ||
    fail "opening empty.chart brought up no message box titled Velmora"
echo "empty.chart: the running program answered: $(tr -d '\r' <<<"$box")"
# The sample, from a folder whose name has a blank: the chart appears in the
# program's window, without a message.
w "$SHELL_CHECK" wait-window "$CLASS" Velmora 0 >/dev/null && fail "the chart window shows before a chart was opened"
mkdir -p "$E2E_WORK/with space"
cp "$SOURCE_DIR/samples/sample.chart" "$E2E_WORK/with space/sample.chart"
w "$SHELL_CHECK" open "$(win_path "$E2E_WORK/with space/sample.chart")" || fail "the shell could not open sample.chart"
# The caption names the chart once it shows.
w "$SHELL_CHECK" wait-window "$CLASS" "sample.chart - Velmora" 30 >/dev/null ||
    fail "opening samples/sample.chart did not show the chart window"
w "$SHELL_CHECK" wait-window '#32770' Velmora 2 >/dev/null &&
    fail "sample.chart loaded with a message (is it out of date? see samples/README.md)"
echo "sample.chart: shown in the chart window"

echo "--- the uninstaller leaves a running Velmora alone"
# _?= runs the uninstaller in place, so that its end and exit status can be
# seen (a plain start returns while its copy in the temporary folder works).
# It must be the last argument and unquoted, so the command line is built
# here, not by Wine from arguments.
status=$(w "$SHELL_CHECK" run "\"$INSTALL_WIN\\Uninstall.exe\" /S _?=$INSTALL_WIN" 60 | tr -d '\r') ||
    fail "the uninstaller did not end within a minute"
[ "$status" -ne 0 ] || fail "the uninstaller reported success while Velmora was running"
[ -f "$INSTALL_DIR/Velmora.exe" ] && key_exists "$CLASSES\\Velmora.chart" ||
    fail "the uninstaller removed parts of a running installation"

kill "$installed_pid" 2>/dev/null || true
driver gone-class "$CLASS" 15 || fail "the installed Velmora.exe did not end"

echo "--- silent uninstall"
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
w reg add "$RUN_KEY" /v Velmora /d "\"$INSTALL_WIN\\Velmora.exe\"" /f >/dev/null 2>&1  # as "Start with Windows" writes it
reg_sz "$RUN_KEY" Velmora >/dev/null || fail "the Run value could not be set up"
uninstalled() { [ ! -e "$INSTALL_DIR" ] && ! key_exists "$UNINSTALL_KEY"; }
timeout 60 "$E2E_WINE" "$INSTALL_WIN\\Uninstall.exe" /S || fail "the uninstaller failed with exit status $?"
poll 60 uninstalled || fail "after a minute $INSTALL_WIN or the uninstall entry is still there"
[ ! -e "$START_MENU/Velmora.lnk" ] || fail "the start-menu entry is still there"
! key_exists "$CLASSES\\.chart" || fail "$CLASSES\\.chart is still there"
! key_exists "$CLASSES\\Velmora.chart" || fail "$CLASSES\\Velmora.chart is still there"
! reg_sz "$RUN_KEY" Velmora >/dev/null || fail "the Run value Velmora is still there"

finished=true
echo "installer: all checks passed"
