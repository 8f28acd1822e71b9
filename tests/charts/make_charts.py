#!/usr/bin/env python3
"""Real charts for the tracer, with their truth from the plotting tools' own
coordinate transforms.

make_charts.py OUTDIR: renders every chart with gnuplot (the anti-aliased
cairo terminal and the aliased libgd one) and matplotlib (Agg), each clean
and degraded (resampled to 0.8 and saved as JPEG at quality 60), as binary
PPM files, and beside each a NAME.truth file the evaluator reads:

  curve NAME CLICKX CLICKY      the centre line, in image coordinates
  p X Y                         (integers on pixel corners), one point a line
  markers NAME CLICKX CLICKY    a marker series and its data points
  p X Y
"""
import math
import os
import subprocess
import sys

W, H = 640, 480
X0, X1, Y0 = 0.0, 10.0, -1.5
# The charts reach higher than their data, so that their legends cover no
# curve or marker.
TOPS = {"lines": 2.3, "touch": 2.3, "scatter": 3.0}
# The plot area in screen fractions, set exactly on every tool.
LEFT, RIGHT, BOTTOM, TOP = 0.12, 0.95, 0.12, 0.92


def f_sine(x):
    return math.sin(x * 0.7) * 0.9


def f_cos(x):
    return math.cos(x * 0.55 + 0.3) * 0.8


def f_touch(x):  # touches f_sine within about 2 px near x = 5.7, never crossing there
    return f_sine(x) - 0.02 - 0.03 * (x - 5.7) ** 2


def f_line(x):
    return -0.9 + 0.17 * x


def f_beyond(x):  # runs out of the plot through its right frame
    return 0.2 + 0.3 * math.sin(x) + 0.12 * (x - 2)


XS = [X0 + (X1 - X0) * i / 800 for i in range(801)]
MARKS = [0.6 + 0.9 * i for i in range(10)]
SCATTER = [(0.5 + 0.83 * i, 0.9 * math.sin(1.3 * i + 0.4)) for i in range(12)]
SCATTER2 = [(0.9 + 0.83 * i, -0.9 * math.cos(1.1 * i)) for i in range(11)]
OVERLAP = [(2.0, -1.0), (2.12, -0.93), (6.0, 1.05), (6.1, 1.15), (8.0, -1.2), (4.5, 1.9)]


class Frame:
    """Data to image coordinates (integers on pixel corners) for a plot
    area given in image coordinates. `snap` is where the renderer moves a
    marker's position: both tools draw markers at pixel middles."""

    def __init__(self, left, right, top, bottom, y1, snap):
        self.left, self.right, self.top, self.bottom, self.y1, self.snap = left, right, top, bottom, y1, snap

    def px(self, x, y):
        return (self.left + (x - X0) / (X1 - X0) * (self.right - self.left),
                self.bottom - (y - Y0) / (self.y1 - Y0) * (self.bottom - self.top))

    def marker(self, x, y):
        return self.snap(*self.px(x, y))

    def clipped(self, f):
        pts = [(x, f(x)) for x in XS]
        return [self.px(x, y) for x, y in pts if Y0 <= y <= self.y1]


def curve_item(name, frame, f, click_x, scale):
    pts = frame.clipped(f)
    cx, cy = frame.px(click_x, f(click_x))
    return ("curve", name, (cx + 0.3) * scale, (cy - 0.2) * scale, [(x * scale, y * scale) for x, y in pts])


def marker_item(name, frame, data, click_index, scale):
    pts = [frame.marker(x, y) for x, y in data]
    cx, cy = pts[click_index]
    return ("markers", name, cx * scale, cy * scale, [(x * scale, y * scale) for x, y in pts])


def items_for(kind, frame, scale):
    if kind == "lines":
        return [curve_item("solid", frame, f_sine, 3.1, scale),
                curve_item("dashed", frame, f_cos, 4.4, scale),
                curve_item("marked", frame, f_line, 5.3, scale),
                curve_item("beyond", frame, f_beyond, 2.2, scale)]
    if kind == "touch":
        return [curve_item("upper", frame, f_sine, 1.5, scale),
                curve_item("touching", frame, f_touch, 8.0, scale),
                curve_item("errorbars", frame, f_line, 2.3, scale)]
    # scatter
    return [marker_item("circles", frame, SCATTER, 3, scale),
            marker_item("triangles", frame, SCATTER2, 4, scale),
            marker_item("bigsquares", frame, OVERLAP, 4, scale)]


