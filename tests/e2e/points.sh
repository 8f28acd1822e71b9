#!/usr/bin/env bash
# The points table with real input: on the known chart, calibrated, ten
# Ctrl + clicks add ten points; the "Points" window lists them; Ctrl+Z twice
# and Ctrl+Y once leave nine; a rename with Enter over the full-screen chart
# leaves the window in front; Ctrl+Shift+C puts them on the clipboard as
# tab-separated text and "Export CSV..." writes them, both with the values of
# the clicked pixels' middles; a saved chart loaded after a restart has the
# nine points again.
source "$(dirname "$0")/common.sh"
start_suite

CSV=$(winpath "$E2E_WORK/points.csv")
TABLE="Points - Series 1"  # the caption names the current series
CHART=$(winpath "$E2E_WORK/points.chart")
# Away from the axes, their labels and the help box, and far enough apart
# that no click lands on an earlier point's marker.
CLICKS=("301 500" "347 455" "413 521" "482 299" "555 351" "641 477" "719 263" "803 419" "877 333" "961 503")

# The data values of the pixels' middles (pixel + 0.5) through the axes that
# calibrate_chart draws: X from (200.5, 600.5) = 10 to (1000.5, 600.5) = 110,
# Y from (200.5, 600.5) = 5 to (200.5, 200.5) = 55. "table" prints the rows
# as the table shows them (four significant digits, halves up), "values"
# the exact values, one point a line.
expected() {  # table|values COUNT
    python3 - "$1" "$2" "${CLICKS[@]}" <<'EOF'
import sys
from decimal import Decimal, ROUND_HALF_UP
kind, count, clicks = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
def shown(v):
    d = Decimal(v)
    d = d.quantize(Decimal(1).scaleb(d.adjusted() - 3), rounding=ROUND_HALF_UP)
    text = format(d, 'f')
    return text.rstrip('0').rstrip('.') if '.' in text else text
for i, c in enumerate(clicks[:count]):
    px, py = map(int, c.split())
    x = 10 + (px + 0.5 - 200.5) / 800 * 100
    y = 5 + (600.5 - (py + 0.5)) / 400 * 50
    print(f"{i + 1}\tSeries 1\t{shown(x)}\t{shown(y)}" if kind == 'table' else f"{x!r} {y!r}")
EOF
}

# Every row of a separated text against the expected values: the first
# field the series, then x and y within 1e-9 relative.
compare_values() {  # file separator count what
    expected values "$3" >expected-values.txt
    python3 - "$1" "$2" expected-values.txt "$4" <<'EOF' || fail "$4: values differ from the clicked pixels'"
import sys
path, sep, want_path, what = sys.argv[1:]
text = open(path, encoding='utf-8', newline='').read()
rows = text.split('\r\n' if '\r\n' in text else '\n')
if rows and rows[-1] == '':
    rows.pop()
want = [tuple(map(float, l.split())) for l in open(want_path)]
ok = len(rows) == len(want) + 1
if not ok:
    print(f"{what}: {len(rows) - 1} rows, expected {len(want)}", file=sys.stderr)
for i, (row, (x, y)) in enumerate(zip(rows[1:], want)):
    cells = row.split(sep)
    good = len(cells) == 3 and cells[0] == 'Series 1'
    if good:
        got = [float(c.replace(',', '.')) if sep == '\t' else float(c) for c in cells[1:]]
        good = all(abs(g - w) <= 1e-9 * abs(w) for g, w in zip(got, (x, y)))
    if not good:
        print(f"{what}: row {i + 1} is {row!r}, expected Series 1, {x!r}, {y!r}", file=sys.stderr)
        ok = False
sys.exit(0 if ok else 1)
EOF
}

# The "Points" window's rows, once they are the expected ones.
expect_table() {  # count what
    expected table "$1" >expected-table.txt
    local deadline=$((SECONDS + 5))
    until driver list-items "=$TABLE" >table.txt 2>/dev/null && cmp -s table.txt expected-table.txt; do
        [ $SECONDS -lt $deadline ] || fail "$2: the table's rows are
$(cat table.txt)
expected
$(cat expected-table.txt)"
        sleep 0.2
    done
}


