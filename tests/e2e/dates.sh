#!/usr/bin/env bash
# A date and time axis with real input: on the known chart, "X Axis" >
# "Date and time", the X axis's ends typed as "2020-01-01" and "2024-01-01";
# the marked point shows its X as a date, and the point Ctrl + clicked there
# is copied and exported as "yyyy-mm-dd hh:mm:ss" text; the saved chart's
# value fields hold the spreadsheet day numbers.
source "$(dirname "$0")/common.sh"
start_suite

CSV=$(winpath "$E2E_WORK/dated.csv")
CHART=$(winpath "$E2E_WORK/dated.chart")


start_resident
capture_chart
draw_axis "X Axis" 200 600 1000 600
draw_axis "Y Axis" 200 600 200 200

step "\"X Axis\" > \"Date and time\": the ends show the day numbers 0 and 1 as dates; typed dates"
context_menu "X Axis" "Date and time"
edit_value x0 1899-12-31 2020-01-01
edit_value x1 1900-01-01 2024-01-01
edit_value y0 0 5
edit_value y1 1 55
driver screenshot axes.bmp
label_at x1 2024-01-01
expect_text axes.bmp $((1000 - TEXT_W / 2)) 605 2024-01-01

# Pixel 300's middle lies 100/800 of 1461 days after 2020-01-01:
# 2020-07-01 15:00, shown to the day; Y is 30.
step "a point double-clicked shows its X as a date"
mouse_dblclick 300 400
driver screenshot marked.bmp
expect_point_values marked.bmp 300 400 "X: 2020-07-02 " "Y: 30 "

step "the point Ctrl + clicked there, copied with Ctrl+Shift+C and exported as CSV"
pointer_to 300 400
pointer_sync 300 400
xdo keydown Control_L
xdo click 1
xdo keyup Control_L
mouse_move 640 700
driver wait-foreground "$CLASS" 5 || fail "the chart is not the foreground window"
copy_values
expect_eq "$(tr -d '\r' <clipboard.txt)" "$(printf 'Series\tX\tY\nSeries 1\t2020-07-01 15:00:00\t30')" "the clipboard's text"
context_menu "Points" "Export CSV..."
file_dialog "Save As" "$CSV"
driver wait-file "$CSV" 5 || fail "no dated.csv written"
python3 - dated.csv <<'PY' || fail "the CSV's row is not the point's date and value"
import sys
rows = open(sys.argv[1], encoding='utf-8', newline='').read().split('\r\n')
assert rows[0] == 'series,x,y' and rows[2:] == [''], rows
series, x, y = rows[1].split(',')
assert series == 'Series 1' and x == '2020-07-01 15:00:00' and abs(float(y) - 30) < 1e-9, rows[1]
PY

step "\"Save as...\": the X axis's value fields hold day numbers 43831 and 45292"
context_menu "Save as..."
file_dialog "Save As" "$CHART"
python3 - dated.chart <<'PY' || fail "the stored X values are not the day numbers"
import struct, sys
data = open(sys.argv[1], 'rb').read()
def extended(at):
    mantissa, top = struct.unpack_from('<QH', data, at)
    return (-1 if top & 0x8000 else 1) * mantissa * 2.0 ** ((top & 0x7FFF) - 16383 - 63)
assert (extended(32), extended(48 + 32)) == (43831, 45292), (extended(32), extended(80))
assert data.endswith(b'VLMAXKND\x01\x00\x06\x00\x00\x00\x01\x02\x00\x00\x00\x00'), data[-20:]
PY
finish