def write_items(path, items):
    with open(path, "w") as out:
        for kind, name, cx, cy, pts in items:
            out.write(f"{kind} {name} {cx:.4f} {cy:.4f}\n")
            for x, y in pts:
                out.write(f"p {x:.4f} {y:.4f}\n")


def data_file(path, rows):
    with open(path, "w") as out:
        for r in rows:
            out.write(" ".join(f"{v:.6f}" for v in r) + "\n")


def gnuplot_chart(outdir, kind, terminal):
    tag = f"gp{terminal}_{kind}"
    png = os.path.join(outdir, tag + ".png")
    d = lambda n: os.path.join(outdir, f"{tag}_{n}.dat")
    data_file(d("sine"), [(x, f_sine(x)) for x in XS])
    data_file(d("cos"), [(x, f_cos(x)) for x in XS])
    data_file(d("touch"), [(x, f_touch(x)) for x in XS])
    data_file(d("line"), [(x, f_line(x)) for x in XS])
    data_file(d("beyond"), [(x, f_beyond(x)) for x in XS + [10.5, 11]])
    data_file(d("marks"), [(x, f_line(x)) for x in MARKS])
    data_file(d("err"), [(x, f_line(x), 0.25) for x in MARKS])
    data_file(d("scatter"), SCATTER)
    data_file(d("scatter2"), SCATTER2)
    data_file(d("overlap"), OVERLAP)
    term = ("pngcairo size %d,%d font 'DejaVu Sans,10'" if terminal == "cairo"
            else "png size %d,%d") % (W, H)
    lw = "1.5" if terminal == "cairo" else "1"
    plots = {
        "lines": f"'{d('sine')}' w l lw {lw} lc rgb '#1f3fbf' t 'sine', "
                 f"'{d('cos')}' w l lw {lw} dt 2 lc rgb '#d02020' t 'dashed', "
                 f"'{d('line')}' w l lw {lw} lc rgb '#208020' t 'marked', "
                 f"'{d('marks')}' w p pt 7 ps 1.2 lc rgb '#8020a0' notitle, "
                 f"'{d('beyond')}' w l lw {lw} lc rgb '#d07000' t 'beyond'",
        "touch": f"'{d('sine')}' w l lw {lw} lc rgb '#1f3fbf' t 'upper', "
                 f"'{d('touch')}' w l lw {lw} lc rgb '#d02020' t 'touching', "
                 f"'{d('line')}' w l lw {lw} lc rgb '#208020' t 'bars', "
                 f"'{d('err')}' w yerrorbars pt 7 ps 0.8 lw {lw} lc rgb '#208020' notitle",
        "scatter": f"'{d('scatter')}' w p pt 7 ps 1.0 lc rgb '#208020' t 'circles', "
                   f"'{d('scatter2')}' w p pt 9 ps 1.4 lc rgb '#1f3fbf' t 'triangles', "
                   f"'{d('overlap')}' w p pt 5 ps 2.0 lc rgb '#d02020' t 'squares', "
                   f"'{d('scatter')}' u ($1+0.3):($2-0.2) w p pt 5 ps 0.9 lc rgb '#d02020' t 'small squares', "
                   f"'{d('scatter2')}' u ($1+0.3):($2+0.3) w p pt 1 ps 1.2 lc rgb '#8020a0' t '+', "
                   f"'{d('scatter2')}' u ($1-0.3):($2+0.25) w p pt 2 ps 1.2 lc rgb '#8020a0' t 'x'",
    }
    script = f"""
set terminal {term}
set output '{png}'
set lmargin at screen {LEFT}; set rmargin at screen {RIGHT}
set bmargin at screen {BOTTOM}; set tmargin at screen {TOP}
set xrange [{X0}:{X1}]; set yrange [{Y0}:{TOPS[kind]}]
set grid lc rgb '#c0c0c0' lw 1 dt 1
set key top right box
plot {plots[kind]}
set print '{png}.frame'
print GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, GPVAL_TERM_YMIN, GPVAL_TERM_YMAX
"""
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
    xmin, xmax, ymin, ymax = map(float, open(png + ".frame").read().split())
    # Both terminals give the plot area in pixels, x from the left, y up
    # from the bottom row, integers on pixel middles.
    # A marker goes to the middle of the pixel its position falls in on
    # cairo, of the pixel its rounded terminal position names on libgd.
    if terminal == "cairo":
        snap = lambda x, y: (math.floor(x) + 0.5, math.floor(y) + 0.5)
    else:
        snap = lambda x, y: (math.floor(x) + 0.5, math.floor(y) + 0.5)
    frame = Frame(xmin + 0.5, xmax + 0.5, H - 1 - ymax + 0.5, H - 1 - ymin + 0.5, TOPS[kind], snap)
    for n in ("sine", "cos", "touch", "line", "beyond", "marks", "err", "scatter", "scatter2", "overlap"):
        os.remove(d(n))
    os.remove(png + ".frame")
    return tag, png, frame


