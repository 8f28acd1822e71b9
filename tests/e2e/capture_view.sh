#!/usr/bin/env bash
# "&Capture" shows the screen pixel for pixel under the red frame; the wheel
# and the plus and minus keys zoom about the pointer; a new capture does not
# contain the window; Ctrl+C copies the view; Escape hides the window; the
# tray menu's item captures too.
source "$(dirname "$0")/common.sh"
start_suite
W=$SCREEN_W H=$SCREEN_H

start_resident
show_picture pattern
driver render pattern pattern.bmp

# The help box: a white box with a red outline in the top-left corner.
help_box() {  # shot -> "R B", its right and bottom edges (excluded)
    local l t r b n
    read -r l t r b n < <(driver bmp-bbox "$1" FFFFFF 0 0 $((W / 2)) $((H / 2)))
    [ "$n" -gt 1000 ] || fail "no help box in the top-left corner"
    echo $((r + 1)) $((b + 1))
}

# The picture everywhere but under the frame and the help box.
expect_picture_unchanged() {  # shot what
    local hr hb
    read -r hr hb < <(help_box "$1")
    driver bmp-compare "$1" pattern.bmp 7 7 $((W - 7)) $((H - 7)) exclude 0 0 "$hr" "$hb" >/dev/null ||
        fail "$2: the view is not the captured screen pixel for pixel"
}

# The pattern names each pixel's position, so a screenshot tells which
# picture pixel each screen pixel shows. A zoom about the pointer at screen
# pixel (AX, AY) keeps the picture point (ax, ay) under that pixel's middle;
# screen pixel X then shows the picture pixel that holds the point under its
# middle, ax + (X - AX) / zoom.
expect_view() {  # shot zoom AX AY ax ay what
    local shot=$1 zoom=$2 ax=$3 ay=$4 px=$5 py=$6 what=$7 dx dy x y got
    for d in "0 0" "121 61" "-241 -181" "333 -222" "-97 143"; do
        read -r dx dy <<<"$d"
        x=$((ax + dx)) y=$((ay + dy))
        got=$(driver bmp-decode "$shot" $x $y)
        awk -v got="$got" -v x=$x -v y=$y -v ax=$ax -v ay=$ay -v px=$px -v py=$py -v z=$zoom 'BEGIN {
            split(got, g, " ")
            ex = px + (x - ax) / z; ey = py + (y - ay) / z
            dx = g[1] + 0.5 - ex; dy = g[2] + 0.5 - ey
            exit !(dx <= 0.501 && dx >= -0.501 && dy <= 0.501 && dy >= -0.501) }' ||
            fail "$what: screen ($x,$y) shows picture pixel ($got); zoom $zoom about ($ax,$ay) showing ($px,$py)"
    done
}

step "capture by the tray icon's double click"
capture
driver screenshot shot.bmp
expect_picture_unchanged shot.bmp "after the capture"
read -r HR HB < <(help_box shot.bmp)
# The 10-pixel red pen is centred on the outline of (0, 0, W-1, H-1): five
# pixels of it lie inside along the top and left, seven along the right
# and bottom, where the outline runs one pixel further in.
expect_eq "$(driver bmp-count shot.bmp FF0000 0 "$HB" 5 "$H")" $((5 * (H - HB))) "red pixels of the left band"
expect_eq "$(driver bmp-count shot.bmp FF0000 "$HR" 0 "$W" 5)" $((5 * (W - HR))) "red pixels of the top band"
expect_eq "$(driver bmp-count shot.bmp FF0000 $((W - 7)) 0 "$W" "$H")" $((7 * H)) "red pixels of the right band"
expect_eq "$(driver bmp-count shot.bmp FF0000 0 $((H - 7)) "$W" "$H")" $((7 * W)) "red pixels of the bottom band"
step "the view is the screen pixel for pixel, red frame and help box (${HR}x$HB) over it"

step "the wheel zooms about the pointer, 120 units a step"
PX=500 PY=300
mouse_move $PX $PY
driver wheel 60
driver wheel 60
driver screenshot zoom1.bmp
expect_view zoom1.bmp 1.2 $PX $PY "$PX.5" "$PY.5" "two half notches"
mouse_wheel up $PX $PY
driver screenshot zoom2.bmp
expect_view zoom2.bmp 1.44 $PX $PY "$PX.5" "$PY.5" "a second notch"

step "minus and plus keys zoom about the pointer"
QX=800 QY=500  # its middle shows picture point (708.8333, 439.3889) at zoom 1.44
mouse_move $QX $QY
driver key SUBTRACT
driver screenshot zoom3.bmp
expect_view zoom3.bmp 1.2 $QX $QY 708.8333 439.3889 "numeric-pad minus"
driver key OEM_MINUS
driver screenshot zoom4.bmp
expect_view zoom4.bmp 1 $QX $QY 708.8333 439.3889 "minus"
driver key ADD
driver key OEM_PLUS
driver screenshot zoom5.bmp
expect_view zoom5.bmp 1.44 $QX $QY 708.8333 439.3889 "numeric-pad plus, then plus"

step "zoomed out below 1 the picture is framed by white"
mouse_move $((W / 2)) $((H / 2))
driver keys SUBTRACT SUBTRACT SUBTRACT
driver screenshot small.bmp
# Picture point (597.7, 369.9) under the centre at zoom 1/1.2: the picture
# spans x 142 to 1209 on a 1280-pixel screen.
expect_eq "$(driver bmp-count small.bmp FFFFFF 20 400 120 401)" 100 "white pixels left of the picture"
expect_eq "$(driver bmp-count small.bmp FFFFFF 1230 400 1260 401)" 30 "white pixels right of the picture"
expect_eq "$(driver bmp-count small.bmp FFFFFF 200 400 1150 401)" 0 "white pixels inside the picture"

step "a capture while the window is shown does not contain the window"
capture
driver screenshot recapture.bmp
expect_picture_unchanged recapture.bmp "the capture from the visible window"

step "S captures the (only) monitor again"
mouse_wheel up $PX $PY
driver wait-pixel $((PX + 121)) $PY "$(driver bmp-pixel pattern.bmp $((PX + 121)) $PY)" 5 not ||
    fail "the wheel did not zoom"
recapture driver key S
driver screenshot s-capture.bmp
expect_picture_unchanged s-capture.bmp "the capture by S"

step "Ctrl+C puts the view on the clipboard"
driver clear-clipboard
driver key C ctrl
driver clipboard-bmp clip.bmp || fail "no bitmap on the clipboard after Ctrl+C"
expect_eq "$(driver bmp-size clip.bmp)" "$W $H" "size of the clipboard bitmap"
driver bmp-compare clip.bmp s-capture.bmp 0 0 "$W" "$H" >/dev/null || fail "the clipboard bitmap is not the view"

step "Escape hides the window"
driver key ESC
driver wait-hidden "$CLASS" 5 || fail "the window did not hide on Escape"
driver screenshot hidden.bmp
driver bmp-compare hidden.bmp pattern.bmp 0 0 "$W" "$H" >/dev/null || fail "something of the window stayed on the screen"

step "the tray menu's \"&Capture\" (the hotkey after a tab in its caption) captures again"
recapture tray_menu "&Capture"
driver screenshot menu-capture.bmp
expect_picture_unchanged menu-capture.bmp "the capture from the tray menu"
finish
