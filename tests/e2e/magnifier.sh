#!/usr/bin/env bash
# Placing to the pixel: the loupe beside the pointer shows the picture's
# pixels enlarged and flips at the right edge; the arrow keys finish an
# axis begun with the mouse on the pixel they chose; Enter marks the point
# under the pointer; "Show resolution" adds each value's resolution; both
# choices come back after a restart.
E2E_OWN_SETTINGS=1  # this suite starts from no settings file, and keeps what the program writes
source "$(dirname "$0")/common.sh"
start_suite

find_settings_file
rm -f "$SETTINGS_FILE"

start_resident
show_picture pattern
driver render pattern pattern.bmp
capture

# Loupe pixel k of 160 shows the picture point read + (k - 80) / 8: the
# pointer at (PX, PY) reads the middle of its pixel, the middle of loupe
# pixel 80, so picture pixel PX + m fills loupe pixels 76 + 8m to 83 + 8m
# (its first one the faint grid line).
expect_loupe() {  # shot px py ox oy
    local shot=$1 px=$2 py=$3 ox=$4 oy=$5 m n
    expect_eq "$(driver bmp-pixel "$shot" "$ox" "$oy")" 000000 "loupe's top-left corner at ($ox,$oy)"
    expect_eq "$(driver bmp-pixel "$shot" $((ox + 159)) $((oy + 159)))" 000000 "loupe's bottom-right corner"
    expect_eq "$(driver bmp-pixel "$shot" $((ox + 1)) $((oy + 1)))" FFFFFF "loupe's inner frame"
    for m in -9 1 9; do
        for n in -9 -2 9; do
            expect_eq "$(driver bmp-decode "$shot" $((ox + 78 + 8 * m)) $((oy + 78 + 8 * n)))" \
                "$((px + m)) $((py + n))" "picture pixel in the loupe's block ($m,$n)"
        done
    done
}

step "the loupe at the pointer: 24 pixels right and below, eight times enlarged"
mouse_move 640 400
driver screenshot loupe.bmp
expect_loupe loupe.bmp 640 400 664 424

step "at the right edge it flips to the pointer's left"
RX=$((SCREEN_W - 60))
mouse_move $RX 400
driver screenshot flipped.bmp
expect_loupe flipped.bmp $RX 400 $((RX - 184)) 424
expect_eq "$(driver bmp-pixel flipped.bmp $((RX + 24)) 424)" "$(driver bmp-pixel pattern.bmp $((RX + 24)) 424)" \
    "the picture right of the pointer"

step "an X axis dragged with the mouse and finished with the arrow keys"
capture_chart
context_menu "X Axis" Mark
mouse_move 200 600
xdo mousedown 1
for i in 1 2 3 4 5 6 7 8 9 10; do pointer_to $((200 + 79 * i)) $((600 + i * 3 / 10)); done
pointer_sync 990 603
driver key RIGHT shift   # ten picture pixels at zoom 1; Shift keeps the axis straight as it is
driver keys UP UP UP     # one each: back onto the chart's axis
pointer_sync 1000 600
xdo mouseup 1
driver screenshot x-axis.bmp
expect_eq "$(driver bmp-count x-axis.bmp FFFFFF 200 600 1000 601)" 800 "inverted pixels along the X axis"
expect_eq "$(driver bmp-pixel x-axis.bmp 1000 600)" 000000 "the X axis's last pixel, where the keys left it"

step "the rest of the calibration"
draw_axis "Y Axis" 200 600 200 200
edit_value x0 0 10
edit_value x1 1 110
edit_value y0 0 5
edit_value y1 1 55

step "Enter marks the point the arrow keys reached"
mouse_move 596 403
driver keys RIGHT RIGHT RIGHT RIGHT UP UP UP
pointer_sync 600 400
driver key RETURN
driver key M  # the magnifier off, the texts in the open
mouse_move 640 700
driver screenshot marked.bmp
expect_cross marked.bmp 600 400
expect_point_values marked.bmp 600 400 "X: 60 " "Y: 30 "

step "Tools > Show resolution: each value with its resolution"
context_menu Tools "Show resolution"
mouse_move 640 700
driver screenshot resolution.bmp
# Half a picture pixel of 1/8 data unit, to two digits; the drawn texts are
# UTF-8 and GDI's, so the argument needs a UTF-8 locale on the Linux side.
LC_ALL=C.UTF-8 expect_point_values resolution.bmp 600 400 "X: 60 ±0.063 " "Y: 30 ±0.063 "

step "the choices are in Settings.ini"
grep -q '^Magnifier=0' "$SETTINGS_FILE" || fail "no Magnifier=0 in $(cat "$SETTINGS_FILE")"
grep -q '^ShowResolution=1' "$SETTINGS_FILE" || fail "no ShowResolution=1 in $(cat "$SETTINGS_FILE")"

step "after a restart: no loupe, resolution texts"
tray_menu "&Exit"
expect_message "Discard changes in current chart and exit?"  # the axes drawn above
answer_message Y
wait_exit "$VELMORA_PID" 10 || fail "the program did not end after \"&Exit\""
start_resident
capture_chart
calibrate_chart
mouse_dblclick 600 400
mouse_move 640 700
driver screenshot restarted.bmp
LC_ALL=C.UTF-8 expect_point_values restarted.bmp 600 400 "X: 60 ±0.063 " "Y: 30 ±0.063 "
expect_eq "$(driver bmp-pixel restarted.bmp 664 724)" "$(driver bmp-pixel chart.bmp 664 724)" "no loupe"

step "M brings the loupe back, over an axis end, and above the pointer's value texts"
mouse_move 1000 600
driver key M
mouse_move 1001 601
mouse_move 1000 600
driver screenshot magnifier.bmp
# Right of the pointer, but above it: its value texts lie right below it.
expect_eq "$(driver bmp-pixel magnifier.bmp 1024 $((600 - 24 - 160)))" 000000 "the loupe's corner"
# The README's second picture.
driver bmp-crop magnifier.bmp loupe-crop.bmp 840 400 1240 700
"$CONVERT" loupe-crop.bmp screenshot-magnifier.png
finish
