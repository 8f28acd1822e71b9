#!/usr/bin/env bash
# Bad input through the real program: a palette DIB that another program
# placed as CF_DIB (1, 4 and 8 bits) is pasted with its colours; a chart
# whose points block holds points far outside the picture loads without
# them (with the points' warning), and a Ctrl + click and "Copy values" then
# work; a Settings.ini with lines the reader cannot take keeps its hotkey,
# and a "Tools" toggle changes its own keys and keeps every other byte.
E2E_OWN_SETTINGS=1  # this suite writes its own settings file and checks what the program makes of it
SAMPLE_FILE=$(cd "$(dirname "$0")/../.." && pwd)/samples/sample.chart
source "$(dirname "$0")/common.sh"
start_suite

find_settings_file
mkdir -p "$(dirname "$SETTINGS_FILE")"
printf 'Hotkey=Ctrl+Alt+K\r\nsomething odd\r\n; caf\xe9\r\nMagnifier=0\r\n' >"$SETTINGS_FILE"
CENTRED="$((SCREEN_W / 4)) $((SCREEN_H / 4)) $((SCREEN_W / 4 + SCREEN_W / 2)) $((SCREEN_H / 4 + SCREEN_H / 2))"

start_resident

# A single-colour picture in a palette DIB: the colour at the palette's last
# entry, every other entry another colour, as a program places it.
palette_bmp() {  # bits RRGGBB file
    python3 - "$1" "$2" "$3" <<'EOF'
import struct, sys
bits, colour, path = int(sys.argv[1]), bytes.fromhex(sys.argv[2]), sys.argv[3]
w, h, n = 30, 20, 1 << int(sys.argv[1])
palette = b''.join(struct.pack('<BBBx', (i * 37) % 256, (i * 91) % 256, (i * 13) % 128) for i in range(n - 1))
palette += bytes([colour[2], colour[1], colour[0], 0])
stride = (w * bits + 31) // 32 * 4
row = bytearray(stride)
for x in range(w):
    row[x * bits // 8] |= (n - 1) << (8 - bits - (x * bits) % 8)
pixels = bytes(row) * h
offset = 14 + 40 + len(palette)
header = b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, len(pixels), 2835, 2835, n, 0)
open(path, 'wb').write(header + info + palette + pixels)
EOF
}
shows_picture() {  # RRGGBB W H
    local l t r b n
    driver screenshot shot.bmp
    read -r l t r b n < <(driver bmp-bbox shot.bmp "$1" 0 0 "$SCREEN_W" "$SCREEN_H")
    [ "$((r - l)) $((b - t)) $n" = "$2 $3 $(($2 * $3))" ]
}
for case in "1 33CC66" "4 CC3366" "8 6633CC"; do
    read -r bits colour <<<"$case"
    step "a $bits-bit palette DIB placed as CF_DIB is pasted with its colours"
    palette_bmp "$bits" "$colour" "pal$bits.bmp"
    driver clipboard-set-dib "pal$bits.bmp" || fail "cannot put the DIB on the clipboard"
    tray_menu "Paste image"
    deadline=$((SECONDS + 10))
    until shows_picture "$colour" 30 20; do
        driver gone-dialog Velmora 0 || fail "the paste said: $(driver dialog-text Velmora)"
        [ $SECONDS -lt $deadline ] || fail "no 30 x 20 picture of colour $colour after pasting the $bits-bit DIB"
        sleep 0.2
    done
done

show_picture chart

step "the hotkey of a settings file with odd lines is the tray's, and captures"
driver tray "$TRAY_CLASS" menu || fail "no tray icon window"
driver wait-visible "$MENU_CLASS" 5 || fail "the tray menu did not open"
driver menu-items | grep -q $'"&Capture\tCtrl+Alt+K"' || fail "the tray menu: $(driver menu-items)"
driver key ESC
driver gone-visible "$MENU_CLASS" 5 || fail "the tray menu did not close"
recapture xdo key ctrl+alt+k

