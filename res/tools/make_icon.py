#!/usr/bin/env python3
"""Draws the program icon (res/Velmora.ico): a small chart on a white card,
two axes, a rising data line and a red reading cross on one of its points.

Each size is drawn at 4x and averaged down, so edges are smooth; the icon
holds 16, 32 and 48 pixel images as 32-bit BMP entries with alpha. Run it
only to change the picture; the build uses the committed .ico.
"""
import math
import struct
import sys

SIZES = (16, 32, 48)
SCALE = 4

# Drawing in a 48-unit design space; colours are RGBA.
CARD = (255, 255, 255, 255)
CARD_EDGE = (90, 110, 140, 255)
AXIS = (40, 40, 40, 255)
DATA = (0, 102, 204, 255)
CROSS = (220, 0, 0, 255)


def blank(n):
    return [[(0, 0, 0, 0)] * n for _ in range(n)]


def over(dst, src):
    sa = src[3] / 255.0
    da = dst[3] / 255.0
    a = sa + da * (1 - sa)
    if a == 0:
        return (0, 0, 0, 0)
    c = [(src[i] * sa + dst[i] * da * (1 - sa)) / a for i in range(3)]
    return (round(c[0]), round(c[1]), round(c[2]), round(a * 255))


def fill_rect(img, x0, y0, x1, y1, colour, k):
    n = len(img)
    for y in range(max(0, int(y0 * k)), min(n, int(y1 * k))):
        for x in range(max(0, int(x0 * k)), min(n, int(x1 * k))):
            img[y][x] = over(img[y][x], colour)


def stroke(img, points, width, colour, k):
    """A polyline of the given width (design units), round joins."""
    n = len(img)
    r = width * k / 2.0
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        ax, ay, bx, by = ax * k, ay * k, bx * k, by * k
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1e-9
        for y in range(max(0, int(min(ay, by) - r - 1)), min(n, int(max(ay, by) + r + 2))):
            for x in range(max(0, int(min(ax, bx) - r - 1)), min(n, int(max(ax, bx) + r + 2))):
                px, py = x + 0.5, y + 0.5
                t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
                if math.hypot(px - (ax + t * dx), py - (ay + t * dy)) <= r:
                    img[y][x] = over(img[y][x], colour)


def draw(size):
    n = size * SCALE
    k = n / 48.0
    img = blank(n)
    # Small sizes get thicker strokes so that they stay visible.
    thick = 1.0 if size >= 32 else 1.6
    fill_rect(img, 2, 2, 46, 46, CARD_EDGE, k)
    fill_rect(img, 4, 4, 44, 44, CARD, k)
    stroke(img, [(10, 7), (10, 39), (42, 39)], 3.0 * thick, AXIS, k)
    stroke(img, [(12, 35), (19, 26), (26, 30), (33, 17), (41, 10)], 3.0 * thick, DATA, k)
    stroke(img, [(33, 9), (33, 25)], 2.0 * thick, CROSS, k)
    stroke(img, [(25, 17), (41, 17)], 2.0 * thick, CROSS, k)
    # Average SCALE x SCALE blocks (premultiplied).
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for yy in range(SCALE):
                for xx in range(SCALE):
                    r, g, b, a = img[y * SCALE + yy][x * SCALE + xx]
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / (SCALE * SCALE)
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(acc[i] / acc[3]) for i in range(3)) + (round(a),))
        out.append(row)
    return out


def bmp_entry(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def main(path):
    images = [bmp_entry(draw(s)) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "Velmora.ico")
