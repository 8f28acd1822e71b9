/*
 * Turns a bitmap into a map of ink darkness, measures the small angle its long lines are off by,
 * and resamples the map so that those lines run along rows and columns. InkMap::of starts the
 * chain with an unturned map; estimateSkew reads a map and returns degrees, which straightened
 * takes with the same sign. The turned map remembers its angle, so toPicture can rotate a point
 * found in it back about the same middle.
 */
#include "axes/InkMap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace axes {

namespace {

constexpr double kPi = 3.14159265358979323846;

int luminance(uint32_t p) {
    // The weights add up to 256, so white comes out as 255 after the shift and the result fits the
    // 256-entry tables it indexes.
    return (int((p >> 16) & 0xFF) * 77 + int((p >> 8) & 0xFF) * 150 + int(p & 0xFF) * 29) >> 8;
}

}  // namespace

InkMap InkMap::of(const platform::Bitmap& picture) {
    InkMap map(picture.width(), picture.height());
    std::array<int, 256> histogram{};
    // A quarter of the pixels is sampled. On a tie max_element takes the first maximum, which is
    // the darker grey.
    for (int y = 0; y < picture.height(); y += 2) {
        const uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); x += 2) ++histogram[size_t(luminance(row[x]))];
    }
    const int paper = int(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    // Ink is what is darker than the paper, stretched so that black on the paper gives 255.
    std::array<uint8_t, 256> darkness{};
    // With the paper at 200, grey 100 becomes 100 * 255 / 200 = 127 and black 255; the paper and
    // anything lighter become 0.
    for (int l = 0; l < 256; ++l) darkness[size_t(l)] = uint8_t(l >= paper ? 0 : std::min(255, (paper - l) * 255 / std::max(paper, 1)));
    for (int y = 0; y < picture.height(); ++y) {
        const uint32_t* in = picture.row(y);
        uint8_t* out = map.row(y);
        for (int x = 0; x < picture.width(); ++x) out[x] = darkness[size_t(luminance(in[x]))];
    }
    return map;
}

InkMap InkMap::straightened(double degrees) const {
    InkMap out(width_, height_);
    out.angle_ = angle_ + degrees;
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    const double cx = width_ / 2.0, cy = height_ / 2.0;
    for (int v = 0; v < height_; ++v) {
        uint8_t* row = out.row(v);
        const double dv = v + 0.5 - cy;
        for (int u = 0; u < width_; ++u) {
            // The straight map's pixel middle, turned back by +degrees into this map.
            const double du = u + 0.5 - cx;
            // Taking off 0.5 turns a pixel's middle back into an index: at 0 degrees x equals u
            // and both blend weights are 0.
            const double x = cx + du * c - dv * s - 0.5, y = cy + du * s + dv * c - 0.5;
            const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
            const double fx = x - x0, fy = y - y0;
            const double top = atClipped(x0, y0) * (1 - fx) + atClipped(x0 + 1, y0) * fx;
            const double bottom = atClipped(x0, y0 + 1) * (1 - fx) + atClipped(x0 + 1, y0 + 1) * fx;
            row[u] = uint8_t(std::lround(top * (1 - fy) + bottom * fy));
        }
    }
    return out;
}

InkMap InkMap::turnedClockwise() const {
    InkMap out = transposed();
    // Transposing puts pixel (x, y) at (y, x); reversing the rows then moves it to (height - 1 -
    // y, x).
    for (int y = 0; y < out.height_; ++y) std::reverse(out.row(y), out.row(y) + out.width_);
    return out;
}

InkMap InkMap::transposed() const {
    InkMap out(height_, width_);
    out.angle_ = angle_;
    // Small blocks keep the rows read and the rows written in cache together; plain row order
    // would jump a whole output row at each write.
    constexpr int kBlock = 32;
    for (int y0 = 0; y0 < height_; y0 += kBlock)
        for (int x0 = 0; x0 < width_; x0 += kBlock)
            for (int y = y0; y < std::min(height_, y0 + kBlock); ++y)
                for (int x = x0; x < std::min(width_, x0 + kBlock); ++x) out.ink_[size_t(x) * height_ + y] = at(x, y);
    return out;
}

RealPoint InkMap::toPicture(RealPoint p) const {
    if (angle_ == 0) return p;
    const long double a = angle_ * kPi / 180, c = std::cos(a), s = std::sin(a);
    const long double cx = width_ / 2.0L, cy = height_ / 2.0L;
    // Points are continuous, with a pixel's middle at +0.5, so no half pixel is taken off as in
    // straightened.
    const long double du = p.x - cx, dv = p.y - cy;
    return {cx + du * c - dv * s, cy + du * s + dv * c};
}

double estimateSkew(const InkMap& ink, double maxDegrees) {
    // Dark pixels, a sample of at most ~60000, vote for the line through
    // them at each angle; a long axis gives one tall bin.
    std::vector<std::pair<float, float>> points;
    int step = 1;
    for (;;) {
        points.clear();
        for (int y = 0; y < ink.height(); y += step)
            for (int x = 0; x < ink.width(); x += step)
                if (ink.at(x, y) >= 128) points.push_back({x + 0.5f, y + 0.5f});
        if (points.size() <= 60000 || step >= 4) break;
        ++step;
    }
    // Neither projection in score can exceed width + height in size, so adding span keeps the
    // index within 0 to 2 * span: a 100 x 50 map has 302 bins and uses at most 0 to 300.
    const int span = ink.width() + ink.height();
    std::vector<int> rows(size_t(2 * span + 2)), columns(size_t(2 * span + 2));
    auto score = [&](double degrees) {
        const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
        std::fill(rows.begin(), rows.end(), 0);
        std::fill(columns.begin(), columns.end(), 0);
        for (const auto& [x, y] : points) {
            // y * c - x * s is constant along a line running at the tested angle, so such a line
            // piles up in one bin; the next line does the same for lines at right angles to it.
            ++rows[size_t(std::lround(y * c - x * s) + span)];
            ++columns[size_t(std::lround(x * c + y * s) + span)];
        }
        return *std::max_element(rows.begin(), rows.end()) + *std::max_element(columns.begin(), columns.end());
    };
    double best = 0;
    int bestScore = score(0);
    for (double d = -maxDegrees; d <= maxDegrees + 1e-9; d += 0.5) {
        const int s = score(d);
        // Only a strictly higher score replaces 0 degrees, so a blank map, where each score is 0,
        // stays unturned.
        if (s > bestScore) bestScore = s, best = d;
    }
    const double coarse = best;
    // The second pass searches the gaps on either side of the best half-degree step, in steps of
    // 0.05.
    for (double d = coarse - 0.45; d <= coarse + 0.45 + 1e-9; d += 0.05) {
        const int s = score(d);
        if (s > bestScore) bestScore = s, best = d;
    }
    return std::fabs(best) < 0.05 ? 0 : best;
}

}  // namespace axes