start_resident
capture_chart
calibrate_chart

step "Ctrl + click ten points"
for c in "${CLICKS[@]}"; do
    read -r x y <<<"$c"
    pointer_to "$x" "$y"
    pointer_sync "$x" "$y"
    xdo keydown Control_L
    xdo click 1
    xdo keyup Control_L
done
mouse_move 640 700

step "T opens the \"Points\" window with the ten rows"
driver wait-foreground "$CLASS" 5 || fail "the chart is not the foreground window"
driver key T
driver wait-title "$TABLE" 5 || fail "no \"$TABLE\" window after T"
expect_table 10 "after ten Ctrl + clicks"
# The dialog face at the table's bottom right corner: what the screen
# shows there while the table is in front.
read -r TL TT TR TB < <(driver client-rect "=$TABLE")
FACE=$(driver pixel $((TR - 2)) $((TB - 2)))
[ "$FACE" != FFFFFF ] || fail "the table's face is white: its pixels cannot be told from the chart's"

step "Ctrl+Z twice and Ctrl+Y once in the main window leave nine rows"
driver wait-foreground "$CLASS" 5 || fail "the table took the focus from the chart"
driver key Z ctrl
driver key Z ctrl
expect_table 8 "after two undos"
driver key Y ctrl
expect_table 9 "after a redo"

step "a rename with Enter over the full-screen chart, and back: the table stays in front"
rename_first_series() {  # old-name new-name
    # The first row's "Series" cell: past the "#" column, below the header.
    mouse_dblclick $((TL + 105)) $((TT + 32))
    expect_focus_text "$1" "the value editor on the series cell"
    driver type "$2"
    driver key RETURN
    driver wait-title "Points - $2" 5 || fail "the caption does not name the renamed series \"$2\""
    driver wait-pixel $((TR - 2)) $((TB - 2)) "$FACE" 5 || fail "the table went behind the chart after the rename to \"$2\""
}
rename_first_series "Series 1" Measured
rename_first_series Measured "Series 1"
mouse_click 640 700  # the chart takes the keys again
driver wait-foreground "$CLASS" 5 || fail "the chart is not the foreground window after the renames"

step "Ctrl+Shift+C: the values as tab-separated text on the clipboard"
copy_values
expect_eq "$(head -1 clipboard.txt | od -An -c | tr -s ' \n' ' ')" "$(printf 'Series\tX\tY\r\n' | od -An -c | tr -s ' \n' ' ')" \
    "the clipboard's header row"
compare_values clipboard.txt $'\t' 9 "the clipboard's text"

step "\"Points\" > \"Export CSV...\" through the save dialog"
context_menu "Points" "Export CSV..."
file_dialog "Save As" "$CSV"
driver wait-file "$CSV" 5 || fail "no points.csv written"
expect_eq "$(head -1 points.csv | tr -d '\r')" "series,x,y" "the CSV's header"
compare_values points.csv , 9 "the CSV"

step "\"Save as...\", a restart, \"&Load chart\": the nine points come back"
context_menu "Save as..."
file_dialog "Save As" "$CHART"
[ -f points.chart ] || fail "no file points.chart"
tray_menu "&Exit"
wait_exit "$VELMORA_PID" 10 || fail "the program did not end after \"&Exit\""
start_resident
tray_menu "&Load chart"
file_dialog Open "$CHART"
driver gone-dialog Velmora 1 || fail "a message after the load: $(driver dialog-text Velmora)"
driver wait-foreground "$CLASS" 5 || fail "the loaded chart is not the foreground window"
driver key T
driver wait-title "$TABLE" 5 || fail "no \"$TABLE\" window after T on the loaded chart"
expect_table 9 "the loaded chart"
finish
