#!/usr/bin/env bash
# A second start with a path hands it to the running instance and ends
# without waiting for the load: a missing file brings up the running
# instance's error box; a chart shows windowed and centred; over a chart
# with unsaved changes it asks first, and No keeps the chart; "&Exit" over
# unsaved changes asks too; of two paths only the first travels.
source "$(dirname "$0")/common.sh"
start_suite

SAMPLE_DIR="$E2E_WORK/with space"
mkdir -p "$SAMPLE_DIR"
cp "$(dirname "$0")/../../samples/sample.chart" "$SAMPLE_DIR/sample.chart"
SAMPLE=$(winpath "$SAMPLE_DIR/sample.chart")
MISSING=$(winpath "$E2E_WORK/missing.chart")
CENTRED="$((SCREEN_W / 4)) $((SCREEN_H / 4)) $((SCREEN_W / 4 + SCREEN_W / 2)) $((SCREEN_H / 4 + SCREEN_H / 2))"

second_start() {  # args...: in the background, as the shell would start it
    "$E2E_WINE" "$VELMORA_EXE" "$@" >>velmora.log 2>&1 &
    SECOND=$!
    VELMORA_PIDS+=("$SECOND")
}

start_resident

step "a missing file: the running instance reports it; the second start does not wait for the box"
second_start "$MISSING"
expect_message "Cannot open file \"$MISSING\""
wait_exit "$SECOND" 10 || fail "the second start waited for the running instance's box"
answer_message RETURN
driver wait-hidden "$CLASS" 0 || fail "the failed load showed the window"

step "a chart: shown windowed and centred, without a message"
second_start "$SAMPLE"
driver wait-rect "$CLASS" $CENTRED 10 || fail "the chart is not shown at the centred placement: $(driver window-rect "$CLASS")"
wait_exit "$SECOND" 10 || fail "the second start did not end after the hand-off"
driver gone-dialog Velmora 1 || fail "loading the sample showed a message: $(driver dialog-text Velmora)"
read -r CL CT CR CB < <(driver client-rect "$CLASS")
driver wait-pixel $((CL + 2)) $(((CT + CB) / 2)) FF0000 5 || fail "no red frame in the chart window"

step "over a chart with unsaved changes: a question; No keeps the chart and its changes"
CONTEXT_X=$(((CL + CR) / 2)) CONTEXT_Y=$(((CT + CB) / 2))
context_menu "Show help"  # a change: the help box goes
second_start "$SAMPLE"
wait_exit "$SECOND" 10 || fail "the second start waited for the question"
expect_message "Discard changes in current chart and open \"sample.chart\"?"
answer_message N
driver wait-foreground "$CLASS" 5 || fail "the kept chart is not the foreground window"
driver key ESC  # the changes are still there: hiding asks
expect_message "Discard changes and hide chart?"
answer_message N

step "\"&Exit\" over unsaved changes asks; No keeps the program"
tray_menu "&Exit"
expect_message "Discard changes in current chart and exit?"
answer_message N
process_alive "$VELMORA_PID" || fail "No to the question ended the program"
driver wait-visible "$CLASS" 1 || fail "No to the question hid the chart"

step "the hand-off again, Yes: the chart loads over the changes"
second_start "$SAMPLE"
wait_exit "$SECOND" 10 || fail "the second start waited for the question"
expect_message "Discard changes in current chart and open \"sample.chart\"?"
answer_message Y
driver wait-rect "$CLASS" $CENTRED 5 || fail "the chart window moved"
# Now unchanged again: Escape hides without a question.
driver wait-foreground "$CLASS" 5 || fail "the loaded chart is not the foreground window"
driver key ESC
driver wait-hidden "$CLASS" 5 || fail "Escape after the load asked or did not hide"

step "of two paths only the first is handed over"
second_start "$MISSING" "$SAMPLE"
expect_message "Cannot open file \"$MISSING\""
wait_exit "$SECOND" 10 || fail "the second start did not end after the hand-off"
answer_message RETURN
driver wait-hidden "$CLASS" 0 || fail "the second path was loaded"
finish
