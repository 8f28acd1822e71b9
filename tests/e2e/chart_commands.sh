#!/usr/bin/env bash
# The commands on a calibrated chart: panning with the right button, the
# option items of the context menu, windowed and full-screen placement,
# closing into the tray with and without discarding, the About box, "Copy
# image", "Set font" and "Crop chart".
source "$(dirname "$0")/common.sh"
start_suite

start_resident
capture_chart
calibrate_chart
mouse_dblclick 600 400

# The chart is shown unchanged in the rectangle: no overlay there.
expect_chart() {  # shot L T R B what
    driver bmp-compare "$1" chart.bmp "$2" "$3" "$4" "$5" >/dev/null || fail "$6"
}
expect_not_chart() {  # shot L T R B what
    ! driver bmp-compare "$1" chart.bmp "$2" "$3" "$4" "$5" >/dev/null || fail "$6"
}
BLUE="1080 120 1120 160"  # the chart's blue block

step "the right button pans the view and opens no menu"
mouse_drag 700 150 760 190 right 10
! driver wait-visible "$MENU_CLASS" 1 || fail "a menu opened after the right button was dragged"
driver screenshot pan.bmp
driver bmp-compare pan.bmp chart.bmp 1140 160 1180 200 shift 60 40 >/dev/null ||
    fail "the blue block did not move by (60,40)"
expect_cross pan.bmp 660 440 60 40
expect_point_values pan.bmp 660 440 "X: 60 " "Y: 30 "
mouse_drag 760 190 700 150 right 10
driver screenshot pan-back.bmp
expect_chart pan-back.bmp $BLUE "the blue block did not come back"
expect_cross pan-back.bmp 600 400

step "\"Show help\" off and on"
context_menu "Show help"
driver screenshot no-help.bmp
expect_chart no-help.bmp 5 5 400 160 "the help box is still shown with \"Show help\" off"
context_menu "Show help"
driver screenshot help.bmp
expect_help_lines help.bmp "Left mouse button double click - mark point"

step "\"Show axes\" off and on"
context_menu "Show axes"
mouse_move 640 700
driver screenshot no-axes.bmp
expect_chart no-axes.bmp 150 590 1050 630 "axes or labels are drawn with \"Show axes\" off"
expect_help_lines no-axes.bmp "Left mouse button double click - mark point" \
    "To change axis value you have to show axes (right button click and select - Show axes)"
# A click on a hidden value label only redraws.
label_at x1 110
mouse_click "$LABEL_X" "$LABEL_Y"
! driver wait-foreground '#32770' 1 2>/dev/null || fail "the value editor opened with \"Show axes\" off"
context_menu "Show axes"
mouse_move 640 700
driver screenshot axes.bmp
expect_eq "$(driver bmp-count axes.bmp FFFFFF 210 600 990 601)" 780 "inverted pixels of the X axis with \"Show axes\" on"

step "\"Transparent background of values\" on and off"
# The live values of (1070, 115) stand over the blue block.
white_in_blue() {  # -> white pixels in the blue block with the pointer at (1070,115)
    mouse_move 1070 115
    driver screenshot values.bmp
    driver bmp-count values.bmp FFFFFF $BLUE
}
[ "$(white_in_blue)" -gt 20 ] || fail "opaque values have no white background"
context_menu "Transparent background of values"
expect_eq "$(white_in_blue)" 0 "white pixels under transparent values"
context_menu "Transparent background of values"
[ "$(white_in_blue)" -gt 20 ] || fail "the values stayed transparent"

step "\"Live view\" off and on"
context_menu "Live view"
mouse_move 840 328
driver screenshot no-live.bmp
expect_no_cross no-live.bmp 840 328
expect_chart no-live.bmp 850 330 1000 380 "live values are drawn with \"Live view\" off"
expect_cross no-live.bmp 600 400
context_menu "Live view"
mouse_move 840 328
driver screenshot live.bmp
expect_cross live.bmp 840 328

step "\"Full screen\" off: windowed, centred; closing asks before discarding"
context_menu "Full screen"
driver wait-rect "$CLASS" $((SCREEN_W / 4)) $((SCREEN_H / 4)) $((SCREEN_W / 4 + SCREEN_W / 2)) $((SCREEN_H / 4 + SCREEN_H / 2)) 5 ||
    fail "the window is not at the centred placement: $(driver window-rect "$CLASS")"
driver wait-foreground "$CLASS" 5 || fail "the windowed chart is not the foreground window"
driver key F4 alt
expect_message "Discard changes and hide chart?"
answer_message N
driver wait-visible "$CLASS" 0 || fail "the window hid although the question was answered No"
CONTEXT_X=$((SCREEN_W / 2)) CONTEXT_Y=$((SCREEN_H / 2))
context_menu "Full screen"
driver wait-rect "$CLASS" 0 0 "$SCREEN_W" "$SCREEN_H" 5 || fail "the window did not go full screen again"
CONTEXT_X=700 CONTEXT_Y=150

