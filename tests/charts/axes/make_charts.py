#!/usr/bin/python3
"""Renders the axis-finding test set: charts from gnuplot (pngcairo,
anti-aliased, and png, aliased), matplotlib (Agg), Grace (gracebat, PNG)
and R's base graphics (png device, cairo; left out when R is missing)
in several faces and sizes (and four with Y labels turned a quarter,
running upwards), each also degraded (JPEG at quality 60, resampled to 0.8x with
ImageMagick), and a manifest with the truth of every labelled tick.

Tick positions come from each tool's own coordinate transform, snapped as the
tool snaps its tick strokes to the pixel grid (measured once per terminal):
  matplotlib Agg:  c = round(t) + 0.5      (t: display x, or height - display y)
  gnuplot cairo:   x = round(t) + 0.5,  y = round(H - 1 - t) + 0.5
  gnuplot png:     x = floor(t + .5) + .5, y = H - 1 - floor(t + .5) + .5
  Grace:           x = round(vx S) + .5,   y = round(H - vy S) + .5  (v: view point, S: shorter page side)
  R:               x, y = grconvertX/Y(v, "user", "device")  (unsnapped)
Image coordinates put integers on pixel corners, so a pixel's middle is i + 0.5.

Manifest lines (one file, 'manifest.txt'):
  chart <png> <kind> <tool> <pointX> <pointY> <angleDegrees>
  axis <x|y> <lin|log> then  tick <x> <y> <value>  per labelled tick
A rotated chart's ticks are rotated with it; <angleDegrees> is the rotation.

Usage: make_charts.py OUTDIR
       make_charts.py --screen OUT.png     (the 1920 x 1080 chart of the benchmark)
"""
import math
import os
import random
import shutil
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib import font_manager, ticker  # noqa: E402

FONT_FILES = {
    "DejaVu Sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "DejaVu Serif": "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "Liberation Sans": "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "Liberation Serif": "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
    "Nimbus Sans": "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
    "Nimbus Roman": "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf",
    "Latin Modern Roman": "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf",
    "Latin Modern Sans": "/usr/share/texmf/fonts/opentype/public/lm/lmsans10-regular.otf",
}
for path in FONT_FILES.values():
    font_manager.fontManager.addfont(path)

# Ranges with their label styles: (low, high, log, style)
RANGES = [
    (0, 10, False, "plain"), (-5, 5, False, "plain"), (0, 1, False, "plain"),
    (-1, 1, False, "plain"), (0, 0.006, False, "plain"), (0, 2.5e6, False, "plain"),
    (1000, 6000, False, "thousands"), (0, 3, False, "comma"), (-40, 120, False, "plain"),
    (1, 1e4, True, "plain"), (1e-3, 1e2, True, "plain"), (200, 900, False, "plain"),
]


def snap_mpl(t):
    return math.floor(t + 0.5) + 0.5


class Chart:
    def __init__(self, name, kind, tool, width, height):
        self.name, self.kind, self.tool = name, kind, tool
        self.width, self.height = width, height
        self.point = (-1.0, -1.0)
        self.angle = 0.0
        self.axes = {}  # 'x'/'y' -> (log, [(x, y, value)])

    def lines(self):
        out = [f"chart {self.name} {self.kind} {self.tool} {self.point[0]:.3f} {self.point[1]:.3f} {self.angle:g}"]
        for key in ("x", "y"):
            log, ticks = self.axes[key]
            out.append(f"axis {key} {'log' if log else 'lin'}")
            out += [f"tick {x:.4f} {y:.4f} {v!r}" for x, y, v in ticks]
        return out


