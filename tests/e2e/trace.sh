#!/usr/bin/env bash
# Tracing a whole curve and a whole scatter series with one click each:
# capture a chart with a known anti-aliased sine and known discs, calibrate,
# "Points" > "Trace curve" and "Trace markers", export the points as CSV
# through the save dialog and compare every value with the known geometry,
# in data units taken back to pixels through the axes; then both traced
# series at X values from 20 to 100 by 10 beside one X column, through "Export at
# X values...".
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

step "\"Points\" > \"Export at X values...\": both series in one table with one X column"
GRID=$(winpath "$E2E_WORK/grid.csv")
context_menu "Points" "Export at X values..."
driver wait-dialog "Export at X values" 10 || fail "no \"Export at X values\" dialog"
driver type 20  # the start has the focus
driver key TAB
driver type 10
driver key TAB
driver type 100
driver key S alt  # "&Save CSV..."
driver wait-dialog "Save As" 10 || fail "no \"Save As\" dialog after \"Save CSV...\""
driver type "$GRID"
driver key RETURN
driver gone-dialog "Save As" 10 || fail "the \"Save As\" dialog did not close"
driver wait-file "$GRID" 5 || fail "no grid.csv written"
python3 - grid.csv <<'PY' || fail "the grid is not one X column and a column per traced series"
import sys
rows = open(sys.argv[1], encoding='utf-8', newline='').read().split('\r\n')
assert rows[-1] == '', rows
rows = [r.split(',') for r in rows[:-1]]
# x, the empty "Series 1" the chart began with, the curve, the markers.
assert rows[0][0] == 'x' and len(rows[0]) == 4, rows[0]
assert [float(r[0]) for r in rows[1:]] == [20, 30, 40, 50, 60, 70, 80, 90, 100], rows
assert all(len(r) == 4 and r[1] == '' for r in rows[1:]), rows
assert any(r[2] and r[3] for r in rows[1:]), rows
PY

finish
