#!/usr/bin/env bash
# Reading a value off a chart: capture a known chart, draw the X and Y axes
# from the context menu, type the four end values into the value editor,
# mark a point of the plotted line and read its values; the live values
# follow the pointer; symbol and unit come from the axis properties dialog;
# a pointer path leaves the view as a full redraw shows it; "&Exit" asks
# about the unsaved chart and Yes ends the program.
source "$(dirname "$0")/common.sh"
start_suite

start_resident
capture_chart

step "X Axis > Mark: the help box lists the drawing instructions"
context_menu "X Axis" Mark
driver screenshot mark.bmp
expect_help_lines mark.bmp "Press and hold left mouse button - start drawing axis"

step "drag the X axis along the chart's x axis"
mouse_drag 200 600 1000 600 left 25
driver screenshot x-axis.bmp
# The axis is an inverting line from its first end to one pixel short of
# its second: the chart's black axis turns white, its last pixel stays.
expect_eq "$(driver bmp-count x-axis.bmp FFFFFF 200 600 1000 601)" 800 "inverted pixels along the X axis"
expect_eq "$(driver bmp-pixel x-axis.bmp 1000 600)" 000000 "the X axis's last pixel"

step "the same for the Y axis"
draw_axis "Y Axis" 200 600 200 200
mouse_move 640 700  # the live point's cross, away from the axes
driver screenshot axes.bmp
expect_eq "$(driver bmp-count axes.bmp FFFFFF 200 201 201 600)" 399 "inverted pixels along the Y axis"
expect_eq "$(driver bmp-pixel axes.bmp 200 600)" 000000 "the pixel where both axes start (inverted twice)"

step "type the end values into the value editor"
edit_value x0 0 10
# Equal values on one axis are refused with a message; the value stays.
open_value_editor x1 1
driver type 10
driver key RETURN
expect_message "Axis should have two different values."
answer_message RETURN
driver wait-foreground "$CLASS" 5 || fail "the main window did not come back after the message"
# Escape closes the editor and keeps the old value, whatever was typed.
open_value_editor x1 1
driver type 999
driver key ESC
driver wait-foreground "$CLASS" 5 || fail "the value editor did not close on Escape"
edit_value x1 1 110
edit_value y0 0 5
edit_value y1 1 55

step "double-click a point of the plotted line"
mouse_dblclick 600 400
driver screenshot marked.bmp
expect_cross marked.bmp 600 400
expect_point_values marked.bmp 600 400 "X: 60 " "Y: 30 "

step "live values follow the pointer; the marked point stays"
mouse_move 840 328
driver screenshot live.bmp
expect_cross live.bmp 840 328
expect_point_values live.bmp 840 328 "X: 90 " "Y: 39 "
expect_cross live.bmp 600 400
expect_point_values live.bmp 600 400 "X: 60 " "Y: 30 "

step "Y Axis > Log axis: the values follow a logarithmic Y axis"
context_menu "Y Axis" "Log axis"
mouse_move 600 400
driver screenshot log.bmp
# Half way between 5 and 55 on a logarithmic scale: sqrt(5 * 55).
expect_point_values log.bmp 600 400 "X: 60 " "Y: 16.58 "
context_menu "Y Axis" "Log axis"
mouse_move 600 400
driver screenshot linear.bmp
expect_point_values linear.bmp 600 400 "X: 60 " "Y: 30 "

step "X Axis > Edit symbol and unit"
context_menu "X Axis" "Edit symbol and unit"
driver wait-dialog "Axis properties" 5 || fail "no axis properties dialog"
expect_focus_text X "symbol shown in the dialog"
driver type t
driver key TAB
driver type s
driver key RETURN
driver gone-dialog "Axis properties" 5 || fail "the axis properties dialog did not close on Enter"
mouse_move 600 400
driver screenshot symbol.bmp
expect_point_values symbol.bmp 600 400 "t: 60 s" "Y: 30 "

step "a pointer path across labels and the marked point shows what a full redraw shows"
label_at x1 110
X1_LABEL="$LABEL_X $LABEL_Y"
label_at y1 55
Y1_LABEL="$LABEL_X $LABEL_Y"
for p in "560 380" "600 400" "640 420" "$X1_LABEL" "1000 640" "$Y1_LABEL" "230 220" "700 450"; do
    mouse_move $p
done
driver screenshot path.bmp
# A zoom step in and out about the pointer composes the whole view afresh.
mouse_wheel up 700 450
mouse_wheel down 700 450
read -r W H < <(driver bmp-size path.bmp)
for attempt in 1 2 3 4 5 6 7 8 9 10; do  # until both notches are handled
    driver screenshot full-redraw.bmp
    differ=$(driver bmp-compare path.bmp full-redraw.bmp 0 0 "$W" "$H" 2>/dev/null)
    [ "$differ" = 0 ] && break
    sleep 0.3
done
expect_eq "$differ" 0 "pixels that differ from a full redraw"

step "\"&Exit\" asks about the changes, and Yes ends the program"
tray_menu "&Exit"
expect_message "Discard changes in current chart and exit?"
answer_message Y
wait_exit "$VELMORA_PID" 10 || fail "the program did not end after \"&Exit\""
finish
