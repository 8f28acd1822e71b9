#!/usr/bin/env bash
# One picture pixel reads one value at every zoom. In the known chart the
# Y axis, its tick at 15 and the start of the plotted line meet in picture
# pixel (200, 520), data (10, 15). With both axes drawn at zoom 1, a point
# marked after five zoom steps in, on the middle of that pixel's block as
# the view shows it, reads (10, 15).
source "$(dirname "$0")/common.sh"
start_suite

start_resident
capture_chart
calibrate_chart

step "at zoom 1 the pointer on the tick pixel reads the tick"
mouse_move 200 520
driver screenshot zoom1.bmp
expect_point_values zoom1.bmp 200 520 "X: 10 " "Y: 15 "

# Zoom 1.2^5 = 2.48832 about a pointer 43 picture pixels up and left of the
# tick pixel: 43 picture pixels span 106.998 screen pixels there, so the
# tick pixel's block is three screen pixels wide and high, and the middle
# one reads the tick pixel's middle to 0.001 picture pixel.
AX=157 AY=477
step "five zoom steps in about ($AX,$AY)"
for _ in 1 2 3 4 5; do mouse_wheel up $AX $AY; done
driver screenshot zoomed.bmp

# The block's columns are those of the Y axis below the tick, its rows
# those of the tick left of the axis (picture x 194 to 197, y 555 to 565).
read -r L _ R _ _ < <(driver bmp-bbox zoomed.bmp 000000 253 670 276 696)
read -r _ T _ B _ < <(driver bmp-bbox zoomed.bmp 000000 248 557 257 609)
expect_eq "$((R - L)) $((B - T))" "3 3" "size of the tick pixel's block ($L,$T)-($R,$B)"
MX=$((L + 1)) MY=$((T + 1))

step "double-click the middle ($MX,$MY) of the tick pixel's block"
mouse_dblclick $MX $MY
driver screenshot marked.bmp
expect_point_values marked.bmp $MX $MY "X: 10 " "Y: 15 "
finish
