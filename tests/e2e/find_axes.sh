#!/usr/bin/env bash
# "Find axes" with the real program: a chart rendered by gnuplot (a unit
# test fixture, with its ticks' truth from gnuplot) captured from the
# screen, the key A, and the values of three clicked points right; undo
# after A takes both axes away in one step; the same chart without its tick
# labels gives the message and changes nothing.
source "$(dirname "$0")/common.sh"
start_suite

FIXTURE="$(dirname "$0")/../charts/axes/fixtures/gpcairo-33-frame.png"
# The 800 x 600 chart in the middle of a white screen; its X ticks 0, 0.5,
# ... 3 lie on the middles of pixel columns 58, 177, ... 772, its Y ticks
# -1, -0.5, ... 1 on those of pixel rows 565, 428, ... 17 (see the manifest).
DX=$(((SCREEN_W - 800) / 2)) DY=$(((SCREEN_H - 600) / 2))
"$CONVERT" "$FIXTURE" -background white -gravity center -extent "${SCREEN_W}x$SCREEN_H" BMP3:chart-axes.bmp
# Its labels whitened: everything below the X axis's ticks and left of the
# Y axis's.
"$CONVERT" "$FIXTURE" -fill white -draw "rectangle 0,572 799,599" -draw "rectangle 0,0 51,599" \
    -background white -gravity center -extent "${SCREEN_W}x$SCREEN_H" BMP3:chart-unlabelled.bmp
CHART_MIDDLE="$((DX + 415)) $((DY + 291))"

# The screen until it equals a screenshot taken before.
wait_screen_as() {  # bmp what
    local w h deadline=$((SECONDS + 5))
    read -r w h < <(driver bmp-size "$1")
    until driver screenshot now.bmp && [ "$(driver bmp-compare "$1" now.bmp 0 0 "$w" "$h" 2>/dev/null)" = 0 ]; do
        [ $SECONDS -lt $deadline ] || fail "$2"
        sleep 0.2
    done
}

start_resident

step "a chart without tick labels: A gives the message and changes nothing"
show_picture chart-unlabelled.bmp
capture
mouse_move $CHART_MIDDLE
driver screenshot unlabelled.bmp
driver key A
expect_message "The X axis labels could not be read."
expect_message "The Y axis labels could not be read."
answer_message RETURN
driver wait-foreground "$CLASS" 5 || fail "the main window did not come back after the message"
wait_screen_as unlabelled.bmp "the view changed after the axes were declined"
# Unchanged: Escape hides the chart without asking.
driver key ESC
driver wait-hidden "$CLASS" 5 || fail "Escape did not hide the unchanged chart"

step "the chart with its labels: A sets both axes, Ctrl+Z takes both away"
show_picture chart-axes.bmp
capture
mouse_move $CHART_MIDDLE
driver screenshot uncalibrated.bmp
driver key A
driver gone-dialog Velmora 2 || fail "a message after A: $(driver dialog-text Velmora)"
driver screenshot found.bmp
read -r W H < <(driver bmp-size found.bmp)
[ "$(driver bmp-compare uncalibrated.bmp found.bmp 0 0 "$W" "$H" 2>/dev/null)" != 0 ] || fail "A drew no axes"
driver key Z ctrl
wait_screen_as uncalibrated.bmp "Ctrl+Z did not take both axes away"
driver key Y ctrl
wait_screen_as found.bmp "Ctrl+Y did not bring the axes back"

step "the values of three points on ticks, through the clipboard"
POINTS=("177 154 0.5 0.5" "415 428 1.5 -0.5" "653 291 2.5 0")
for p in "${POINTS[@]}"; do
    read -r x y _ <<<"$p"
    pointer_to $((DX + x)) $((DY + y))
    pointer_sync $((DX + x)) $((DY + y))
    xdo keydown Control_L
    xdo click 1
    xdo keyup Control_L
done
copy_values
# Within a tenth of a pixel's worth of value (X: 0.5 per 119 pixels, Y: 0.5
# per 137).
python3 - clipboard.txt "${POINTS[@]}" <<'EOF' || fail "the values read differ from the ticks'"
import sys
rows = open(sys.argv[1], encoding='utf-8', newline='').read().split('\r\n')[1:]
rows = [r for r in rows if r]
want = [tuple(map(float, p.split()[2:])) for p in sys.argv[2:]]
ok = len(rows) == len(want)
for row, (x, y) in zip(rows, want):
    got = [float(c.replace(',', '.')) for c in row.split('\t')[1:]]
    if len(got) != 2 or abs(got[0] - x) > 0.1 * 0.5 / 119 or abs(got[1] - y) > 0.1 * 0.5 / 137:
        print(f"row {row!r}, expected {x}, {y}", file=sys.stderr)
        ok = False
sys.exit(0 if ok else 1)
EOF
finish
