#!/usr/bin/env python3
"""Draws res/File.ico, the icon the shell shows for chart files.

A sheet of paper with a folded corner and a small bar chart on it, so that a
chart file is told apart from the program itself at a glance. Standard
library only; the output is byte-for-byte reproducible. The build does not
run this: the .ico is committed, and this is run by hand after a change:

    python3 installer/tools/make_file_ico.py res/File.ico

16, 32 and 48 pixels are stored as 32-bit BMP images (every shell reads
those); 256 pixels as PNG, as Windows expects for the large size.
"""

import struct
import sys
import zlib

SIZES = (16, 32, 48, 256)

PAPER = (255, 255, 255)
FOLD = (214, 220, 228)
EDGE = (96, 106, 120)
AXIS = (40, 44, 52)
BARS = ((38, 150, 120), (230, 140, 30), (38, 150, 120))
RULE = (200, 206, 214)


def stroke_px(size, at16, at256):
    """An outline width in whole pixels that grows gently with the size."""
    if size <= 16:
        return at16
    return max(at16, round(at16 + (at256 - at16) * (size - 16) / 240))


class Canvas:
    """RGBA picture with coverage-sampled shapes composited one over another."""

    def __init__(self, size):
        self.size = size
        self.px = [[(0, 0, 0, 0.0) for _ in range(size)] for _ in range(size)]
        # The smallest size is drawn unsmoothed: at 16 pixels a softened
        # diagonal reads as a smudge.
        self.sub = 1 if size <= 16 else 8 if size <= 48 else 4

    def _paint(self, bbox, inside, rgb):
        x0, y0, x1, y1 = bbox
        n = self.sub
        offs = [(i + 0.5) / n for i in range(n)]
        for y in range(max(0, int(y0)), min(self.size, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.size, int(x1) + 1)):
                hits = sum(1 for sy in offs for sx in offs if inside(x + sx, y + sy))
                if hits:
                    self._over(x, y, rgb, hits / (n * n))

    def _over(self, x, y, rgb, a):
        r, g, b, da = self.px[y][x]
        oa = a + da * (1 - a)
        if oa == 0:
            return
        mix = [(c * a + d * da * (1 - a)) / oa for c, d in zip(rgb, (r, g, b))]
        self.px[y][x] = (mix[0], mix[1], mix[2], oa)

    def polygon(self, pts, rgb):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def inside(x, y):
            hit = False
            j = len(pts) - 1
            for i in range(len(pts)):
                (xi, yi), (xj, yj) = pts[i], pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self._paint((min(xs), min(ys), max(xs), max(ys)), inside, rgb)

    def rect(self, x0, y0, x1, y1, rgb):
        self._paint((x0, y0, x1, y1), lambda x, y: x0 <= x < x1 and y0 <= y < y1, rgb)

    def outline(self, pts, width, rgb):
        """A closed polyline drawn with square-cut segments of the given width."""
        h = width / 2
        for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
            self._segment(ax, ay, bx, by, h, rgb)

    def _segment(self, ax, ay, bx, by, h, rgb):
        dx, dy = bx - ax, by - ay
        length = (dx * dx + dy * dy) ** 0.5

        # A rectangle along the segment, lengthened by half the width at both
        # ends so that neighbouring segments meet in a square corner.
        def inside(x, y):
            along = ((x - ax) * dx + (y - ay) * dy) / length
            across = abs((x - ax) * dy - (y - ay) * dx) / length
            return -h <= along <= length + h and across <= h

        self._paint((min(ax, bx) - h - 1, min(ay, by) - h - 1,
                     max(ax, bx) + h + 1, max(ay, by) + h + 1), inside, rgb)

    def rgba_rows(self):
        """Rows top to bottom of (r, g, b, a) bytes, colour not premultiplied."""
        for row in self.px:
            yield bytes(v for r, g, b, a in row
                        for v in (round(r), round(g), round(b), round(a * 255)))


def draw(size):
    """The picture laid out on a 16-unit grid; each unit is size / 16 pixels,
    a whole number for every size drawn, so edges fall on pixel borders."""
    c = Canvas(size)
    s = size // 16
    edge = stroke_px(size, 1, 6)
    axis = stroke_px(size, 1, 8)
    rule = stroke_px(size, 1, 5)
    h = edge / 2

    # The sheet, its outline centred half a stroke inside the outer border;
    # the top-right corner is folded over.
    left, right, top, bottom = 1 * s + h, 15 * s - h, 0 + h, 16 * s - h
    fold = 4 * s
    sheet = [(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)]
    flap = [(right - fold, top), (right - fold, top + fold), (right, top + fold)]
    c.polygon(sheet, PAPER)
    c.polygon(flap, FOLD)

    # Two lines of text above the chart.
    for y, length in ((2 * s, 6), (4 * s, 4)):
        c.rect(3 * s, y + s - rule, (3 + length) * s, y + s, RULE)

    # The bar chart: a vertical axis, a baseline, three bars.
    base = 13 * s
    c.rect(3 * s, 6 * s, 3 * s + axis, base + axis, AXIS)
    c.rect(3 * s, base, 13 * s, base + axis, AXIS)
    for i, (height, rgb) in enumerate(zip((3, 6, 4), BARS)):
        x = (5 + 3 * i) * s
        c.rect(x, base - height * s, x + 2 * s, base, rgb)

    c.outline(sheet, edge, EDGE)
    c.outline(flap, edge, EDGE)
    return c


def bmp_image(c):
    """An icon image in BMP form: header, BGRA rows bottom-up, AND mask."""
    size = c.size
    rows = list(c.rgba_rows())
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes(b for i in range(0, len(row), 4)
                         for b in (row[i + 2], row[i + 1], row[i], row[i + 3]))
                   for row in reversed(rows))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(size):
            if row[4 * x + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def png_image(c):
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b''.join(b'\0' + row for row in c.rgba_rows())
    ihdr = struct.pack('>IIBBBBB', c.size, c.size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def ico(images):
    """images: list of (size, encoded image)."""
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack('<BBBBHHII', dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(data for _, data in images)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: make_file_ico.py OUTPUT.ico')
    images = []
    for size in SIZES:
        c = draw(size)
        images.append((size, png_image(c) if size >= 256 else bmp_image(c)))
    with open(sys.argv[1], 'wb') as f:
        f.write(ico(images))


if __name__ == '__main__':
    main()