def matplotlib_chart(outdir, kind):
    import matplotlib
    matplotlib.use("Agg")
    matplotlib.rcParams["path.snap"] = False
    import matplotlib.pyplot as plt
    tag = f"mpl_{kind}"
    png = os.path.join(outdir, tag + ".png")
    fig = plt.figure(figsize=(W / 100, H / 100), dpi=100)
    ax = fig.add_axes([LEFT, BOTTOM, RIGHT - LEFT, TOP - BOTTOM])
    ax.set_xlim(X0, X1)
    ax.set_ylim(Y0, TOPS[kind])
    ax.grid(True, color="#c0c0c0", lw=0.8)
    xs = XS
    if kind == "lines":
        ax.plot(xs, [f_sine(x) for x in xs], color="#1f3fbf", lw=1.5, label="sine")
        ax.plot(xs, [f_cos(x) for x in xs], color="#d02020", lw=1.5, ls="--", label="dashed")
        ax.plot(xs, [f_line(x) for x in xs], color="#208020", lw=1.5, label="marked")
        ax.plot(MARKS, [f_line(x) for x in MARKS], "o", color="#8020a0", ms=6)
        bx = xs + [10.5, 11]
        ax.plot(bx, [f_beyond(x) for x in bx], color="#d07000", lw=1.5, label="beyond")
    elif kind == "touch":
        ax.plot(xs, [f_sine(x) for x in xs], color="#1f3fbf", lw=1.5, label="upper")
        ax.plot(xs, [f_touch(x) for x in xs], color="#d02020", lw=1.5, label="touching")
        ax.plot(xs, [f_line(x) for x in xs], color="#208020", lw=1.5, label="bars")
        ax.errorbar(MARKS, [f_line(x) for x in MARKS], yerr=0.25, fmt="o", color="#208020", ms=5, lw=1.5)
    else:
        ax.plot(*zip(*SCATTER), "o", color="#208020", ms=6, label="circles")
        ax.plot(*zip(*SCATTER2), "^", color="#1f3fbf", ms=8, label="triangles")
        ax.plot(*zip(*OVERLAP), "s", color="#d02020", ms=12, label="squares")
        ax.plot([x + 0.3 for x, _ in SCATTER], [y - 0.2 for _, y in SCATTER], "s", color="#d02020", ms=5,
                label="small squares")
        ax.plot([x + 0.3 for x, _ in SCATTER2], [y + 0.3 for _, y in SCATTER2], "+", color="#8020a0", ms=8,
                mew=1.5, label="+")
        ax.plot([x - 0.3 for x, _ in SCATTER2], [y + 0.25 for _, y in SCATTER2], "x", color="#8020a0", ms=8,
                mew=1.5, label="x")
    ax.legend(loc="upper right")
    fig.savefig(png, dpi=100)
    # Display coordinates run from the figure's bottom-left corner.
    (l, b), (r, t) = ax.transData.transform([(X0, Y0), (X1, TOPS[kind])])
    plt.close(fig)
    # Agg rounds a marker's display position to whole pixels and draws it
    # about the middle of the pixel there; display y runs upwards.
    snap = lambda x, y: (round(x) + 0.5, H - round(H - y) + 0.5)
    return tag, png, Frame(l, r, H - t, H - b, TOPS[kind], snap)


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    charts = []
    for kind in ("lines", "touch", "scatter"):
        charts.append((kind,) + gnuplot_chart(outdir, kind, "cairo"))
        charts.append((kind,) + gnuplot_chart(outdir, kind, "gd"))
        charts.append((kind,) + matplotlib_chart(outdir, kind))
    for kind, tag, png, frame in charts:
        base = os.path.join(outdir, tag)
        subprocess.run(["convert", png, base + "_clean.ppm"], check=True)
        write_items(base + "_clean.truth", items_for(kind, frame, 1.0))
        subprocess.run(["convert", png, "-resize", "80%", "-quality", "60", base + "_degraded.jpg"], check=True)
        subprocess.run(["convert", base + "_degraded.jpg", base + "_degraded.ppm"], check=True)
        write_items(base + "_degraded.truth", items_for(kind, frame, 0.8))
        os.remove(base + "_degraded.jpg")


if __name__ == "__main__":
    main()
