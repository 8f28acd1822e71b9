#include "axes/AxisLines.h"

#include <algorithm>
#include <cmath>

namespace axes {

namespace {

struct Run {
    int row, from, to;
};

// Runs of line ink along each row, bridging gaps of up to two pixels (a
// dashed grid line's gaps are longer, and a curve crossing the line does
// not break it). A thin line resampled between two rows leaves each only
// part of its ink: the two rows together count.
std::vector<Run> longRuns(const InkMap& map, int minLength) {
    std::vector<Run> runs;
    for (int y = 0; y < map.height(); ++y) {
        const uint8_t* row = map.row(y);
        const uint8_t* above = map.row(std::max(0, y - 1));
        const uint8_t* below = map.row(std::min(map.height() - 1, y + 1));
        auto lineInk = [&](int x) {
            if (row[x] >= kLineInk) return true;
            return 2 * row[x] >= kLineInk && 2 * (row[x] + std::max(above[x], below[x])) >= 3 * kLineInk;
        };
        int start = -1, last = -1;
        for (int x = 0; x <= map.width(); ++x) {
            const bool ink = x < map.width() && lineInk(x);
            if (ink) {
                if (start < 0 || x - last > 3) {
                    if (start >= 0 && last + 1 - start >= minLength) runs.push_back({y, start, last + 1});
                    start = x;
                }
                last = x;
            }
        }
        if (start >= 0 && last + 1 - start >= minLength) runs.push_back({y, start, last + 1});
    }
    return runs;
}

}  // namespace

std::vector<AxisLine> findLines(const InkMap& map, bool horizontal, int minLength) {
    const std::vector<Run> runs = longRuns(map, minLength);
    // Runs in touching rows that overlap along most of the shorter one are one line.
    std::vector<AxisLine> lines;
    std::vector<bool> used(runs.size(), false);
    for (size_t i = 0; i < runs.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        int firstRow = runs[i].row, lastRow = runs[i].row, from = runs[i].from, to = runs[i].to;
        for (size_t j = i + 1; j < runs.size() && runs[j].row <= lastRow + 1; ++j) {
            if (used[j] || runs[j].row != lastRow + 1) continue;
            const int overlap = std::min(to, runs[j].to) - std::max(from, runs[j].from);
            if (overlap < 0.8 * std::min(to - from, runs[j].to - runs[j].from)) continue;
            used[j] = true;
            lastRow = runs[j].row;
            from = std::min(from, runs[j].from);
            to = std::max(to, runs[j].to);
        }
        if (lastRow - firstRow > 8) continue;  // a filled area, not a line
        // The centre across the line: ink-weighted over its middle part, two rows either side.
        double sum = 0, moment = 0;
        const int a = from + (to - from) / 10, b = to - (to - from) / 10;
        for (int y = std::max(0, firstRow - 2); y <= std::min(map.height() - 1, lastRow + 2); ++y) {
            const uint8_t* row = map.row(y);
            double s = 0;
            for (int x = a; x < b; ++x) s += row[x];
            sum += s;
            moment += s * (y + 0.5);
        }
        AxisLine line;
        line.horizontal = horizontal;
        line.position = sum > 0 ? moment / sum : (firstRow + lastRow + 1) / 2.0;
        line.thickness = sum / (255.0 * std::max(1, b - a));
        line.from = from;
        line.to = to;
        lines.push_back(line);
    }
    return lines;
}

std::vector<ChartRegion> findCharts(const std::vector<AxisLine>& horizontal, const std::vector<AxisLine>& vertical) {
    std::vector<platform::Rect> boxes;
    constexpr int kSlack = 4;
    for (const AxisLine& h : horizontal)
        for (const AxisLine& v : vertical) {
            if (v.position < h.from - kSlack || v.position > h.to + kSlack) continue;
            if (h.position < v.from - kSlack || h.position > v.to + kSlack) continue;
            boxes.push_back({std::min(h.from, int(v.position)), std::min(v.from, int(h.position)),
                             std::max(h.to, int(v.position) + 1), std::max(v.to, int(h.position) + 1)});
        }
    // Overlapping boxes are one chart (a frame's four corners, grid lines).
    std::vector<ChartRegion> charts;
    for (const platform::Rect& b : boxes) charts.push_back({b});
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < charts.size() && !merged; ++i)
            for (size_t j = i + 1; j < charts.size() && !merged; ++j) {
                const platform::Rect &a = charts[i].bounds, &b = charts[j].bounds;
                const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
                const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
                if (w <= kSlack || h <= kSlack) continue;
                charts[i].bounds = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                                    std::max(a.bottom, b.bottom)};
                charts.erase(charts.begin() + long(j));
                merged = true;
            }
    }
    return charts;
}

const ChartRegion* chooseChart(const std::vector<ChartRegion>& charts, double x, double y) {
    const ChartRegion* best = nullptr;
    for (const ChartRegion& c : charts)
        if (x >= c.bounds.left && x < c.bounds.right && y >= c.bounds.top && y < c.bounds.bottom)
            if (!best || c.area() < best->area()) best = &c;
    if (best) return best;
    for (const ChartRegion& c : charts)
        if (!best || c.area() > best->area()) best = &c;
    return best;
}

}  // namespace axes
