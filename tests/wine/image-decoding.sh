#!/usr/bin/env bash
# Every picture format "Open image..." reads, against ImageMagick's reading
# of the same file made here: pixel for pixel (a JPEG within a small
# tolerance), transparency over white, a JPEG turned by its Exif
# orientation; a cut PNG, JPEG, GIF and TIFF say they are damaged, and a text
# file named ".png" gives the message.
# Arguments: the Wine runner and decode_image.exe.
set -euo pipefail
WINE_RUN=$1 DECODE=$2
WORK=${IMAGE_WORK:-$(mktemp -d)}
rm -rf "$WORK" && mkdir -p "$WORK" && cd "$WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }
winpath() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }

# A picture with detail in every channel and odd sizes (no row padding hides a fault).
convert -size 37x23 gradient:'#ff2000-#0030ff' \( -size 37x23 gradient:'#00ff80-#804000' -rotate 90 -resize 37x23! \) \
    -compose multiply -composite -depth 8 base.png
convert base.png PNG24:rgb8.png
convert base.png -depth 16 PNG48:rgb16.png  # 8-bit values widened: any narrowing gives them back
convert base.png -colors 16 PNG8:palette.png
convert base.png -colorspace Gray PNG8:grey.png
convert base.png \( -size 37x23 gradient:white-black \) -alpha off -compose copy-opacity -composite PNG32:alpha.png
convert base.png -quality 92 photo.jpg
convert base.png -colors 32 gif.gif
convert base.png -compress none tiff.tif
convert base.png BMP3:bmp.bmp
{ head -c 2 photo.jpg
  # An Exif block with orientation 6: turn a quarter clockwise.
  printf '\xff\xe1\x00\x22Exif\x00\x00II*\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'
  tail -c +3 photo.jpg; } >turned.jpg

decode() {  # file: our decoding as ours.ppm, ImageMagick's as theirs.ppm
    rm -f ours.bmp
    # What Wine itself says goes to the log too: a program that did not
    # start prints nothing of its own.
    local rc=0
    "$WINE_RUN" "$DECODE" "$(winpath "$WORK/$1")" "$(winpath "$WORK/ours.bmp")" 2>wine.err | tr -d '\r' >message.txt ||
        rc=$?
    [ "$rc" -eq 0 ] || fail "$1: not decoded (exit $rc): $(cat message.txt) $(tail -n 20 wine.err)"
    convert ours.bmp -alpha off ppm:ours.ppm
    convert "$1[0]" -auto-orient -background white -alpha remove -alpha off ppm:theirs.ppm
}
differing() {  # fuzz
    compare -metric AE -fuzz "$1" ours.ppm theirs.ppm null: 2>&1 || true
}

for f in rgb8.png rgb16.png palette.png grey.png alpha.png gif.gif tiff.tif bmp.bmp; do
    decode "$f"
    [ "$(identify -format %wx%h ours.ppm)" = "$(identify -format %wx%h theirs.ppm)" ] || fail "$f: size differs"
    n=$(differing 0)
    # Composition over white rounds once: allow one step of 255 there.
    [ "$f" = alpha.png ] && n=$(differing 0.4%)
    [ "$n" = 0 ] || fail "$f: $n pixels differ from ImageMagick's reading"
    echo "ok      $f"
done
for f in photo.jpg turned.jpg; do
    decode "$f"
    [ "$(identify -format %wx%h ours.ppm)" = "$(identify -format %wx%h theirs.ppm)" ] ||
        fail "$f: size $(identify -format %wx%h ours.ppm), ImageMagick $(identify -format %wx%h theirs.ppm)"
    n=$(differing 3%)
    [ "$n" = 0 ] || fail "$f: $n pixels differ by more than 3% from ImageMagick's reading"
    echo "ok      $f"
done
[ "$(identify -format %wx%h turned.jpg)" = 37x23 ] && [ "$(identify -format %wx%h ours.ppm)" = 23x37 ] ||
    fail "the Exif orientation was not applied"

# A cut picture says so, with the system's code after it; a text file is
# no picture the system knows.
head -c 200 rgb8.png >damaged.png
head -c 300 photo.jpg >cut.jpg
head -c 100 gif.gif >cut.gif
head -c 150 tiff.tif >cut.tif
printf 'This is a text file, not a picture.\r\n%.0s' {1..20} >notes.png
# A BMP whose header holds a negative width: the size as the header says it.
python3 -c "import struct, sys; b = bytearray(open('bmp.bmp', 'rb').read()); b[18:22] = struct.pack('<i', -37)
open('negative.bmp', 'wb').write(b)"
for f in damaged.png cut.jpg cut.gif cut.tif notes.png negative.bmp; do
    if "$WINE_RUN" "$DECODE" "$(winpath "$WORK/$f")" "$(winpath "$WORK/ours.bmp")" | tr -d '\r' >message.txt; then
        fail "$f was decoded"
    fi
    path=$(winpath "$WORK/$f" | sed 's/\\/\\\\/g')
    if [ "$f" = notes.png ]; then
        expected="^Cannot open image \"$path\"\. ."
    elif [ "$f" = negative.bmp ]; then
        expected="^Cannot open image \"$path\"\. The picture has -37 x 23 pixels;"
    else
        expected="^The picture \"$path\" is damaged or cut short and cannot be opened\. (WIC error 0x[0-9A-F]\{8\})$"
    fi
    grep -q "$expected" message.txt || fail "$f: the message is \"$(cat message.txt)\""
    echo "ok      $f: $(cat message.txt)"
done
