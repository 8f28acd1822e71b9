#!/usr/bin/python3
"""Writes the built-in glyph templates of the tick-label reader as C++.

For each face and each digit height, every character tick labels use is
rendered with FreeType (through PIL) hinted at that size, anti-aliased and
as one-bit pixels, and unhinted at 4x and box-filtered at two sub-pixel
phases (how an anti-aliasing renderer without hinting draws it). Each
rendering becomes a template: its ink box resampled to a kGridWidth x
kGridHeight coverage grid (4 bits a cell), the box's aspect ratio, and its
top and bottom relative to the face's digits (0 = digit top, 1 = digit
bottom), so that a dot, a comma and a superscript are told by place too.

Usage: make_glyph_templates.py OUTPUT.cpp
"""
import sys

import numpy
from PIL import Image, ImageDraw, ImageFont

GRID_W, GRID_H = 10, 14
FACES = [
    ("DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
    ("DejaVu Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"),
    ("Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
    ("Liberation Serif", "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"),
    ("Nimbus Sans", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"),
    ("Nimbus Roman", "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf"),
    ("Latin Modern Roman", "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf"),
    ("Latin Modern Sans", "/usr/share/texmf/fonts/opentype/public/lm/lmsans10-regular.otf"),
]
# Dots, commas and dashes are told by their place and shape, not by a grid.
CHARACTERS = "0123456789+eEx\u00d7"
DIGIT_HEIGHTS = [6, 7, 8, 9, 11, 14]


def ink_box(img, threshold):
    a = numpy.asarray(img) >= threshold
    if not a.any():
        return None
    ys, xs = numpy.nonzero(a)
    return int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1


def grid_of(img, box):
    """Area-averaged coverage of the box in GRID_W x GRID_H cells, 0..15:
    the box is enlarged GRID_W x GRID_H times by pixel repetition, so that
    each cell averages whole sub-pixels."""
    x0, y0, x1, y1 = box
    a = numpy.asarray(img, dtype=float)[y0:y1, x0:x1] / 255.0
    big = numpy.repeat(numpy.repeat(a, GRID_H, axis=0), GRID_W, axis=1)
    h, w = a.shape
    cells = big.reshape(GRID_H, h, GRID_W, w).mean(axis=(1, 3))
    return [min(15, int(round(15 * c))) for c in cells.flatten()]


def render(path, size, ch, mode, scale, phase):
    """The character on a zero-is-paper canvas: coverage 0..255, drawn at
    scale x its size and box-filtered down, offset by phase / scale px."""
    font = ImageFont.truetype(path, size * scale)
    canvas = 3 * size * scale
    img = Image.new("L", (canvas, canvas), 0)
    draw = ImageDraw.Draw(img)
    draw.fontmode = "1" if mode == "mono" else "L"
    draw.text((size * scale // 2 + phase, 2 * size * scale + phase), ch, fill=255, font=font, anchor="ls")
    if scale > 1:
        img = img.resize((canvas // scale, canvas // scale), Image.BOX)
    return img


def font_for_digit_height(path, height, scale):
    """The font size whose '0' is `height` pixels high."""
    best = None
    for size in range(height, height * 3):
        box = ink_box(render(path, size, "0", "aa", scale, 0), 96)
        h = box[3] - box[1]
        if best is None or abs(h - height) < abs(best[1] - height):
            best = (size, h)
    return best[0]


def main():
    out = []
    count = 0
    for face_index, (face, path) in enumerate(FACES):
        for height in DIGIT_HEIGHTS:
            for variant, (mode, scale, phase) in enumerate([("aa", 1, 0), ("mono", 1, 0), ("aa", 4, 0), ("aa", 4, 2)]):
                size = font_for_digit_height(path, height, scale)
                zero = render(path, size, "0", mode, scale, phase)
                zbox = ink_box(zero, 96)
                top, bottom = zbox[1], zbox[3]
                digit_h = bottom - top
                for ch in CHARACTERS:
                    img = render(path, size, ch, mode, scale, phase)
                    box = ink_box(img, 96)
                    cells = grid_of(img, box)
                    packed = ", ".join(f"0x{(cells[i] << 4) | cells[i + 1]:02x}" for i in range(0, len(cells), 2))
                    w, h = box[2] - box[0], box[3] - box[1]
                    out.append(
                        f"    {{{face_index}, {height}, U'\\x{ord(ch):x}', {w / h:.4f}f, {(box[1] - top) / digit_h:.4f}f, "
                        f"{(box[3] - top) / digit_h:.4f}f, {{{packed}}}}},"
                    )
                    count += 1
    faces = ", ".join(f'"{f}"' for f, _ in FACES)
    with open(sys.argv[1], "w") as f:
        f.write("// Generated at build time by src/axes/make_glyph_templates.py from the\n")
        f.write("// fonts named below (see the README for their licences). Do not edit.\n")
        f.write('#include "axes/GlyphTemplates.h"\n\nnamespace axes {\n\nnamespace {\n\n')
        f.write(f"const char* const kFaceNames[] = {{{faces}}};\n\n")
        f.write(f"const PackedTemplate kTemplates[{count}] = {{\n")
        f.write("\n".join(out))
        f.write("\n};\n\n}  // namespace\n\n")
        f.write("TemplateTable builtInTemplateTable() {\n")
        f.write(f"    return {{kFaceNames, {len(FACES)}, kTemplates, {count}}};\n}}\n\n}}  // namespace axes\n")


if __name__ == "__main__":
    main()