step "a capture or S with unsaved changes asks first; No keeps the chart"
driver tray "$TRAY_CLASS" dblclick
expect_message "Discard changes in current chart and capture screen?"
answer_message N
driver wait-foreground "$CLASS" 5 || fail "the chart is not the foreground window after the question"
driver key S
expect_message "Discard changes in current chart and switch monitor?"
answer_message N
mouse_move 640 720
driver screenshot kept.bmp
expect_cross kept.bmp 600 400

step "\"&About\" from the context menu"
context_menu "&About"
driver wait-dialog About 5 || fail "no About box"
driver key RETURN
driver gone-title About 5 || fail "the About box did not close"

step "\"Copy image\" puts the view on the clipboard"
driver clear-clipboard
context_menu "Copy image"
driver clipboard-bmp clip.bmp || fail "no bitmap on the clipboard after \"Copy image\""
driver screenshot copied.bmp
driver bmp-compare clip.bmp copied.bmp 0 0 "$SCREEN_W" "$SCREEN_H" >/dev/null || fail "the clipboard bitmap is not the view"

step "\"Crop chart\": the dashed frame follows the drag, the rest goes"
context_menu "Crop chart"
pointer_to 150 150
pointer_sync 150 150
xdo mousedown 1
for i in $(seq 1 15); do pointer_to $((150 + 60 * i)) $((150 + 100 * i / 3)); done
pointer_sync 1050 650
driver screenshot crop-drag.bmp
dashes=$(driver bmp-count crop-drag.bmp 000000 160 150 1040 151)
[ "$dashes" -gt 100 ] && [ "$dashes" -lt 780 ] || fail "no dashed frame along the crop's top edge ($dashes dark pixels)"
xdo mouseup 1
mouse_move 640 720
driver screenshot cropped.bmp
expect_eq "$(driver bmp-count cropped.bmp 0000FF $BLUE)" 0 "blue pixels left of the block outside the crop"
expect_eq "$(driver bmp-count cropped.bmp C000C0 60 660 100 700)" 0 "magenta pixels left outside the crop"
expect_chart cropped.bmp 300 450 560 590 "the chart inside the crop moved"
expect_cross cropped.bmp 600 400
expect_point_values cropped.bmp 600 400 "X: 60 " "Y: 30 "
expect_eq "$(driver bmp-count cropped.bmp FFFFFF 210 600 990 601)" 780 "inverted pixels of the X axis after the crop"

step "\"Set font\": the values in the chosen font"
context_menu "Set font"
driver wait-dialog Font 5 || fail "no font dialog"
driver type "Liberation Sans"
driver keys TAB TAB
driver type 18
driver key RETURN
driver gone-dialog Font 5 || fail "the font dialog did not close"
mouse_move 640 720
driver screenshot font.bmp
LABEL_FACE="Liberation Sans" LABEL_HEIGHT=-24
expect_point_values font.bmp 600 400 "X: 60 " "Y: 30 "

step "Escape asks before discarding; No keeps the chart, Yes hides it"
driver wait-foreground "$CLASS" 5 || fail "the chart is not the foreground window after the font dialog"
driver key ESC
expect_message "Discard changes and hide chart?"
answer_message N
driver wait-visible "$CLASS" 0 || fail "the window hid although the question was answered No"
driver wait-foreground "$CLASS" 5 || fail "the chart is not the foreground window after the question"
driver key ESC
expect_message "Discard changes and hide chart?"
answer_message Y
driver wait-hidden "$CLASS" 5 || fail "the window did not hide after Yes"
# The chart was discarded: a new capture asks nothing and has no axes (the
# help starts with the menu line), and the label font stays as chosen.
capture
driver screenshot fresh.bmp
expect_help_lines fresh.bmp "Right mouse button click - show menu"

step "while an axis end is dragged near the edge the view scrolls"
context_menu "X Axis" Mark
pointer_to 600 400
pointer_sync 600 400
xdo mousedown 1
pointer_to 1000 400
pointer_to 1270 400
pointer_sync 1270 400
driver screenshot scrolled.bmp  # taken once the view has stopped moving
xdo mouseup 1
# Ticks of 50 ms move the picture left, (1270 - 1216) div 3 = 18 pixels
# each, until the clamp holds its right edge at the window's centre.
read -r BL _ < <(driver bmp-bbox scrolled.bmp 0000FF 0 100 "$SCREEN_W" 200)
moved=$((1080 - BL))
expect_eq "$moved" $((SCREEN_W / 2)) "pixels the picture scrolled left"
finish