step "\"M\" twice: the settings keep every line the program does not own"
driver key M
driver key M
printf 'Hotkey=Ctrl+Alt+K\r\nsomething odd\r\n; caf\xe9\r\nMagnifier=0\r\nShowResolution=0\r\nSnapToStrokes=0\r\n' >settings-expected.ini
deadline=$((SECONDS + 5))
until cmp -s "$SETTINGS_FILE" settings-expected.ini; do
    [ $SECONDS -lt $deadline ] || fail "Settings.ini is $(od -c "$SETTINGS_FILE" | head -20)"
    sleep 0.2
done

step "a chart with points far outside the picture loads without them, and says so once"
# sample.chart (calibrated, 400 x 300 pixels) with a points block: two
# points on the picture, one at x = 2^40 and one at x = 2^13300 (finite in
# 80 bits, beyond a double).
python3 - "$SAMPLE_FILE" far.chart <<'EOF'
import struct, sys
def extended(mantissa, exponent):  # mantissa with its integer bit, unbiased exponent
    return struct.pack('<QH', mantissa, exponent + 16383)
def value(v):  # small integers
    e = v.bit_length() - 1
    return extended(v << (63 - e), e)
one = 1 << 63
points = [(value(100), value(150)), (extended(one, 40), value(100)), (extended(one, 13300), value(120)),
          (value(250), value(80))]
name = b'Series 1'
body = struct.pack('<I', 1) + struct.pack('<I', len(name)) + name + bytes([0]) + struct.pack('<II', 0, len(points))
body += b''.join(x + y + struct.pack('<I', 0) for x, y in points)
block = b'VLMPOINT' + struct.pack('<HI', 1, len(body)) + body
open(sys.argv[2], 'wb').write(open(sys.argv[1], 'rb').read() + block)
EOF
"$E2E_WINE" "$VELMORA_EXE" "$(winpath "$E2E_WORK/far.chart")" >>velmora.log 2>&1 &
VELMORA_PIDS+=($!)
expect_message "The points stored in the file could not be read and were left out."
answer_message RETURN
driver gone-dialog Velmora 2 || fail "a second message: $(driver dialog-text Velmora)"
driver wait-rect "$CLASS" $CENTRED 10 || fail "far.chart is not shown windowed: $(driver window-rect "$CLASS")"

step "Ctrl + click adds a point, and \"Copy values\" copies all three"
read -r CL CT CR CB < <(driver client-rect "$CLASS")
x=$(((CL + CR) / 2)) y=$(((CT + CB) / 2))
pointer_to "$x" "$y"
pointer_sync "$x" "$y"
xdo keydown Control_L
xdo click 1
xdo keyup Control_L
driver gone-dialog Velmora 1 || fail "the Ctrl + click said: $(driver dialog-text Velmora)"
driver clear-clipboard
driver wait-foreground "$CLASS" 5 || fail "the chart is not the foreground window"
driver key C ctrl shift
deadline=$((SECONDS + 5))
until "$E2E_WINE" "$E2E_DRIVER" clipboard-text >clipboard.txt 2>/dev/null; do
    driver gone-dialog Velmora 0 || fail "\"Copy values\" said: $(driver dialog-text Velmora)"
    [ $SECONDS -lt $deadline ] || fail "no text on the clipboard after Ctrl+Shift+C"
    sleep 0.2
done
python3 - clipboard.txt <<'EOF' || fail "the clipboard's rows: $(cat clipboard.txt)"
import sys
rows = open(sys.argv[1], encoding='utf-8', newline='').read().split('\r\n')
assert rows[-1] == '', rows
rows = rows[1:-1]
assert len(rows) == 3, rows
for row in rows:
    series, x, y = row.split('\t')
    assert series == 'Series 1' and float(x) == float(x) and float(y) == float(y), row
EOF
finish