def mpl_chart(outdir, name, face, size_pt, dpi, xr, yr, kind, rng, turned_y=False):
    plt.rcParams.update({"font.family": face, "font.size": size_pt, "mathtext.fontset": "dejavusans"})
    ncols = 2 if kind == "panels" else 1
    fig, axes = plt.subplots(1, ncols, figsize=(6.4 if ncols == 1 else 9.0, 4.8), dpi=dpi)
    axes = list(axes) if ncols == 2 else [axes]
    for ax in axes:
        for key, (lo, hi, log, style) in (("x", xr), ("y", yr)):
            setscale = ax.set_xscale if key == "x" else ax.set_yscale
            setlim = ax.set_xlim if key == "x" else ax.set_ylim
            axis = ax.xaxis if key == "x" else ax.yaxis
            if log:
                setscale("log")
                setlim(lo * 0.7, hi * 1.3)
            else:
                pad = (hi - lo) * rng.uniform(0.0, 0.06)
                setlim(lo - pad, hi + pad)
                if style == "thousands":
                    axis.set_major_formatter(ticker.StrMethodFormatter("{x:,.0f}"))
                elif style == "comma":
                    axis.set_major_formatter(ticker.FuncFormatter(lambda v, p: f"{v:.1f}".replace(".", ",").replace("-", "\u2212")))
                elif rng.random() < 0.5:
                    axis.get_major_formatter().set_useMathText(True)
        xs = [xr[0] + (xr[1] - xr[0]) * i / 50 for i in range(51)]
        ys = [yr[0] + (yr[1] - yr[0]) * (0.5 + 0.4 * math.sin(i / 5)) for i in range(51)]
        ax.plot(xs, ys, color="C0")
        ax.scatter(xs[::5], [yr[0] + (yr[1] - yr[0]) * rng.random() for _ in xs[::5]], color="C1", s=12)
        if kind == "spines":
            ax.spines["top"].set_visible(False)
            ax.spines["right"].set_visible(False)
        if turned_y:  # Y labels running upwards
            ax.tick_params(axis="y", labelrotation=90)
        if kind == "zero":
            ax.spines["left"].set_position("zero")
            ax.spines["bottom"].set_position("zero")
            ax.spines["top"].set_visible(False)
            ax.spines["right"].set_visible(False)
    fig.tight_layout()
    fig.canvas.draw()
    width, height = fig.canvas.get_width_height()
    chart = Chart(name, kind, "matplotlib", width, height)
    ax = axes[-1]  # the panel asked for: under the point (the right one of two)
    box = ax.get_window_extent()
    if kind == "panels":
        chart.point = ((box.x0 + box.x1) / 2, height - (box.y0 + box.y1) / 2)
    for key in ("x", "y"):
        axis = ax.xaxis if key == "x" else ax.yaxis
        lo, hi = ax.get_xlim() if key == "x" else ax.get_ylim()
        ticks = []
        for tick in axis.get_major_ticks():
            v = tick.get_loc()
            if not (min(lo, hi) - 1e-12 <= v <= max(lo, hi) + 1e-12) or not tick.label1.get_visible():
                continue
            if not tick.label1.get_text():
                continue
            if key == "x":
                t = ax.transData.transform((v, ax.get_ylim()[0]))
                ticks.append((snap_mpl(t[0]), height - t[1], float(v)))
            else:
                t = ax.transData.transform((ax.get_xlim()[0], v))
                ticks.append((t[0], snap_mpl(height - t[1]), float(v)))
        chart.axes[key] = (axis.get_scale() == "log", ticks)
    fig.savefig(os.path.join(outdir, name), dpi=dpi)
    plt.close(fig)
    return chart


