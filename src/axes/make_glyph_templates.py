#!/usr/bin/python3
"""Writes the built-in glyph templates of the tick-label reader as C++.

For each face and each digit height, every character tick labels use is
rendered with FreeType (through matplotlib's binding of it) the ways
plotting tools render text: unhinted, lightly hinted, fully hinted and
autohinted at matplotlib's horizontal hinting factor, anti-aliased, and as
one-bit pixels, each at the smallest and the largest size whose digits are
that high. Each rendering becomes a template (renderings that come out
alike, once): its ink box resampled to
a GRID_W x GRID_H coverage grid (4 bits a cell), the box's aspect ratio,
and its top and bottom relative to the face's digits (0 = digit top,
1 = digit bottom), so that a superscript or an x-height letter is told by
place too.

Usage: make_glyph_templates.py OUTPUT.cpp
"""
import sys

import numpy
from matplotlib import ft2font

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
DIGIT_HEIGHTS = [5, 6, 7, 8, 9, 10, 11, 12, 14]


# (horizontal hinting factor, load flags, anti-aliased)
RENDERINGS = [
    (8, ft2font.LOAD_FORCE_AUTOHINT, True),  # matplotlib's default
    (1, ft2font.LOAD_NO_HINTING, True),
    (1, ft2font.LOAD_TARGET_LIGHT, True),
    (1, ft2font.LOAD_DEFAULT, True),
    (1, ft2font.LOAD_TARGET_MONO, False),
]


def render(path, size, ch, rendering):
    """Coverage 0..255 of the character and the row of its baseline."""
    factor, flags, antialiased = rendering
    font = ft2font.FT2Font(path, hinting_factor=factor)
    font.set_size(size, 72)
    font.set_text(ch, 0.0, flags=flags)
    font.draw_glyphs_to_bitmap(antialiased=antialiased)
    img = numpy.asarray(font.get_image()).astype(float)
    if not antialiased:
        img = numpy.where(img > 0, 255.0, 0.0)
    return img, img.shape[0] - 1 - font.get_descent() / 64.0


def ink_box(img, threshold=96):
    ys, xs = numpy.nonzero(img >= threshold)
    if len(xs) == 0:
        return None
    return int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1


def grid_of(img, box):
    """Area-averaged coverage of the box in GRID_W x GRID_H cells, 0..15:
    the box is enlarged GRID_W x GRID_H times by pixel repetition, so that
    each cell averages whole sub-pixels."""
    x0, y0, x1, y1 = box
    a = img[y0:y1, x0:x1] / 255.0
    big = numpy.repeat(numpy.repeat(a, GRID_H, axis=0), GRID_W, axis=1)
    h, w = a.shape
    cells = big.reshape(GRID_H, h, GRID_W, w).mean(axis=(1, 3))
    return [min(15, int(round(15 * c))) for c in cells.flatten()]


def sizes_for_digit_height(path, height, rendering):
    """The smallest and the largest size in pixels whose '0' is `height`
    pixels high (the closest when none is): hinting rounds a range of sizes
    to one height, and their glyphs differ in width."""
    exact, closest = [], None
    for tenth in range(height * 10, height * 25):
        box = ink_box(render(path, tenth / 10, "0", rendering)[0])
        if box is None:
            continue
        h = box[3] - box[1]
        if h == height:
            exact.append(tenth / 10)
        if closest is None or abs(h - height) < abs(closest[1] - height):
            closest = (tenth / 10, h)
        if h > height:
            break
    return sorted({exact[0], exact[-1]}) if exact else [closest[0]]


def main():
    out = []
    count = 0
    seen = set()  # renderings that come out alike are kept once
    for face_index, (face, path) in enumerate(FACES):
        for height in DIGIT_HEIGHTS:
            for rendering, size in ((r, size) for r in RENDERINGS for size in sizes_for_digit_height(path, height, r)):
                zero, zero_baseline = render(path, size, "0", rendering)
                zbox = ink_box(zero)
                # The digit's top and bottom above its baseline.
                top, bottom = zbox[1] - zero_baseline, zbox[3] - zero_baseline
                digit_h = bottom - top
                for ch in CHARACTERS:
                    img, baseline = render(path, size, ch, rendering)
                    box = ink_box(img)
                    if box is None:  # too faint to have a core at this size
                        continue
                    cells = grid_of(img, box)
                    packed = ", ".join(f"0x{(cells[i] << 4) | cells[i + 1]:02x}" for i in range(0, len(cells), 2))
                    w, h = box[2] - box[0], box[3] - box[1]
                    rel_top = (box[1] - baseline - top) / digit_h
                    rel_bottom = (box[3] - baseline - top) / digit_h
                    key = (face_index, height, ch, w, h, round(rel_top, 2), round(rel_bottom, 2), tuple(cells))
                    if key in seen:
                        continue
                    seen.add(key)
                    out.append(
                        f"    {{{face_index}, {height}, U'\\x{ord(ch):x}', {w / h:.4f}f, {rel_top:.4f}f, "
                        f"{rel_bottom:.4f}f, {{{packed}}}}},"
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
