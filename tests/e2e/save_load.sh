#!/usr/bin/env bash
# Chart files end to end: "Save as..." and "Save chart" through the real save
# dialog, loading through the open dialog, a second start and the command
# line; the recent-files list written at "&Exit" and offered again after a
# restart; "Export..." to PNG and BMP, and Ctrl+C, equal to the view.
source "$(dirname "$0")/common.sh"
start_suite

fresh_velmora_folder

ONE=$(winpath "$E2E_WORK/one.chart")
TWO=$(winpath "$E2E_WORK/two.chart")
CENTRED="$((SCREEN_W / 4)) $((SCREEN_H / 4)) $((SCREEN_W / 4 + SCREEN_W / 2)) $((SCREEN_H / 4 + SCREEN_H / 2))"

shown_windowed() {  # what
    driver wait-rect "$CLASS" $CENTRED 10 || fail "$1: not windowed and centred: $(driver window-rect "$CLASS")"
    driver gone-dialog Velmora 1 || fail "$1: a message: $(driver dialog-text Velmora)"
    read -r CL CT CR CB < <(driver client-rect "$CLASS")
    driver wait-pixel $((CL + 2)) $(((CT + CB) / 2)) FF0000 5 || fail "$1: no red frame in the window"
    CONTEXT_X=$(((CL + CR) / 2)) CONTEXT_Y=$(((CT + CB) / 2))
}

start_resident
capture_chart
calibrate_chart
mouse_dblclick 600 400

step "\"Save as...\" through the save dialog"
context_menu "Save as..."
file_dialog "Save As" "$ONE"
[ -f one.chart ] || fail "no file $ONE"
# Symbols X and Y, no units, the start-up label font (a 120-byte font
# block), then the capture as a 32-bit BMP.
PICTURE_AT=$((317 + 120 + 4))
expect_eq "$(stat -c %s one.chart)" $((PICTURE_AT + 54 + 4 * SCREEN_W * SCREEN_H)) "size of one.chart"
dd if=one.chart of=saved-picture.bmp bs=$PICTURE_AT skip=1 status=none
driver bmp-compare saved-picture.bmp chart.bmp 0 0 "$SCREEN_W" "$SCREEN_H" >/dev/null ||
    fail "the picture in the chart file is not the captured screen"

step "\"Save chart\" writes the same file again, without a dialog"
touch -d '2000-01-01' one.chart
cp one.chart one-first.chart
context_menu "Save chart"
! driver wait-dialog "Save As" 1 || fail "\"Save chart\" opened the save dialog for a named chart"
[ "$(stat -c %Y one.chart)" -gt 946684800 ] || fail "\"Save chart\" did not write one.chart"
cmp -s one.chart one-first.chart || fail "saving the same chart twice gave different files"

step "a second file, with \"Show help\" off"
context_menu "Show help"
context_menu "Save as..."
file_dialog "Save As" "$TWO"
[ -f two.chart ] || fail "no file $TWO"
driver wait-foreground "$CLASS" 5 || fail "the chart is not the foreground window after the save dialog"
driver key ESC
driver wait-hidden "$CLASS" 5 || fail "Escape after saving did not hide the window without a question"

step "\"&Load chart\" through the open dialog"
tray_menu "&Load chart"
file_dialog Open "$ONE"
shown_windowed "one.chart from the open dialog"
driver screenshot loaded.bmp
# The window was full screen when the load placed the picture: its top-left
# corner lies at the client area's. The Y axis runs down x = 200 from 200.
expect_eq "$(driver bmp-count loaded.bmp FFFFFF $((CL + 200)) $((CT + 210)) $((CL + 201)) $((CB - 10)))" \
    $((CB - 10 - CT - 210)) "inverted pixels of the loaded Y axis"

