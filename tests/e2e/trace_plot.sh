#!/usr/bin/env bash
# Tracing a real chart from gnuplot's cairo terminal with one click each: a
# dashed curve that crosses a solid one and carries markers of another
# colour, the solid curve, and the markers (a legend shows one like them,
# tick labels stand beside the frame); the values exported as CSV, taken
# back to pixels through the axes and compared with gnuplot's own truth.
source "$(dirname "$0")/common.sh"
start_suite

CHART_TOOL="$(dirname "$0")/trace_chart.py"
CSV=$(winpath "$E2E_WORK/plot.csv")

step "show the gnuplot chart and capture it"
read -r dashed_x dashed_y sine_x sine_y mark_x mark_y < <(python3 "$CHART_TOOL" plot "$SCREEN_W" "$SCREEN_H" plot.bmp) ||
    fail "cannot render the chart"
start_resident
show_picture plot.bmp
capture
calibrate_chart

step "\"Trace curve\" on the dashed curve, then on the solid one"
for at in "$dashed_x $dashed_y" "$sine_x $sine_y"; do
    context_menu "Points" "Trace curve"
    mouse_click $at
    driver gone-dialog Velmora 2 || fail "a message after the trace at $at: $(driver dialog-text Velmora)"
done

step "\"Trace markers\" on one disc"
context_menu "Points" "Trace markers"
mouse_click "$mark_x" "$mark_y"
driver gone-dialog Velmora 2 || fail "a message after the marker search: $(driver dialog-text Velmora)"

step "\"Points\" > \"Export CSV...\" through the save dialog"
context_menu "Points" "Export CSV..."
driver wait-dialog "Save As" 10 || fail "no \"Save As\" dialog"
driver type "$CSV"
driver key RETURN
driver gone-dialog "Save As" 10 || fail "the \"Save As\" dialog did not close"
deadline=$((SECONDS + 10))
until [ -s plot.csv ]; do
    [ $SECONDS -lt $deadline ] || fail "no plot.csv written"
    sleep 0.2
done

step "both curves along gnuplot's lines end to end, exactly the discs at their centres"
python3 "$CHART_TOOL" check-plot plot.csv plot.json || fail "the traced values are off gnuplot's chart"

finish
