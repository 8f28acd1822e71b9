#!/usr/bin/env bash
# "Velmora.exe -updateRegister" writes the chart file association under
# HKEY_LOCAL_MACHINE and ends, shows no window, and leaves a running
# instance alone; the switch in other letter case is a file path.
source "$(dirname "$0")/common.sh"
start_suite

CLASSES='HKLM\Software\Classes'
remove_association() {
    w reg delete "$CLASSES\\.chart" /f >/dev/null 2>&1 || true
    w reg delete "$CLASSES\\Velmora.chart" /f >/dev/null 2>&1 || true
}
at_exit remove_association
remove_association

# Every value under KEY and its subkeys, one "key|name|type|data" a line.
values_under() {  # KEY
    w reg query "$1" /s 2>/dev/null | tr -d '\r' | awk '
        /^HKEY_/ { key = $0; next }
        /^    / { sub(/^    /, ""); n = split($0, f, "    "); print key "|" f[1] "|" f[2] "|" f[3] }'
}
association() { values_under "$CLASSES\\.chart"; values_under "$CLASSES\\Velmora.chart"; }

EXE_WIN=$(w winepath -w "$VELMORA_EXE" 2>/dev/null | tr -d '\r')
FOLDER=${EXE_WIN%\\*}\\
ROOT='HKEY_LOCAL_MACHINE\Software\Classes'
# The open command quotes %1 as well, so that a path with blanks reaches the
# program as one argument.
EXPECTED="$ROOT\\.chart|(Default)|REG_SZ|Velmora.chart
$ROOT\\Velmora.chart|(Default)|REG_SZ|Velmora chart file
$ROOT\\Velmora.chart\\DefaultIcon|(Default)|REG_SZ|${FOLDER}File.ico
$ROOT\\Velmora.chart\\Shell\\Open\\Command|(Default)|REG_SZ|\"${FOLDER}Velmora.exe\" \"%1\""

register() {  # runs the switch, watching the desktop for windows meanwhile
    "$E2E_WINE" "$E2E_DRIVER" watch-new 30 >watch.txt &
    local watcher=$!
    sleep 0.3
    run_velmora -updateRegister
    sleep 0.5  # a window that the ending process left would show by now
    kill "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    step "  -updateRegister ran for $LAST_MS ms"
    expect_eq "$LAST_RC" 0 "exit code of -updateRegister"
    [ "$LAST_MS" -lt 15000 ] || fail "-updateRegister took $LAST_MS ms"
    grep -i velmora watch.txt && fail "-updateRegister showed a window: $(cat watch.txt)"
    expect_eq "$(association | sort)" "$(sort <<<"$EXPECTED")" "the association after -updateRegister"
}

step "-updateRegister writes the four values and ends"
[ -z "$(association)" ] || fail "an association is left from before"
register
driver gone-class "$CLASS" 0 || fail "a main window exists after -updateRegister"
step "a second run writes the same values again"
register

step "with an instance running: nothing is sent to it"
start_resident
register
driver wait-hidden "$CLASS" 0 || fail "the running instance's window was shown"
driver gone-dialog Velmora 0.5 || fail "the running instance shows a message"

step "-UpdateRegister is a file path, handed to the running instance"
remove_association
"$E2E_WINE" "$VELMORA_EXE" -UpdateRegister >>velmora.log 2>&1 &
SECOND=$!
VELMORA_PIDS+=("$SECOND")
expect_message "-UpdateRegister"
expect_message "Cannot open file"
wait_exit "$SECOND" 10 || fail "the second start waited for the running instance's box"
answer_message RETURN
[ -z "$(association)" ] || fail "-UpdateRegister wrote the association"
finish
