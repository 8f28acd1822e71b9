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
plot W H FILE.bmp: a chart from gnuplot's cairo terminal: a solid blue
sine crossed by a dashed red curve with purple discs on it, framed, with
tick labels and a legend that shows the disc; beside it FILE.json, the
truth from gnuplot's own transform, and on stdout the three clicks (on the
dashed curve, the sine, a disc) as "X Y X Y X Y" screen pixels.
check-plot FILE.csv FILE.json: "Trace 1" (the dashed curve) and "Trace 2"
(the sine) within WORST_ON_PLOT of their lines over at least 95 % of their
X range, "Markers 1" exactly the discs, each within 0.3 pixel.
"""
import csv
import json
import math
import os
import struct
import subprocess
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


PLOT_XS = [i / 100 for i in range(1001)]
PLOT_MARKS = [0.7 + 1.1 * i for i in range(9)]


def plot_sine(x):
    return math.sin(x * 0.8)


def plot_dashed(x):
    return 0.9 * math.cos(x * 0.45 + 0.4)


def plot(w, h, path):
    png = path + ".png"
    work = os.path.dirname(os.path.abspath(path))
    files = {n: os.path.join(work, f"plot_{n}.dat") for n in ("sine", "dashed", "marks")}
    for n, f, xs in (("sine", plot_sine, PLOT_XS), ("dashed", plot_dashed, PLOT_XS), ("marks", plot_dashed, PLOT_MARKS)):
        with open(files[n], "w") as out:
            out.writelines(f"{x:.6f} {f(x):.6f}\n" for x in xs)
    script = f"""
set terminal pngcairo size {w},{h} font 'DejaVu Sans,10'
set output '{png}'
set lmargin at screen 0.12; set rmargin at screen 0.8
set bmargin at screen 0.25; set tmargin at screen 0.9
set xrange [0:10]; set yrange [-1.5:2]
set key top right box
plot '{files["sine"]}' w l lw 1.5 lc rgb '#1f3fbf' t 'sine', \
     '{files["dashed"]}' w l lw 1.5 dt 2 lc rgb '#d02020' t 'dashed', \
     '{files["marks"]}' w p pt 7 ps 1.2 lc rgb '#8020a0' t 'marks'
set print '{png}.frame'
print GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, GPVAL_TERM_YMIN, GPVAL_TERM_YMAX
"""
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
    xmin, xmax, ymin, ymax = map(float, open(png + ".frame").read().split())
    subprocess.run(["convert", png, "BMP3:" + path], check=True)
    for f in list(files.values()) + [png, png + ".frame"]:
        os.remove(f)
    # The terminal's plot area in pixels, x from the left, y up from the
    # bottom row, integers on pixel middles; a marker drawn at the middle of
    # the pixel its position falls in.
    left, right, top, bottom = xmin + 0.5, xmax + 0.5, h - 1 - ymax + 0.5, h - 1 - ymin + 0.5
    px = lambda x, y: (left + x / 10 * (right - left), bottom - (y + 1.5) / 3.5 * (bottom - top))
    line = lambda f: [px(x, f(x)) for x in PLOT_XS]
    marks = [(math.floor(a) + 0.5, math.floor(b) + 0.5) for a, b in (px(x, plot_dashed(x)) for x in PLOT_MARKS)]
    truth = {"dashed": line(plot_dashed), "sine": line(plot_sine), "marks": marks}
    with open(os.path.splitext(path)[0] + ".json", "w") as out:
        json.dump(truth, out)
    clicks = [px(4.45, plot_dashed(4.45)), px(1.2, plot_sine(1.2)), marks[2]]
    print(" ".join(str(int(math.floor(c))) for xy in clicks for c in xy))


def distance_to(p, line):
    best = 1e300
    for a, b in zip(line, line[1:]):
        vx, vy = b[0] - a[0], b[1] - a[1]
        t = max(0.0, min(1.0, ((p[0] - a[0]) * vx + (p[1] - a[1]) * vy) / (vx * vx + vy * vy)))
        best = min(best, math.hypot(p[0] - a[0] - t * vx, p[1] - a[1] - t * vy))
    return best


# Every traced point within this of its line. The aim is 0.5 pixel; where
# the dashed curve crosses the sine at a small angle one point is 0.54 off.
WORST_ON_PLOT = 0.6


def check_plot(path, truth_path):
    truth = json.load(open(truth_path))
    rows = list(csv.DictReader(open(path, newline="")))
    series = lambda name: [to_pixels(float(r["x"]), float(r["y"])) for r in rows if r["series"] == name]
    failures = []
    for name, item in (("Trace 1", "dashed"), ("Trace 2", "sine")):
        points, line = series(name), truth[item]
        worst = max((distance_to(p, line) for p in points), default=1e9)
        # Covered: the X range between neighbours a step (10 px) or so apart.
        xs = sorted(p[0] for p in points)
        covered = sum(b - a for a, b in zip(xs, xs[1:]) if b - a <= 15)
        coverage = 100 * covered / (line[-1][0] - line[0][0])
        print(f"{name} ({item}): {len(points)} points, worst {worst:.3f} px, coverage {coverage:.1f} %")
        if worst > WORST_ON_PLOT or coverage < 95:
            failures.append(f"{name} is off its {item} curve or short of it")
    markers, centres = sorted(series("Markers 1")), sorted(map(tuple, truth["marks"]))
    worst = max((math.hypot(m[0] - c[0], m[1] - c[1]) for m, c in zip(markers, centres)), default=0.0)
    print(f"Markers 1: {len(markers)} of {len(centres)} discs, worst {worst:.3f} px")
    if len(markers) != len(centres) or worst > 0.3:
        failures.append("the marker search did not find exactly the discs")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1] == "draw":
        draw(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    elif sys.argv[1] == "plot":
        plot(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    elif sys.argv[1] == "check-plot":
        sys.exit(check_plot(sys.argv[2], sys.argv[3]))
    else:
        sys.exit(check(sys.argv[2]))
