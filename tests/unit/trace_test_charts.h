#pragma once
// Charts drawn with exact anti-aliasing for the tracing tests: every pixel
// gets the share of its area a stroke or marker covers (16 × 16 samples per
// pixel), blended over what is there, as a good renderer would. The true
// geometry stays known, so a found centre can be measured against it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/chartAxis.h"
#include "platform/Bitmap.h"

namespace tracetest {

struct Pt {
    double x, y;
};

using Polyline = std::vector<Pt>;

inline platform::Bitmap blank(int w, int h, uint32_t colour = platform::kWhite) {
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = colour;
    return b;
}

inline uint32_t blend(uint32_t under, uint32_t over, double coverage) {
    auto ch = [&](int s) {
        const double a = (under >> s) & 0xFF, b = (over >> s) & 0xFF;
        return uint32_t(std::lround(a + (b - a) * coverage)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

inline double segmentDistance(Pt p, Pt a, Pt b) {
    const double vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
    double t = l2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
}

inline double distanceToPolyline(Pt p, const Polyline& line) {
    double best = 1e300;
    for (size_t i = 1; i < line.size(); ++i) best = std::min(best, segmentDistance(p, line[i - 1], line[i]));
    return best;
}

// Paints coverage(x, y) (0..1 of the area of pixel (x, y)) of `colour`
// over the pixels of the box.
template <class Coverage>
void paint(platform::Bitmap& b, int x0, int y0, int x1, int y1, uint32_t colour, Coverage&& coverage) {
    for (int y = std::max(y0, 0); y <= std::min(y1, b.height() - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, b.width() - 1); ++x) {
            const double c = coverage(x, y);
            if (c > 0) b.at(x, y) = blend(b.at(x, y), colour, c);
        }
}

// The share of pixel (x, y) whose points p satisfy inside(p), by 16 × 16
// samples.
template <class Inside>
double sampledCoverage(int x, int y, Inside&& inside) {
    int in = 0;
    for (int sy = 0; sy < 16; ++sy)
        for (int sx = 0; sx < 16; ++sx) in += inside(Pt{x + (sx + 0.5) / 16, y + (sy + 0.5) / 16});
    return in / 256.0;
}

// A stroke of `width` along the polyline (round caps and joins).
inline void drawStroke(platform::Bitmap& b, const Polyline& line, double width, uint32_t colour) {
    const double half = width / 2;
    std::vector<double> distance(size_t(b.width()) * b.height(), 1e300);
    std::vector<size_t> touched;
    // Distance of each nearby pixel middle to the line, segment by segment.
    for (size_t i = 1; i < line.size(); ++i) {
        const Pt a = line[i - 1], c = line[i];
        const int x0 = std::max(0, int(std::floor(std::min(a.x, c.x) - half - 2)));
        const int x1 = std::min(b.width() - 1, int(std::floor(std::max(a.x, c.x) + half + 2)));
        const int y0 = std::max(0, int(std::floor(std::min(a.y, c.y) - half - 2)));
        const int y1 = std::min(b.height() - 1, int(std::floor(std::max(a.y, c.y) + half + 2)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double& d = distance[size_t(y) * b.width() + x];
                if (d == 1e300) touched.push_back(size_t(y) * b.width() + x);
                d = std::min(d, segmentDistance({x + 0.5, y + 0.5}, a, c));
            }
    }
    // Sample only the pixels the stroke's edge runs through, against the
    // segments near them.
    for (size_t index : touched) {
        const int x = int(index % b.width()), y = int(index / b.width());
        const double d = distance[index];
        double coverage;
        if (d <= half - 0.71) coverage = 1;
        else if (d >= half + 0.71) coverage = 0;
        else {
            std::vector<std::pair<Pt, Pt>> near;
            for (size_t i = 1; i < line.size(); ++i)
                if (segmentDistance({x + 0.5, y + 0.5}, line[i - 1], line[i]) < half + 0.72)
                    near.push_back({line[i - 1], line[i]});
            coverage = sampledCoverage(x, y, [&](Pt p) {
                for (const auto& s : near)
                    if (segmentDistance(p, s.first, s.second) <= half) return true;
                return false;
            });
        }
        if (coverage > 0) b.at(x, y) = blend(b.at(x, y), colour, coverage);
    }
}

// The curve f over [t0, t1], as a polyline of `pieces` pieces.
inline Polyline sampled(const std::function<Pt(double)>& f, double t0, double t1, int pieces) {
    Polyline line;
    for (int i = 0; i <= pieces; ++i) line.push_back(f(t0 + (t1 - t0) * i / pieces));
    return line;
}

// The parts of the line that are drawn with a dash pattern, `on` long with
// `off` between.
inline std::vector<Polyline> dashes(const Polyline& line, double on, double off) {
    std::vector<Polyline> parts;
    double phase = 0;  // arc length within the current on+off period
    Polyline current{line.front()};
    for (size_t i = 1; i < line.size(); ++i) {
        Pt a = line[i - 1];
        const Pt b = line[i];
        double rest = std::hypot(b.x - a.x, b.y - a.y);
        while (rest > 1e-9) {
            const bool drawing = phase < on;
            const double toSwitch = (drawing ? on : on + off) - phase;
            const double run = std::min(rest, toSwitch);
            const double k = run / rest;
            const Pt p{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
            if (drawing) current.push_back(p);
            phase += run, rest -= run, a = p;
            if (run == toSwitch) {
                if (drawing) {
                    if (current.size() > 1) parts.push_back(current);
                    current.clear();
                } else {
                    current = {p};
                    phase = 0;
                }
            }
        }
    }
    if (phase < on && current.size() > 1) parts.push_back(current);
    return parts;
}

inline void drawDisc(platform::Bitmap& b, Pt c, double r, uint32_t colour) {
    paint(b, int(c.x - r) - 1, int(c.y - r) - 1, int(c.x + r) + 1, int(c.y + r) + 1, colour, [&](int x, int y) {
        const double d = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y);
        if (d <= r - 0.71) return 1.0;
        if (d >= r + 0.71) return 0.0;
        return sampledCoverage(x, y, [&](Pt p) { return std::hypot(p.x - c.x, p.y - c.y) <= r; });
    });
}

inline void drawSquare(platform::Bitmap& b, Pt c, double half, uint32_t colour) {
    paint(b, int(c.x - half) - 1, int(c.y - half) - 1, int(c.x + half) + 1, int(c.y + half) + 1, colour,
          [&](int x, int y) {
              const double w = std::max(0.0, std::min(x + 1.0, c.x + half) - std::max(double(x), c.x - half));
              const double h = std::max(0.0, std::min(y + 1.0, c.y + half) - std::max(double(y), c.y - half));
              return w * h;
          });
}

// An outline: the ring between radius r - width / 2 and r + width / 2.
inline void drawRing(platform::Bitmap& b, Pt c, double r, double width, uint32_t colour) {
    const double outer = r + width / 2, inner = r - width / 2;
    paint(b, int(c.x - outer) - 1, int(c.y - outer) - 1, int(c.x + outer) + 1, int(c.y + outer) + 1, colour,
          [&](int x, int y) {
              return sampledCoverage(x, y, [&](Pt p) {
                  const double d = std::hypot(p.x - c.x, p.y - c.y);
                  return d <= outer && d >= inner;
              });
          });
}

// The outline of a square, a pen of width centred on its edges.
inline void drawOpenSquare(platform::Bitmap& b, Pt c, double half, double width, uint32_t colour) {
    const double outer = half + width / 2, inner = half - width / 2;
    paint(b, int(c.x - outer) - 1, int(c.y - outer) - 1, int(c.x + outer) + 1, int(c.y + outer) + 1, colour,
          [&](int x, int y) {
              return sampledCoverage(x, y, [&](Pt p) {
                  const double d = std::max(std::abs(p.x - c.x), std::abs(p.y - c.y));
                  return d <= outer && d >= inner;
              });
          });
}

inline Pt toPt(RealPoint p) { return {double(p.x), double(p.y)}; }

}  // namespace tracetest