def gnuplot_chart(outdir, name, terminal, face, size_pt, width, height, xr, yr, kind, rng, turned_y=False):
    path = os.path.join(outdir, name)
    cmds = []
    if terminal == "pngcairo":
        cmds.append(f'set term pngcairo size {width},{height} font "{face},{size_pt}"')
    else:
        cmds.append(f'set term png size {width},{height} font "{FONT_FILES[face]}" {size_pt}')
    cmds.append(f"set output '{path}'")
    cmds.append("set encoding utf8")
    cmds.append("unset key")
    if turned_y:  # Y labels running upwards
        cmds.append("set ytics rotate by 90")
    for key, (lo, hi, log, style) in (("x", xr), ("y", yr)):
        if log:
            cmds.append(f"set logscale {key}")
            cmds.append(f"set {key}range [{lo}:{hi}]")
            cmds.append(f'set format {key} "10^{{%T}}"' if rng.random() < 0.5 else f'set format {key} "%g"')
        else:
            cmds.append(f"set {key}range [{lo}:{hi}]")
            if style == "comma":
                cmds.append("set decimalsign ','")
                cmds.append(f'set format {key} "%.1f"')
        if kind == "spines":
            cmds.append("set border 3")
            cmds.append("set xtics nomirror out" if key == "x" else "set ytics nomirror out")
    if kind == "zero":
        cmds.append("set border 0")
        cmds.append("set xzeroaxis lt -1")
        cmds.append("set yzeroaxis lt -1")
        cmds.append("set xtics axis nomirror")
        cmds.append("set ytics axis nomirror")
    cmds.append(f"plot [{xr[0]}:{xr[1]}] {yr[0]}+({yr[1]}-{yr[0]})*(0.5+0.4*sin(10*(x-{xr[0]})/({xr[1]}-{xr[0]}))) lw 2")
    cmds.append("print GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, GPVAL_TERM_YMIN, GPVAL_TERM_YMAX")
    cmds.append("print GPVAL_X_MIN, GPVAL_X_MAX, GPVAL_Y_MIN, GPVAL_Y_MAX")
    out = subprocess.run(["gnuplot"], input="\n".join(cmds), capture_output=True, text=True, check=True).stderr.split("\n")
    txmin, txmax, tymin, tymax = map(float, out[-3].split())
    xmin, xmax, ymin, ymax = map(float, out[-2].split())
    chart = Chart(name, kind, "gnuplot-" + terminal, width, height)

    def snap_x(t):
        return (round(t) if terminal == "pngcairo" else math.floor(t + 0.5)) + 0.5

    def snap_y(t):
        return (round(height - 1 - t) if terminal == "pngcairo" else height - 1 - math.floor(t + 0.5)) + 0.5

    def frac(v, lo, hi, log):
        return (math.log10(v) - math.log10(lo)) / (math.log10(hi) - math.log10(lo)) if log else (v - lo) / (hi - lo)

    for key, (lo, hi, log, style) in (("x", xr), ("y", yr)):
        vlo, vhi = (xmin, xmax) if key == "x" else (ymin, ymax)
        values = gnuplot_ticks(vlo, vhi, log)
        ticks = []
        zero_y = tymin + frac(1 if yr[2] else 0, ymin, ymax, yr[2]) * (tymax - tymin)
        zero_x = txmin + frac(1 if xr[2] else 0, xmin, xmax, xr[2]) * (txmax - txmin)
        for v in values:
            if key == "x":
                t = txmin + frac(v, vlo, vhi, log) * (txmax - txmin)
                ty = zero_y if kind == "zero" else tymin
                ticks.append((snap_x(t), snap_y(ty), v))
            else:
                t = tymin + frac(v, vlo, vhi, log) * (tymax - tymin)
                tx = zero_x if kind == "zero" else txmin
                ticks.append((snap_x(tx), snap_y(t), v))
        if kind == "zero":  # the label at the crossing sits on the other axis
            ticks = [t for t in ticks if t[2] != (1 if log else 0)]
        chart.axes[key] = (log, ticks)
    return chart


