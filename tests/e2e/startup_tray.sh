#!/usr/bin/env bash
# Start-up into the tray, the single instance, and the end through "&Exit".
source "$(dirname "$0")/common.sh"
start_suite

read -r BAR_L BAR_T BAR_R BAR_B < <(driver window-rect Shell_TrayWnd) || fail "no taskbar on the desktop"
# Pixels that differ from the taskbar's own colour at its right end, where
# the notification icons are drawn.
tray_icon_pixels() {
    driver screenshot tray.bmp || fail "screenshot failed"
    local ground
    ground=$(driver bmp-pixel tray.bmp $((BAR_R - 60)) $((BAR_B - 3)))
    driver bmp-count tray.bmp "$ground" $((BAR_R - 24)) $((BAR_T + 2)) "$BAR_R" "$BAR_B" | {
        read -r same
        echo $((24 * (BAR_B - BAR_T - 2) - same))
    }
}
[ "$(tray_icon_pixels)" -eq 0 ] || fail "the notification area is not empty before the start"

step "first start without arguments"
start_velmora
FIRST=$VELMORA_PID
driver wait-class "$CLASS" 30 || fail "no window of class $CLASS appeared"
driver wait-title About 10 || fail "no start-up splash \"About\""
driver wait-hidden "$CLASS" 1 || fail "the main window is visible after the start"
icon=$(tray_icon_pixels)
[ "$icon" -gt 20 ] || fail "no tray icon drawn in the notification area ($icon pixels)"
step "splash shown, main window hidden, tray icon of $icon pixels"
driver gone-title About 8 || fail "the splash did not close by itself"

step "second start without arguments ends at once"
run_velmora
expect_eq "$LAST_RC" 0 "exit code of the second start"
[ "$LAST_MS" -lt 10000 ] || fail "the second start took $LAST_MS ms"
process_alive "$FIRST" || fail "the first instance ended"
driver wait-hidden "$CLASS" 0.5 || fail "the first instance's window was shown by the second start"
driver gone-title About 0.2 || fail "the second start showed a splash"
step "second start ended after $LAST_MS ms; the first is still resident"

step "a right click on the tray icon, then \"&Exit\", ends the program"
tray_menu --click "&Exit"
wait_exit "$FIRST" 10 || fail "the process did not end after \"&Exit\""
driver gone-class "$CLASS" 1 || fail "the main window is still there"
[ "$(tray_icon_pixels)" -eq 0 ] || fail "the tray icon stayed after the end"
finish
