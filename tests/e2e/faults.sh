#!/usr/bin/env bash
# Faults a hostile user meets the program with: a path handed over while
# Save As is open waits until the dialog has saved the old chart; a burst of
# 25 bad paths shows one box at a time and no second start waits for it; a
# relative path from another folder; a read-only target; a chart in a
# Cyrillic folder, offered again by the recent-files list after a restart.
source "$(dirname "$0")/common.sh"
start_suite

fresh_velmora_folder

SAMPLE_FILE="$(dirname "$0")/../../samples/sample.chart"
CENTRED="$((SCREEN_W / 4)) $((SCREEN_H / 4)) $((SCREEN_W / 4 + SCREEN_W / 2)) $((SCREEN_H / 4 + SCREEN_H / 2))"
# The captured chart as "Save as..." writes it: 317 bytes before the font
# block, the 120-byte block and its length, then the capture as a 32-bit BMP.
PICTURE_AT=$((317 + 120 + 4))
CAPTURED_SIZE=$((PICTURE_AT + 54 + 4 * SCREEN_W * SCREEN_H))

second_start() {  # args...: in the background, as the shell would start it
    "$E2E_WINE" "$VELMORA_EXE" "$@" >>velmora.log 2>&1 &
    SECOND=$!
    VELMORA_PIDS+=("$SECOND")
}
shown_windowed() {  # what
    driver wait-rect "$CLASS" $CENTRED 10 || fail "$1: not windowed and centred: $(driver window-rect "$CLASS")"
    driver gone-dialog Velmora 1 || fail "$1: a message: $(driver dialog-text Velmora)"
    read -r CL CT CR CB < <(driver client-rect "$CLASS")
    CONTEXT_X=$(((CL + CR) / 2)) CONTEXT_Y=$(((CT + CB) / 2))
}
hide_chart() {
    driver wait-foreground "$CLASS" 5 || fail "the chart is not the foreground window"
    driver key ESC
    driver wait-hidden "$CLASS" 5 || fail "Escape did not hide the unchanged chart"
}
message_boxes() { driver list-windows | grep -c '^[0-9A-Fa-f].* visible class="#32770" title="Velmora"' || true; }

start_resident
capture_chart

step "a chart handed over while Save As is open waits: the captured chart is saved, then the other loads"
cp "$SAMPLE_FILE" handed.chart
context_menu "Save as..."
driver wait-dialog "Save As" 10 || fail "no \"Save As\" dialog"
second_start "$(winpath "$E2E_WORK/handed.chart")"
wait_exit "$SECOND" 15 || fail "the second start waited for the open dialog"
driver wait-rect "$CLASS" 0 0 "$SCREEN_W" "$SCREEN_H" 0 || fail "the chart was replaced while Save As was open"
driver wait-dialog "Save As" 5 || fail "the hand-off took the \"Save As\" dialog away"
driver type "$(winpath "$E2E_WORK/old.chart")"
driver key RETURN
driver gone-dialog "Save As" 10 || fail "the \"Save As\" dialog did not close"
driver wait-file "$(winpath "$E2E_WORK/old.chart")" 10 || fail "no old.chart"
expect_eq "$(stat -c %s old.chart)" "$CAPTURED_SIZE" "size of old.chart (the captured chart)"
dd if=old.chart of=old-picture.bmp bs=$PICTURE_AT skip=1 status=none
driver bmp-compare old-picture.bmp chart.bmp 0 0 "$SCREEN_W" "$SCREEN_H" >/dev/null ||
    fail "old.chart does not hold the captured screen"
shown_windowed "the handed-over chart after the save"
cmp -s handed.chart "$SAMPLE_FILE" || fail "the handed-over chart was written to"
hide_chart

step "a relative path from another folder is taken from that folder"
mkdir -p elsewhere
cp "$SAMPLE_FILE" elsewhere/rel.chart
(cd elsewhere && "$E2E_WINE" "$VELMORA_EXE" rel.chart >>"$E2E_WORK/velmora.log" 2>&1) &
SECOND=$!
VELMORA_PIDS+=("$SECOND")
wait_exit "$SECOND" 15 || fail "the second start with a relative path did not end"
shown_windowed "rel.chart from another folder"
hide_chart

step "\"Save chart\" over a read-only file fails as Windows fails, and leaves the file alone"
RO=$(winpath "$E2E_WORK/readonly.chart")
cp "$SAMPLE_FILE" readonly.chart
chmod a-w readonly.chart
second_start "$RO"
shown_windowed "readonly.chart"
context_menu "Save chart"
expect_message "Cannot create file \"$RO\". Access denied."
answer_message RETURN
cmp -s readonly.chart "$SAMPLE_FILE" || fail "the read-only chart was changed"
hide_chart

step "a chart in a Cyrillic folder loads"
CYRILLIC_DIR="$E2E_WORK/Данные"
mkdir -p "$CYRILLIC_DIR"
cp "$SAMPLE_FILE" "$CYRILLIC_DIR/график.chart"
CYRILLIC=$(winpath "$CYRILLIC_DIR/график.chart")
second_start "$CYRILLIC"
shown_windowed "график.chart"
hide_chart

step "25 bad paths in a burst: one box at a time, and every second start ends while it is open"
BURST=()
for i in $(seq 1 25); do
    second_start "$(winpath "$E2E_WORK/missing$i.chart")"
    BURST+=("$SECOND")
done
driver wait-dialog Velmora 15 || fail "no message box for the burst"
for pid in "${BURST[@]}"; do
    # Its own start, then at most the 5 seconds it waits for an answer.
    wait_exit "$pid" 30 || fail "a second start of the burst did not end while the box was open"
done
BOXES=0
while driver wait-dialog Velmora 3; do
    expect_eq "$(message_boxes)" 1 "message boxes open at once"
    BOXES=$((BOXES + 1))
    [ "$BOXES" -le 2 ] || fail "more than two boxes for a burst that arrived while the first was open"
    TEXT=$(driver dialog-text Velmora)
    step "box $BOXES: ${TEXT//$'\n'/ | }"
    [[ $TEXT == *"Cannot open file \"$(winpath "$E2E_WORK/missing")"* ]] || fail "box $BOXES says \"$TEXT\""
    driver key RETURN
    # The next box, if any, names another path.
    DEADLINE=$((SECONDS + 5))
    while driver wait-dialog Velmora 0 && [ "$(driver dialog-text Velmora)" = "$TEXT" ]; do
        [ $SECONDS -lt $DEADLINE ] || fail "the message box did not close"
        sleep 0.1
    done
done
step "$BOXES boxes for 25 paths"
driver wait-hidden "$CLASS" 0 || fail "a bad path showed the window"

step "after a restart \"Load recent chart\" offers the Cyrillic path, and it loads"
tray_menu "&Exit"
wait_exit "$VELMORA_PID" 10 || fail "the program did not end"
grep -qF "$CYRILLIC" "$LIST" || fail "RecentFiles.txt does not hold $CYRILLIC: $(od -An -c "$LIST" | head -5)"
grep -qF "$(winpath "$E2E_WORK/elsewhere/rel.chart")" "$LIST" ||
    fail "RecentFiles.txt does not hold the relative path made absolute: $(cat "$LIST")"
! grep -q missing "$LIST" || fail "a path that failed to load is in RecentFiles.txt"
start_resident
tray_menu "Load recent chart" "$CYRILLIC"
shown_windowed "график.chart from the recent-files menu"
finish
