#!/usr/bin/python3
"""Renders the recogniser's table of tick labels: each label in several
faces at digit heights 6 to 10 px, anti-aliased and one-bit, with FreeType
(through PIL), onto one picture, and the truth beside it.

Usage: make_label_table.py OUT.png OUT.txt
Lines of OUT.txt: <face> <digit height> <aa|mono> <left> <top> <right> <bottom> <text>
"""
import sys

from PIL import Image, ImageDraw, ImageFont

FACES = {
    "DejaVu Sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "Liberation Serif": "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
    "Nimbus Sans": "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
    "Latin Modern Roman": "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf",
}
LABELS = ["0", "25", "-0.5", "1.75", "3,5", "\u22124", "1e6", "1000", "2,500", "+8", "1e-3", "960", "0.01", "\u00d77"]


def main():
    width, rows = 900, []
    for face, path in FACES.items():
        for height in (6, 8, 10):
            for mode in ("aa", "mono"):
                rows.append((face, path, height, mode))
    img = Image.new("L", (width, 24 * len(rows) + 10), 255)
    draw = ImageDraw.Draw(img)
    truth = []
    y = 8
    for face, path, height, mode in rows:
        size = height
        while True:  # the size whose '0' is `height` px high
            font = ImageFont.truetype(path, size)
            box = font.getbbox("0", anchor="ls")
            if box[3] - box[1] >= height:
                break
            size += 1
        draw.fontmode = "1" if mode == "mono" else "L"
        x = 6
        for text in LABELS:
            draw.text((x, y + 14), text, fill=0, font=font, anchor="ls")
            l, t, r, b = draw.textbbox((x, y + 14), text, font=font, anchor="ls")
            plain = text.replace("\u2212", "-").replace("\u00d7", "x")
            truth.append(f"{face.replace(' ', '_')} {height} {mode} {l - 1} {t - 1} {r + 1} {b + 1} {plain}")
            x = r + 14
        y += 24
    img.convert("RGB").save(sys.argv[1])
    with open(sys.argv[2], "w") as f:
        f.write("\n".join(truth) + "\n")


if __name__ == "__main__":
    main()