def grace_chart(outdir, name, face, char_size, width, height, xr, yr, rng):
    """A Grace chart (gracebat's PNG device, aliased). Grace places a view
    point v (in units of the page's shorter side S) at pixel v * S from the
    left and bottom, and strokes the pixel nearest to it (measured once):
      x = round(vx * S) + 0.5,  y = round(height - vy * S) + 0.5"""
    side = min(width, height)
    view = tuple(round(v, 4) for v in (rng.uniform(0.12, 0.18), rng.uniform(0.1, 0.15), width / side - rng.uniform(0.05, 0.1),
                                        height / side - rng.uniform(0.05, 0.1)))
    cmds = [f"VIEW {view[0]:.4f}, {view[1]:.4f}, {view[2]:.4f}, {view[3]:.4f}"]
    ticks_of = {}
    world = []
    for key, (lo, hi, log, style) in (("x", xr), ("y", yr)):
        if log:
            values = gnuplot_ticks(lo, hi, True)
            cmds += [f"{key.upper()}AXES SCALE LOGARITHMIC", f"{key.upper()}AXIS TICK MAJOR 10",
                     f"{key.upper()}AXIS TICKLABEL FORMAT POWER", f"{key.upper()}AXIS TICKLABEL PREC 0"]
        else:
            values = gnuplot_ticks(lo, hi, False)
            step = values[1] - values[0]
            decimals = max(0, -math.floor(math.log10(step) + 1e-9)) if step < 1 else 0
            if decimals and abs(round(step * 10 ** decimals) - step * 10 ** decimals) > 1e-9:
                decimals += 1
            cmds += [f"{key.upper()}AXIS TICK MAJOR {step:.12g}", f"{key.upper()}AXIS TICKLABEL FORMAT DECIMAL",
                     f"{key.upper()}AXIS TICKLABEL PREC {decimals}"]
        cmds += [f"{key.upper()}AXIS TICK MINOR TICKS 1", f'{key.upper()}AXIS TICKLABEL FONT "{face}"',
                 f"{key.upper()}AXIS TICKLABEL CHAR SIZE {char_size}"]
        world.append((lo, hi, log))
        ticks_of[key] = values
    (xlo, xhi, xlog), (ylo, yhi, ylog) = world
    cmds.insert(0, f"WORLD {xlo:.12g}, {ylo:.12g}, {xhi:.12g}, {yhi:.12g}")
    data = os.path.join(outdir, name + ".dat")
    with open(data, "w") as f:
        for i in range(41):
            t = i / 40
            x = 10 ** (math.log10(xlo) + t * (math.log10(xhi) - math.log10(xlo))) if xlog else xlo + t * (xhi - xlo)
            u = 0.5 + 0.4 * math.sin(10 * t)
            y = 10 ** (math.log10(ylo) + u * (math.log10(yhi) - math.log10(ylo))) if ylog else ylo + u * (yhi - ylo)
            f.write(f"{x!r} {y!r}\n")
    batch = os.path.join(outdir, name + ".bat")
    with open(batch, "w") as f:
        f.write("\n".join(cmds) + "\n")
    subprocess.run(["gracebat", "-nosafe", "-batch", batch, data, "-hardcopy", "-hdevice", "PNG", "-fixed", str(width),
                    str(height), "-printfile", os.path.join(outdir, name)], check=True, capture_output=True)
    os.remove(data)
    os.remove(batch)
    chart = Chart(name, "frame", "grace", width, height)

    def frac(v, lo, hi, log):
        return (math.log10(v) - math.log10(lo)) / (math.log10(hi) - math.log10(lo)) if log else (v - lo) / (hi - lo)

    left, bottom = round(view[0] * side) + 0.5, round(height - view[1] * side) + 0.5
    chart.axes["x"] = (xlog, [(round((view[0] + frac(v, xlo, xhi, xlog) * (view[2] - view[0])) * side) + 0.5, bottom, v)
                              for v in ticks_of["x"]])
    chart.axes["y"] = (ylog, [(left, round(height - (view[1] + frac(v, ylo, yhi, ylog) * (view[3] - view[1])) * side) + 0.5, v)
                              for v in ticks_of["y"]])
    return chart