step "the view exported as PNG and BMP, and copied, is the window's client area"
context_menu "Export..."
file_dialog "Save As" "$(winpath "$E2E_WORK/view.PnG")"
driver wait-file "$(winpath "$E2E_WORK/view.PnG")" 5 || fail "no exported view.PnG"
# The pointer has not moved since the menu: the screen shows what was exported.
driver screenshot screen.bmp
driver bmp-crop screen.bmp client.bmp "$CL" "$CT" "$CR" "$CB"
[ "$(head -c 8 view.PnG | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "view.PnG is not a PNG file"
"$CONVERT" view.PnG BMP3:view-png.bmp || fail "cannot convert the exported PNG"
expect_eq "$(driver bmp-size view-png.bmp)" "$((CR - CL)) $((CB - CT))" "size of the exported PNG"
driver bmp-compare view-png.bmp client.bmp 0 0 $((CR - CL)) $((CB - CT)) >/dev/null ||
    fail "the exported PNG is not the view"
context_menu "Export..."
file_dialog "Save As" "$(winpath "$E2E_WORK/view.bmp")"
driver wait-file "$(winpath "$E2E_WORK/view.bmp")" 5 || fail "no exported view.bmp"
driver bmp-compare view.bmp client.bmp 0 0 $((CR - CL)) $((CB - CT)) >/dev/null ||
    fail "the exported BMP is not the view"
driver clear-clipboard
driver wait-foreground "$CLASS" 5 || fail "the chart is not the foreground window after the export dialog"
driver key C ctrl
driver clipboard-bmp clip.bmp || fail "no bitmap on the clipboard after Ctrl+C"
driver bmp-compare clip.bmp client.bmp 0 0 $((CR - CL)) $((CB - CT)) >/dev/null ||
    fail "the clipboard bitmap is not the view"

step "a second start hands one.chart over; the windowed window centres the picture"
run_velmora "$ONE"
expect_eq "$LAST_RC" 0 "exit code of the second start"
shown_windowed "one.chart from a second start"
mouse_move $((CL + 20)) $((CB - 20))
driver screenshot handed.bmp
# The picture's centre at the window's (outer) centre: picture point (x, y)
# at client point (x - 320, y - 200) on a 1280 x 800 desktop.
DX=$((CL - (SCREEN_W / 2 - SCREEN_W / 4))) DY=$((CT - (SCREEN_H / 2 - SCREEN_H / 4)))
expect_cross handed.bmp $((600 + DX)) $((400 + DY)) "$DX" "$DY"
expect_point_values handed.bmp $((600 + DX)) $((400 + DY)) "X: 60 " "Y: 30 "

step "\"&Exit\" writes the recent-files list"
tray_menu "&Exit"
wait_exit "$VELMORA_PID" 10 || fail "the program did not end"
[ -f "$LIST" ] || fail "no recent-files list $APPDATA_WIN\\Velmora\\RecentFiles.txt"
expect_eq "$(od -An -c "$LIST" | tr -s ' \n' ' ')" "$(printf '%s\r\n%s\r\n' "$ONE" "$TWO" | od -An -c | tr -s ' \n' ' ')" \
    "content of RecentFiles.txt"

step "after a restart \"Load recent chart\" offers them: the second entry loads two.chart"
start_resident
tray_menu "Load recent chart" "$TWO"
shown_windowed "two.chart from the recent-files menu"
driver screenshot recent.bmp
# two.chart was saved with "Show help" off: no help box in the corner.
expect_eq "$(driver bmp-count recent.bmp FFFFFF $((CL + 5)) $((CT + 5)) $((CL + 300)) $((CT + 100)))" $((295 * 95)) \
    "white pixels where the help box would be"
tray_menu "&Exit"
wait_exit "$VELMORA_PID" 10 || fail "the program did not end"
expect_eq "$(tr -d '\r' <"$LIST" | head -1)" "$TWO" "the first entry after loading two.chart"

step "a start with a chart file on the command line shows it, and the splash"
start_velmora "$ONE"
driver wait-class "$CLASS" 30 || fail "no main window"
driver wait-title About 10 || fail "no splash over the chart"
shown_windowed "one.chart from the command line"
finish
