#include "trace/StraightLines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
        l.strong = StraightLines::strongLine(l.colour, contrast[i], density);
    }
    return lines;
}

}  // namespace

int StraightLines::minLength(int extent) { return std::max(32, extent / 6); }

bool StraightLines::strongLine(uint32_t colour, float contrast, double density) {
    const int r = int(colour >> 16) & 0xFF, g = int(colour >> 8) & 0xFF, b = int(colour & 0xFF);
    const int saturation = std::max({r, g, b}) - std::min({r, g, b});
    return contrast >= kStrongContrast && saturation <= kMaxFrameSaturation && density >= kFrameDensity;
}

StraightLines::StraightLines(const platform::Bitmap& picture, uint32_t background, const WorkHooks& hooks,
                             bool& cancelled, int shortest) {
    const int w = picture.width(), h = picture.height();
    const int minRow = shortest > 0 ? shortest : minLength(w), minColumn = shortest > 0 ? shortest : minLength(h);
    const int contrast2 = int(kMinContrast * kMinContrast);
    const int br = int((background >> 16) & 0xFF), bg = int((background >> 8) & 0xFF), bb = int(background & 0xFF);
    std::vector<Run> rows, columns;
    std::vector<Runner> down(static_cast<size_t>(w));
    std::vector<uint8_t> standing(static_cast<size_t>(w));
    Run run;
    for (int y = 0; y < h; ++y) {
        if (y % kPollRows == 0 && hooks.stopRequested()) {
            cancelled = true;
            return;
        }
        const uint32_t* row = picture.row(y);
        // First which pixels stand out (a tight loop), then the runs
        // through the few that do.
        for (int x = 0; x < w; ++x) {
            const uint32_t c = row[x];
            const int dr = int((c >> 16) & 0xFF) - br, dg = int((c >> 8) & 0xFF) - bg, db = int(c & 0xFF) - bb;
            standing[size_t(x)] = uint8_t(dr * dr + dg * dg + db * db >= contrast2);
        }
        Runner across;
        const uint8_t* begin = standing.data();
        for (const uint8_t* at = begin; (at = static_cast<const uint8_t*>(std::memchr(at, 1, size_t(begin + w - at)))); ++at) {
            const int x = int(at - begin);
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

namespace trace {

bool LinesNear::stands(uint32_t c) const {
    return colourDistance(c, background_) >= StraightLines::kMinContrast;
}

std::optional<StraightLine> LinesNear::through(int x, int y, bool horizontal) const {
    double density;
    return through(x, y, horizontal, density);
}

std::optional<StraightLine> LinesNear::through(int x, int y, bool horizontal, double& density) const {
    const int extent = horizontal ? picture_.width() : picture_.height();
    auto at = [&](int i) { return horizontal ? picture_.at(i, y) : picture_.at(x, i); };
    const int from0 = horizontal ? x : y;
    if (from0 < 0 || from0 >= extent || (horizontal ? y < 0 || y >= picture_.height() : x < 0 || x >= picture_.width()) ||
        !stands(at(from0)))
        return std::nullopt;
    long r = 0, g = 0, b = 0, n = 0;
    auto take = [&](uint32_t c) { r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF, ++n; };
    int from = from0, to = from0;
    take(at(from0));
    for (int i = from0 - 1, gap = 0; i >= 0 && gap <= StraightLines::kMaxGap; --i) {
        if (stands(at(i))) take(at(i)), from = i, gap = 0;
        else ++gap;
    }
    for (int i = from0 + 1, gap = 0; i < extent && gap <= StraightLines::kMaxGap; ++i) {
        if (stands(at(i))) take(at(i)), to = i, gap = 0;
        else ++gap;
    }
    if (to - from + 1 < StraightLines::minLength(extent)) return std::nullopt;
    StraightLine line{horizontal, from, to, horizontal ? y : x, horizontal ? y : x, 0, false};
    line.colour = platform::rgb(uint8_t(r / n), uint8_t(g / n), uint8_t(b / n));
    density = double(n) / line.length();
    line.strong = StraightLines::strongLine(line.colour, colourDistance(line.colour, background_), density);
    return line;
}

std::optional<StraightLine> LinesNear::through(int x, int y) const {
    if (auto line = through(x, y, true)) return line;
    return through(x, y, false);
}

PlotArea LinesNear::plotAreaAround(RealPoint p) const {
    const int px = int(std::floor(double(p.x))), py = int(std::floor(double(p.y)));
    std::vector<StraightLine> crossing;
    // A blurred line is strongest in its core: of the runs across each
    // line's pixels along the row (column), the strongest one counts. A
    // thin line resampled spreads its ink over two rows, each paler than
    // the line: their contrasts add up, at a share that leaves a light
    // grid line two pixels wide a grid line.
    auto collect = [&](bool horizontal) {
        const int extent = horizontal ? picture_.height() : picture_.width();
        float contrastAcross = 0;
        double leastDensity = 1;
        for (int i = 0; i < extent; ++i) {
            const int x = horizontal ? px : i, y = horizontal ? i : py;
            if (!stands(picture_.at(x, y))) continue;
            double density;
            if (auto line = through(x, y, horizontal, density)) {
                const float contrast = colourDistance(line->colour, background_);
                if (!crossing.empty() && crossing.back().horizontal == horizontal &&
                    crossing.back().across1 + 1 >= i) {
                    StraightLine& last = crossing.back();
                    last.across1 = i;
                    contrastAcross += contrast;
                    leastDensity = std::min(leastDensity, density);
                    if (line->strong && !last.strong) last.strong = true, last.from = line->from, last.to = line->to;
                    if (!last.strong && last.across1 - last.across0 < kMaxBlurredWidth &&
                        StraightLines::strongLine(line->colour, kBlurredShare * contrastAcross, leastDensity)) {
                        last.strong = true;
                        last.from = std::max(last.from, line->from), last.to = std::min(last.to, line->to);
                    }
                    continue;
                }
                crossing.push_back(*line);
                contrastAcross = contrast;
                leastDensity = density;
            }
        }
    };
    if (px >= 0 && py >= 0 && px < picture_.width() && py < picture_.height()) {
        collect(true);
        collect(false);
    }
    return trace::plotAreaAround(StraightLines::from(std::move(crossing)), p, picture_.width(), picture_.height());
}

}  // namespace trace