def r_chart(outdir, name, family, pointsize, res, xr, yr, las, bty):
    """A chart of R's base graphics (png device, cairo, anti-aliased):
    labels in the family's face, Y labels turned a quarter (las 0) or
    upright (las 1), a frame (bty "o") or the left and bottom sides (bty
    "l"). R strokes its ticks where grconvertX/Y put them, unsnapped."""
    def lim(r):
        lo, hi, log, _ = r
        return f"c({lo * 0.8 if log else lo}, {hi * 1.25 if log else hi})"
    log = ("x" if xr[2] else "") + ("y" if yr[2] else "")
    script = f"""
png("{os.path.join(outdir, name)}", width=640, height=480, res={res}, pointsize={pointsize}, type="cairo")
par(family="{family}", las={las}, bty="{bty}")
t <- seq(0, 1, length.out=41)
x <- if ({'TRUE' if xr[2] else 'FALSE'}) 10^(log10({xr[0]}) + t * log10({xr[1]} / {xr[0]})) else {xr[0]} + t * ({xr[1]} - {xr[0]})
u <- 0.5 + 0.4 * sin(10 * t)
y <- if ({'TRUE' if yr[2] else 'FALSE'}) 10^(log10({yr[0]}) + u * log10({yr[1]} / {yr[0]})) else {yr[0]} + u * ({yr[1]} - {yr[0]})
plot(x, y, type="l", log="{log}", xlim={lim(xr)}, ylim={lim(yr)}, xlab="x", ylab="y")
for (k in 1:2) {{
  v <- axTicks(k)
  p <- if (k == 1) grconvertX(v, "user", "device") else grconvertY(v, "user", "device")
  cat(if (k == 1) "x" else "y", sprintf("%.17g:%.6f", v, p), "\n")
}}
cat("edge", grconvertX(0, "npc", "device"), grconvertY(0, "npc", "device"), "\n")
invisible(dev.off())
"""
    out = subprocess.run(["Rscript", "-e", script], capture_output=True, text=True, check=True, timeout=60).stdout.split("\n")
    chart = Chart(name, "frame" if bty == "o" else "spines", "R", 640, 480)
    edge_x, edge_y = map(float, [l for l in out if l.startswith("edge")][0].split()[1:])
    for key, log_axis in (("x", xr[2]), ("y", yr[2])):
        pairs = [w.split(":") for w in [l for l in out if l.startswith(key + " ")][0].split()[1:]]
        if key == "x":
            ticks = [(float(p), edge_y, float(v)) for v, p in pairs]
        else:
            ticks = [(edge_x, float(p), float(v)) for v, p in pairs]
        chart.axes[key] = (log_axis, ticks)
    return chart


def gnuplot_ticks(lo, hi, log):
    """The major tics gnuplot's autoticking gives for a range (its own rule,
    quantize_normal_tics, for the ranges this set uses)."""
    if log:
        k0, k1 = math.ceil(math.log10(lo) - 1e-9), math.floor(math.log10(hi) + 1e-9)
        return [10.0 ** k if k >= 0 else float(f"1e{k}") for k in range(k0, k1 + 1)]
    r = abs(hi - lo)
    power = 10 ** math.floor(math.log10(r))
    xnorm = r / power
    posns = 20 / xnorm
    if posns > 40:
        tics = 0.05
    elif posns > 20:
        tics = 0.1
    elif posns > 10:
        tics = 0.2
    elif posns > 4:
        tics = 0.5
    elif posns > 2:
        tics = 1
    elif posns > 0.5:
        tics = 2
    else:
        tics = math.ceil(xnorm)
    step = tics * power
    first = math.ceil(lo / step - 1e-9)
    last = math.floor(hi / step + 1e-9)
    return [float(f"{k * step:.12g}") for k in range(first, last + 1)]


def degrade(outdir, chart):
    base = os.path.join(outdir, chart.name)
    stem = chart.name[:-4]
    jpeg = Chart(stem + "-jpeg60.png", chart.kind, chart.tool, chart.width, chart.height)
    jpeg.point, jpeg.angle, jpeg.axes = chart.point, chart.angle, chart.axes
    subprocess.run(f"convert '{base}' -quality 60 jpg:- | convert - '{os.path.join(outdir, jpeg.name)}'", shell=True, check=True)
    small = Chart(stem + "-scaled80.png", chart.kind, chart.tool, chart.width, chart.height)
    subprocess.run(["convert", base, "-resize", "80%", os.path.join(outdir, small.name)], check=True)
    # The picture's corners map to the new one's: the scale is the ratio of
    # the sizes, which ImageMagick rounds to whole pixels.
    size = subprocess.run(["identify", "-format", "%w %h", os.path.join(outdir, small.name)], capture_output=True,
                          text=True, check=True).stdout.split()
    width, height = picture_size(base)
    sx, sy = int(size[0]) / width, int(size[1]) / height
    small.angle = chart.angle
    small.point = (chart.point[0] * sx, chart.point[1] * sy) if chart.point[0] >= 0 else chart.point
    small.axes = {k: (log, [(x * sx, y * sy, v) for x, y, v in ticks]) for k, (log, ticks) in chart.axes.items()}
    return [jpeg, small]


