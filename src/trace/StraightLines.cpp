#include "trace/StraightLines.h"

#include <algorithm>
#include <cmath>

#include "trace/StrokeInk.h"

namespace trace {

namespace {

constexpr int kPollRows = 64;

struct Run {
    int across, from, to;
    long r = 0, g = 0, b = 0, n = 0;
};

// A run grows pixel by pixel; a run of a row (or column) as long as a
// line is kept.
struct Runner {
    int start = -1, last = -1;
    long r = 0, g = 0, b = 0, n = 0;

    void add(int at, uint32_t c) {
        if (start < 0 || at - last > StraightLines::kMaxGap + 1) start = at, r = g = b = n = 0;
        last = at;
        r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF, ++n;
    }
    // Closes the run if `at` lies beyond its bridgeable gap; true with the
    // run in `out` when it was long enough.
    bool closeBefore(int at, int across, int minLength, Run& out) {
        if (start < 0 || at - last <= StraightLines::kMaxGap + 1) return false;
        const bool kept = last - start + 1 >= minLength;
        if (kept) out = {across, start, last, r, g, b, n};
        start = -1;
        return kept;
    }
};

uint32_t meanColour(const Run& r) { return platform::rgb(uint8_t(r.r / r.n), uint8_t(r.g / r.n), uint8_t(r.b / r.n)); }

// Runs of neighbouring rows that overlap along most of their length are
// one line. Its colour is that of its strongest row: a thin line drawn
// blurred (resampled, or saved as JPEG) keeps its colour in its core.
std::vector<StraightLine> joined(std::vector<Run> runs, bool horizontal, uint32_t background) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.from != b.from ? a.from < b.from : a.across < b.across;
    });
    std::vector<StraightLine> lines;
    std::vector<long> inked;      // pixels that stand out, per line
    std::vector<float> contrast;  // of the strongest row so far
    for (const Run& run : runs) {
        const uint32_t colour = meanColour(run);
        const float c = colourDistance(colour, background);
        bool merged = false;
        for (size_t i = 0; i < lines.size() && !merged; ++i) {
            StraightLine& l = lines[i];
            const int overlap = std::min(l.to, run.to) - std::max(l.from, run.from);
            const int shorter = std::min(l.to - l.from, run.to - run.from);
            if (run.across > l.across1 + 1 || run.across < l.across0 - 1 || overlap < shorter / 2) continue;
            l.from = std::min(l.from, run.from), l.to = std::max(l.to, run.to);
            l.across0 = std::min(l.across0, run.across), l.across1 = std::max(l.across1, run.across);
            inked[i] += run.n;
            if (c > contrast[i]) contrast[i] = c, l.colour = colour;
            merged = true;
        }
        if (merged) continue;
        lines.push_back({horizontal, run.from, run.to, run.across, run.across, colour, false});
        inked.push_back(run.n);
        contrast.push_back(c);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        StraightLine& l = lines[i];
        const double density = double(inked[i]) / (l.length() * (l.across1 - l.across0 + 1));
        const uint32_t c = l.colour;
        const int hi = std::max({int(c >> 16) & 0xFF, int(c >> 8) & 0xFF, int(c & 0xFF)});
        const int lo = std::min({int(c >> 16) & 0xFF, int(c >> 8) & 0xFF, int(c & 0xFF)});
        l.strong = contrast[i] >= StraightLines::kStrongContrast && hi - lo <= StraightLines::kMaxFrameSaturation &&
                   density >= StraightLines::kFrameDensity;
    }
    return lines;
}

}  // namespace

bool StraightLine::near(RealPoint p, double reach) const {
    const double along = horizontal ? double(p.x) : double(p.y), cross = horizontal ? double(p.y) : double(p.x);
    return along >= from - reach && along <= to + 1 + reach && cross >= across0 - reach && cross <= across1 + 1 + reach;
}

int StraightLines::minLength(int extent) { return std::max(32, extent / 6); }

StraightLines::StraightLines(const platform::Bitmap& picture, uint32_t background, const WorkHooks& hooks,
                             bool& cancelled) {
    const int w = picture.width(), h = picture.height();
    const int minRow = minLength(w), minColumn = minLength(h);
    const float contrast2 = kMinContrast * kMinContrast;
    const int br = int((background >> 16) & 0xFF), bg = int((background >> 8) & 0xFF), bb = int(background & 0xFF);
    auto stands = [&](uint32_t c) {
        const int dr = int((c >> 16) & 0xFF) - br, dg = int((c >> 8) & 0xFF) - bg, db = int(c & 0xFF) - bb;
        return float(dr * dr + dg * dg + db * db) >= contrast2;
    };
    std::vector<Run> rows, columns;
    std::vector<Runner> down(static_cast<size_t>(w));
    Run run;
    for (int y = 0; y < h; ++y) {
        if (y % kPollRows == 0 && hooks.stopRequested()) {
            cancelled = true;
            return;
        }
        const uint32_t* row = picture.row(y);
        Runner across;
        for (int x = 0; x < w; ++x) {
            if (!stands(row[x])) continue;
            if (across.closeBefore(x, y, minRow, run)) rows.push_back(run);
            across.add(x, row[x]);
            if (down[size_t(x)].closeBefore(y, x, minColumn, run)) columns.push_back(run);
            down[size_t(x)].add(y, row[x]);
        }
        if (across.closeBefore(w + kMaxGap + 2, y, minRow, run)) rows.push_back(run);
    }
    for (int x = 0; x < w; ++x)
        if (down[size_t(x)].closeBefore(h + kMaxGap + 2, x, minColumn, run)) columns.push_back(run);
    lines_ = joined(std::move(rows), true, background);
    for (StraightLine& l : joined(std::move(columns), false, background)) lines_.push_back(l);
}

const StraightLine* StraightLines::at(RealPoint p, double reach) const {
    for (const StraightLine& l : lines_)
        if (l.near(p, reach)) return &l;
    return nullptr;
}

PlotArea plotAreaAround(const StraightLines& lines, RealPoint p, int width, int height) {
    PlotArea area{0, 0, double(width), double(height)};
    const double x = double(p.x), y = double(p.y);
    double longest[2] = {0, 0};
    for (const StraightLine& l : lines.lines())
        if (l.strong) longest[l.horizontal] = std::max(longest[l.horizontal], l.length());
    for (const StraightLine& l : lines.lines()) {
        if (!l.strong || l.length() < kFrameShare * longest[l.horizontal]) continue;
        if (l.horizontal && x >= l.from && x <= l.to + 1) {
            if (l.across1 + 1 <= y) area.y0 = std::max(area.y0, double(l.across1 + 1));
            else if (l.across0 >= y) area.y1 = std::min(area.y1, double(l.across0));
        } else if (!l.horizontal && y >= l.from && y <= l.to + 1) {
            if (l.across1 + 1 <= x) area.x0 = std::max(area.x0, double(l.across1 + 1));
            else if (l.across0 >= x) area.x1 = std::min(area.x1, double(l.across0));
        }
    }
    return area;
}

}  // namespace trace
