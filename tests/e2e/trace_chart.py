#!/usr/bin/env python3
"""The known chart of the trace suite, and the check of what was read off it.

draw W H FILE.bmp: a white picture with a blue sine 2 pixels wide and red
discs, every pixel holding the share of its area they cover (16 x 16
samples), as a good renderer draws them.
check FILE.csv: every "Trace 1" point within 0.25 pixel of the sine, every
"Markers 1" point within 0.2 pixel of its disc's centre, one per disc, all
read in data units and taken back to pixels through the calibration the
suite typed (X: image x 200.5 -> 10, 1000.5 -> 110; Y: image y 600.5 -> 5,
200.5 -> 55; image x is the screen x at zoom 1, a pixel's middle at +0.5).
"""
import csv
import math
import struct
import sys

BLUE = (0x1F, 0x4F, 0xD0)
RED = (0xD0, 0x20, 0x20)
X0, X1 = 300.0, 900.0
HALF_WIDTH = 1.0
DISC_R = 4.5
CENTRES = [(420.3 + 61.7 * i, 690.6 + (11.3 if i % 2 else -13.9)) for i in range(9)]


def sine(x):
    return 400.3 + 120.0 * math.sin((x - X0) / 90.0)


def slope(x):
    return 120.0 / 90.0 * math.cos((x - X0) / 90.0)


def nearest_on_sine(px, py):
    """The nearest point of the sine's centre line, clamped to its ends."""
    best = None
    for start in (px - 2, px, px + 2):
        t = start
        for _ in range(30):
            f, d = sine(t), slope(t)
            dd = -120.0 / 8100.0 * math.sin((t - X0) / 90.0)
            g = (t - px) + (f - py) * d
            h = 1 + d * d + (f - py) * dd
            t -= g / h
        t = min(max(t, X0), X1)
        dist = math.hypot(t - px, sine(t) - py)
        if best is None or dist < best[0]:
            best = (dist, t)
    return best


def draw(w, h, path):
    pixels = [[(255, 255, 255)] * w for _ in range(h)]

    def blend(x, y, colour, c):
        under = pixels[y][x]
        pixels[y][x] = tuple(int(round(u + (o - u) * c)) for u, o in zip(under, colour))

    samples = [(i + 0.5) / 16 for i in range(16)]
    for y in range(int(sine_min()) - 4, int(sine_max()) + 5):
        for x in range(int(X0) - 3, int(X1) + 4):
            dist, t = nearest_on_sine(x + 0.5, y + 0.5)
            if dist >= HALF_WIDTH + 0.75:
                continue
            if dist <= HALF_WIDTH - 0.75 and X0 < t < X1:
                blend(x, y, BLUE, 1.0)
                continue
            # The samples against the tangent at the nearest point (the curve
            # bends little within a pixel), with round caps at the ends.
            fx, fy = t, sine(t)
            d = slope(t)
            nx, ny = -d / math.hypot(1, d), 1 / math.hypot(1, d)
            inside = 0
            for sy in samples:
                for sx in samples:
                    qx, qy = x + sx, y + sy
                    if (X0 < t < X1):
                        inside += abs((qx - fx) * nx + (qy - fy) * ny) <= HALF_WIDTH
                    else:
                        inside += math.hypot(qx - fx, qy - fy) <= HALF_WIDTH
            if inside:
                blend(x, y, BLUE, inside / 256)
    for cx, cy in CENTRES:
        for y in range(int(cy - DISC_R) - 1, int(cy + DISC_R) + 2):
            for x in range(int(cx - DISC_R) - 1, int(cx + DISC_R) + 2):
                inside = sum(math.hypot(x + sx - cx, y + sy - cy) <= DISC_R for sy in samples for sx in samples)
                if inside:
                    blend(x, y, RED, inside / 256)
    row_bytes = (w * 3 + 3) & ~3
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + row_bytes * h, 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, row_bytes * h, 2835, 2835, 0, 0))
        for y in range(h - 1, -1, -1):
            row = b"".join(bytes((b, g, r)) for r, g, b in pixels[y])
            f.write(row + b"\0" * (row_bytes - w * 3))


def sine_min():
    return 400.3 - 120.0


def sine_max():
    return 400.3 + 120.0


def to_pixels(x, y):
    return 200.5 + (x - 10) * 8, 600.5 - (y - 5) * 8


def check(path):
    rows = list(csv.DictReader(open(path, newline="")))
    trace = [to_pixels(float(r["x"]), float(r["y"])) for r in rows if r["series"] == "Trace 1"]
    markers = [to_pixels(float(r["x"]), float(r["y"])) for r in rows if r["series"] == "Markers 1"]
    failures = []
    worst = max((nearest_on_sine(px, py)[0] for px, py in trace), default=0.0)
    gaps = [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(trace, trace[1:])]
    if len(trace) < 50:
        failures.append(f"only {len(trace)} traced points")
    if worst > 0.25:
        failures.append(f"a traced point is {worst:.3f} pixel off the line")
    if gaps and any(abs(g - 10) > 1 for g in gaps[:-1]):
        failures.append(f"traced points not 10 pixels apart: {min(gaps[:-1]):.2f}..{max(gaps[:-1]):.2f}")
    if trace and (abs(trace[0][0] - X0) > 3 or abs(trace[-1][0] - X1) > 3):
        failures.append(f"the trace runs from x {trace[0][0]:.1f} to {trace[-1][0]:.1f}, not {X0} to {X1}")
    worst_marker = 0.0
    if len(markers) != len(CENTRES):
        failures.append(f"{len(markers)} markers found, {len(CENTRES)} drawn")
    else:
        for (mx, my), (cx, cy) in zip(sorted(markers), sorted(CENTRES)):
            worst_marker = max(worst_marker, math.hypot(mx - cx, my - cy))
        if worst_marker > 0.2:
            failures.append(f"a marker is found {worst_marker:.3f} pixel off its centre")
    print(f"{len(trace)} traced points, worst {worst:.3f} px; {len(markers)} markers, worst {worst_marker:.3f} px")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1] == "draw":
        draw(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    else:
        sys.exit(check(sys.argv[2]))