def picture_size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True).stdout.split()
    return int(out[0]), int(out[1])


def rotate(outdir, chart, degrees):
    """Rotates the picture about its middle (ImageMagick's SRT distortion,
    clockwise on screen, same size) and its ticks with it."""
    path = os.path.join(outdir, chart.name)
    subprocess.run(["convert", path, "-virtual-pixel", "white", "-distort", "SRT", f"{degrees}", path], check=True)
    a = math.radians(degrees)
    cx, cy = chart.width / 2, chart.height / 2

    def turn(x, y):
        dx, dy = x - cx, y - cy
        return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)

    chart.axes = {k: (log, [(*turn(x, y), v) for x, y, v in ticks]) for k, (log, ticks) in chart.axes.items()}
    chart.angle = degrees
    return chart


def screen_chart(path):
    """A full-screen chart: two curves and a scatter series at 1920 x 1080."""
    plt.rcParams.update({"font.family": "DejaVu Sans", "font.size": 11})
    fig, ax = plt.subplots(figsize=(19.2, 10.8), dpi=100)
    xs = [i / 10 for i in range(201)]
    ax.plot(xs, [math.sin(x) * 40 + 50 for x in xs])
    ax.plot(xs, [math.cos(x / 2) * 30 + 40 for x in xs])
    ax.scatter(xs[::7], [(i * 37 % 90) + 5 for i in range(len(xs[::7]))], color="C2", s=16)
    ax.set_xlim(-0.5, 20.5)
    ax.grid(True, color="0.85")
    fig.savefig(path, dpi=100)
    plt.close(fig)
    subprocess.run(["convert", path, "-alpha", "remove", "-alpha", "off", "PNG24:" + path], check=True)


