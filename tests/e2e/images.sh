#!/usr/bin/env bash
# Pictures as charts with the real program: an image path on a second
# start's command line reaches the running instance, a text file named
# ".png" gives the message and leaves the chart, a picture that another
# program put on the clipboard is pasted with Ctrl+V, the capture hotkey
# typed on the keyboard captures, and "Start with Windows" writes and
# removes the Run value. A picture larger than the desktop is shown whole,
# all four corners on the screen. (A drop from another process cannot be staged
# under Wine, which does not carry a drop's memory block across processes:
# the backend tests drop files on a window of their own.)
source "$(dirname "$0")/common.sh"
start_suite

RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
w reg delete "$RUN_KEY" /v Velmora /f >/dev/null 2>&1 || true
CENTRED="$((SCREEN_W / 4)) $((SCREEN_H / 4)) $((SCREEN_W / 4 + SCREEN_W / 2)) $((SCREEN_H / 4 + SCREEN_H / 2))"

# Plain pictures of colours found nowhere else on the desktop: where the
# colour is on the screen shows where and how large the picture is shown.
"$CONVERT" -size 64x48 xc:'#3366CC' PNG24:picture.png
"$CONVERT" -size 30x20 xc:'#33CC66' PNG24:clip.png
printf 'This is a text file, not a picture.\r\n%.0s' {1..20} >notes.png
# Larger than the desktop, with a block of its own colour in each corner,
# large enough to show below the help box.
CORNERS=(CC3366 66CC33 996633 339966)
"$CONVERT" -size 1600x1000 xc:'#EEEEEE' -fill "#${CORNERS[0]}" -draw 'rectangle 0,0 249,249' \
    -fill "#${CORNERS[1]}" -draw 'rectangle 1350,0 1599,249' -fill "#${CORNERS[2]}" -draw 'rectangle 0,750 249,999' \
    -fill "#${CORNERS[3]}" -draw 'rectangle 1350,750 1599,999' PNG24:large.png

shows_picture() {  # RRGGBB W H
    local l t r b n
    driver screenshot shot.bmp
    read -r l t r b n < <(driver bmp-bbox shot.bmp "$1" 0 0 "$SCREEN_W" "$SCREEN_H")
    [ "$((r - l)) $((b - t)) $n" = "$2 $3 $(($2 * $3))" ]
}
wait_picture() {  # RRGGBB W H what
    local deadline=$((SECONDS + 10))
    until shows_picture "$1" "$2" "$3"; do
        [ $SECONDS -lt $deadline ] || fail "$4: no $2 x $3 picture of colour $1 on the screen"
        sleep 0.2
    done
    driver wait-rect "$CLASS" $CENTRED 5 || fail "$4: not windowed and centred: $(driver window-rect "$CLASS")"
}

start_resident

step "an image path on a second start's command line opens in the running instance"
run_velmora "$(winpath "$E2E_WORK/picture.png")"
expect_eq "$LAST_RC" 0 "exit status of the second start"
wait_picture 3366CC 64 48 "picture.png from a second start"
driver gone-dialog Velmora 1 || fail "opening the picture showed a message: $(driver dialog-text Velmora)"

step "a picture larger than the desktop is shown whole: all four corners inside the window"
run_velmora "$(winpath "$E2E_WORK/large.png")"
driver wait-title "large.png - Velmora" 10 || fail "the window's caption does not name large.png"
read -r CL CT CR CB < <(driver client-rect "$CLASS")
deadline=$((SECONDS + 10))
for colour in "${CORNERS[@]}"; do
    until driver screenshot shot.bmp && read -r l t r b n < <(driver bmp-bbox shot.bmp "$colour" 0 0 "$SCREEN_W" "$SCREEN_H") &&
        [ "$n" -gt 400 ] && [ "$l" -ge "$CL" ] && [ "$t" -ge "$CT" ] && [ "$r" -le "$CR" ] && [ "$b" -le "$CB" ]; do
        [ $SECONDS -lt $deadline ] || fail "the corner of colour $colour is not shown inside the window ($CL $CT $CR $CB): ${l:-} ${t:-} ${r:-} ${b:-} ${n:-}"
        sleep 0.2
    done
done
run_velmora "$(winpath "$E2E_WORK/picture.png")"
wait_picture 3366CC 64 48 "picture.png again"

step "a text file named .png: the message names it, and the picture stays"
"$E2E_WINE" "$VELMORA_EXE" "$(winpath "$E2E_WORK/notes.png")" >>velmora.log 2>&1 &
VELMORA_PIDS+=($!)
expect_message "Cannot open image \"$(winpath "$E2E_WORK/notes.png")\""
answer_message RETURN
shows_picture 3366CC 64 48 || fail "the failed open changed the chart"

step "a picture another program put on the clipboard is pasted with Ctrl+V"
driver clipboard-set-png clip.png || fail "cannot put the picture on the clipboard"
driver wait-foreground "$CLASS" 5 || fail "the window is not in the foreground for Ctrl+V"
driver key V ctrl
wait_picture 33CC66 30 20 "the pasted picture"

step "the capture hotkey typed on the keyboard captures the screen"
recapture xdo key ctrl+alt+shift+v

step "\"Start with Windows\" writes the Run value and removes it again"
driver key ESC
driver wait-hidden "$CLASS" 5 || fail "Escape did not hide the capture"
tray_menu "Start with Windows"
run_value=$(w reg query "$RUN_KEY" /v Velmora 2>/dev/null | tr -d '\r' | sed -n 's/^ *Velmora *REG_SZ *//p')
expect_eq "$run_value" "\"$(winpath "$VELMORA_EXE")\"" "the Run value"
tray_menu "Start with Windows"
! w reg query "$RUN_KEY" /v Velmora >/dev/null 2>&1 || fail "the Run value is still there"
finish
