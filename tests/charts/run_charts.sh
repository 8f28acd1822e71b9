#!/bin/sh
# Renders the real charts into a fresh folder and measures the tracer on
# them; fails when fewer checks hold than the share the tracer has reached
# (a guard against going back, not the target of issue 27).
set -e
out="$1"; eval_tool="$2"; require="$3"
rm -rf "$out"
/usr/bin/python3 "$(dirname "$0")/make_charts.py" "$out"
"$eval_tool" --require "$require" "$out"/*.ppm