def main():
    if sys.argv[1] == "--screen":
        screen_chart(sys.argv[2])
        return
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    rng = random.Random(26)
    charts = []
    mpl_faces = list(FONT_FILES)
    kinds = ["frame", "spines", "zero", "panels", "rot2"]
    plan = []
    for i, face in enumerate(mpl_faces):
        for j in range(4):
            kind = kinds[(i + j) % len(kinds)]
            plan.append(("mpl", face, kind))
    for i, face in enumerate(["DejaVu Sans", "Liberation Sans", "Liberation Serif", "DejaVu Serif", "Nimbus Sans"]):
        for j in range(3):
            plan.append(("pngcairo", face, ["frame", "spines", "zero"][(i + j) % 3]))
    for i, face in enumerate(["DejaVu Sans", "Liberation Sans", "Liberation Serif", "DejaVu Serif"]):
        for j in range(2):
            plan.append(("png", face, ["frame", "spines"][(i + j) % 2]))
    for i, face in enumerate(["Times-Roman", "Helvetica", "Times-Roman", "Helvetica", "Times-Roman", "Helvetica"]):
        plan.append(("grace", face, "frame"))
    for n, (tool, face, kind) in enumerate(plan, start=1):
        xr = rng.choice([r for r in RANGES if r[3] != "thousands"] if tool != "mpl" else RANGES)
        yr = rng.choice(RANGES if tool == "mpl" else [r for r in RANGES if r[3] != "thousands"])
        if tool == "grace":  # labels in Grace's own decimal and power formats
            xr, yr = rng.choice([r for r in RANGES if r[3] == "plain"]), rng.choice([r for r in RANGES if r[3] == "plain"])
        if kind == "zero":  # an axis through zero needs a range around it
            xr, yr = (-5, 5, False, "plain"), rng.choice([(-1, 1, False, "plain"), (-40, 120, False, "plain")])
        if tool == "grace":
            w, h = rng.choice([(640, 480), (800, 600), (720, 540)])
            c = grace_chart(outdir, f"grace-{n:02d}-{kind}.png", face, rng.choice([0.8, 1.0, 1.2]), w, h, xr, yr, rng)
        elif tool == "mpl":
            size = rng.choice([7, 8, 9, 10, 11])
            dpi = rng.choice([72, 80, 96, 100])
            name = f"mpl-{n:02d}-{kind}.png"
            c = mpl_chart(outdir, name, face, size, dpi, xr, yr, "frame" if kind == "rot2" else kind, rng)
        else:
            size = rng.choice([8, 9, 10, 11])
            w, h = rng.choice([(640, 480), (800, 600), (720, 540)])
            name = f"gp{'cairo' if tool == 'pngcairo' else 'png'}-{n:02d}-{kind}.png"
            c = gnuplot_chart(outdir, name, tool, face, size, w, h, xr, yr, "frame" if kind == "rot2" else kind, rng)
        if kind == "rot2":
            c = rotate(outdir, c, 2.0)
        charts.append(c)
        charts += degrade(outdir, c)
    # Y labels turned a quarter, running upwards (drawn apart from the plan
    # above, so that its charts stay as they were).
    turned = random.Random(90)
    for n, (tool, face, kind) in enumerate([("mpl", "DejaVu Sans", "frame"), ("mpl", "Liberation Serif", "spines"),
                                            ("pngcairo", "Liberation Sans", "frame"), ("pngcairo", "DejaVu Serif", "spines")],
                                           start=len(plan) + 1):
        xr = turned.choice([r for r in RANGES if r[3] == "plain"])
        yr = turned.choice([r for r in RANGES if r[3] == "plain"])
        if tool == "mpl":
            c = mpl_chart(outdir, f"mpl-{n:02d}-{kind}-y90.png", face, turned.choice([9, 10, 11]), turned.choice([80, 96, 100]),
                          xr, yr, kind, turned, turned_y=True)
        else:
            w, h = turned.choice([(640, 480), (800, 600)])
            c = gnuplot_chart(outdir, f"gpcairo-{n:02d}-{kind}-y90.png", tool, face, turned.choice([9, 10, 11]), w, h, xr, yr,
                              kind, turned, turned_y=True)
        charts.append(c)
        charts += degrade(outdir, c)
    # R's base graphics, when R is there (r-base-core).
    if shutil.which("Rscript"):
        rr = random.Random(7)
        families = ["sans", "serif", "Liberation Sans", "Liberation Serif", "Nimbus Sans", "Nimbus Roman"]
        for n, family in enumerate(families, start=len(plan) + 5):
            las, bty = [(0, "o"), (1, "o"), (0, "l")][n % 3]
            xr = rr.choice([r for r in RANGES if r[3] == "plain"])
            yr = rr.choice([r for r in RANGES if r[3] == "plain"])
            c = r_chart(outdir, f"r-{n:02d}-{'frame' if bty == 'o' else 'spines'}{'-y90' if las == 0 else ''}.png", family,
                        rr.choice([10, 11, 12]), rr.choice([72, 96]), xr, yr, las, bty)
            charts.append(c)
            charts += degrade(outdir, c)
    else:
        print("Rscript not found: the set has no R charts", file=sys.stderr)
    # One pixel format for every file: 8-bit RGB, what the tests read.
    for c in charts:
        path = os.path.join(outdir, c.name)
        subprocess.run(["convert", path, "-alpha", "remove", "-alpha", "off", "PNG24:" + path], check=True)
    with open(os.path.join(outdir, "manifest.txt"), "w") as f:
        for c in charts:
            f.write("\n".join(c.lines()) + "\n")


if __name__ == "__main__":
    main()
