#!/usr/bin/env bash
# Tracing a whole curve and a whole scatter series with one click each:
# capture a chart with a known anti-aliased sine and known discs, calibrate,
# "Points" > "Trace curve" and "Trace markers", export the points as CSV
# through the save dialog and compare every value with the known geometry,
# in data units taken back to pixels through the axes.
source "$(dirname "$0")/common.sh"
start_suite

CHART_TOOL="$(dirname "$0")/trace_chart.py"
CSV=$(winpath "$E2E_WORK/traced.csv")

step "show the known chart and capture it"
python3 "$CHART_TOOL" draw "$SCREEN_W" "$SCREEN_H" traced-chart.bmp || fail "cannot draw the known chart"
start_resident
show_picture traced-chart.bmp
capture
calibrate_chart

step "\"Points\" > \"Trace curve\", then a click on the sine"
context_menu "Points" "Trace curve"
mouse_click 500 $(python3 -c "import math; print(round(400.3 + 120 * math.sin(200 / 90) - 0.5))")
driver gone-dialog Velmora 2 || fail "a message after the trace: $(driver dialog-text Velmora)"

step "\"Points\" > \"Trace markers\", then a click on one disc"
context_menu "Points" "Trace markers"
mouse_click 420 676
driver gone-dialog Velmora 2 || fail "a message after the marker search: $(driver dialog-text Velmora)"

step "\"Points\" > \"Export CSV...\" through the save dialog"
context_menu "Points" "Export CSV..."
driver wait-dialog "Save As" 10 || fail "no \"Save As\" dialog"
driver type "$CSV"
driver key RETURN
driver gone-dialog "Save As" 10 || fail "the \"Save As\" dialog did not close"
deadline=$((SECONDS + 10))
until [ -s traced.csv ]; do
    [ $SECONDS -lt $deadline ] || fail "no traced.csv written"
    sleep 0.2
done

step "every traced value lies on the known curve and markers"
python3 "$CHART_TOOL" check traced.csv || fail "the traced values are off the known chart"

finish
