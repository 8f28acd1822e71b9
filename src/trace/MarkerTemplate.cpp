#include "trace/MarkerTemplate.h"

#include <algorithm>
#include <cmath>

namespace trace {
namespace {

constexpr double kFits = 0.9;            // share of the template's ink a place must hold to be a marker's
constexpr double kMinSeparation = 0.95;  // between two copies, in template radii: overlaps up to half the size
// Closer copies (two large squares a third of their side apart along the
// diagonal) only where no pixel is off by more than an edge pixel's
// rounding, also on a JPEG copy: copies of a disc that close also tile a
// larger disc, but leave its outline off by whole pixels (3.5 % of its ink).
constexpr double kMinCloseSeparation = 0.8;
constexpr double kCloseBeyondEdges = 0.01;
constexpr double kMinGain = 0.15;        // of the template's area a further copy must newly explain
// Gains this close (of the template's area) are a tie: a flat-sided marker
// slides along the ink it overlaps. The copy farthest out is taken, where
// the cluster's outline pins it.
constexpr double kTie = 0.02;
// How far the copies may be off the region's ink, as shares of it: in all,
// and by more than a quarter of a pixel's coverage. Copies of the true
// markers are off only by the rounding of edge pixels, and on a JPEG copy
// by its ringing, which the clicked marker's own template carries too (up
// to a fifth of the ink, and some 4 % beyond the edges, on quality 60); a
// larger blob tiled with copies keeps whole pixels unexplained in the
// notches between them.
constexpr double kMisfit = 0.25;
constexpr double kMisfitBeyondEdges = 0.045;
constexpr double kEdgeError = 0.25;
// Of the template's area, the ink each copy must show where no other one
// lies: a copy hidden under others is not seen, only guessed.
constexpr double kMinOwnInk = 0.15;
constexpr double kFaint = 0.5;  // coverage below which a pixel is edge or background, not a blob's
constexpr int kMaxCopies = 32;
constexpr int kMaxFitSteps = 30;
constexpr double kMaxFitMove = 1.0;  // per step of the fit, in pixels

// Solves a x = b in place (Gaussian elimination with partial pivoting);
// false when a is singular.
bool solve(std::vector<double>& a, std::vector<double>& b) {
    const size_t n = b.size();
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        for (size_t r = col + 1; r < n; ++r)
            if (std::fabs(a[r * n + col]) > std::fabs(a[pivot * n + col])) pivot = r;
        if (std::fabs(a[pivot * n + col]) < 1e-12) return false;
        if (pivot != col) {
            for (size_t k = 0; k < n; ++k) std::swap(a[col * n + k], a[pivot * n + k]);
            std::swap(b[col], b[pivot]);
        }
        for (size_t r = col + 1; r < n; ++r) {
            const double f = a[r * n + col] / a[col * n + col];
            for (size_t k = col; k < n; ++k) a[r * n + k] -= f * a[col * n + k];
            b[r] -= f * b[col];
        }
    }
    for (size_t r = n; r-- > 0;) {
        for (size_t k = r + 1; k < n; ++k) b[r] -= a[r * n + k] * b[k];
        b[r] /= a[r * n + r];
    }
    return true;
}

}  // namespace

// The pixels a split looks at: the region's box grown by the template's
// size. Ink of the colour that is not the region's (the rest of a line the
// region was opened from, a neighbouring blob) is left out: the copies
// neither explain it nor are pulled by it.
struct MarkerTemplate::Window {
    int x0, y0, width, height;
    std::vector<uint8_t> usable;  // 0: left out, 1: fitted, 2: fitted, and the region's own

    bool inside(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + width && y < y0 + height; }
    uint8_t& cell(int x, int y) { return usable[size_t(y - y0) * width + (x - x0)]; }
    uint8_t cell(int x, int y) const { return usable[size_t(y - y0) * width + (x - x0)]; }
    bool usableAt(int x, int y) const { return inside(x, y) && cell(x, y); }
};

MarkerTemplate::MarkerTemplate(const InkView& ink, const std::vector<int>& pixels) {
    if (pixels.empty()) return;
    int x1 = 0, y1 = 0;
    x0_ = y0_ = 1 << 30;
    for (int i : pixels) {
        const int x = i % ink.width, y = i / ink.width;
        x0_ = std::min(x0_, x), y0_ = std::min(y0_, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    width_ = x1 - x0_ + 1, height_ = y1 - y0_ + 1;
    weights_.assign(size_t(width_) * height_, 0.f);
    double sx = 0, sy = 0;
    for (int i : pixels) {
        const int x = i % ink.width, y = i / ink.width;
        const double w = ink.at(x, y);
        weights_[size_t(y - y0_) * width_ + (x - x0_)] = float(w);
        area_ += w, sx += w * (x + 0.5), sy += w * (y + 0.5);
    }
    if (area_ <= 0) return;
    cx_ = sx / area_, cy_ = sy / area_;
    radius_ = std::sqrt(area_ / 3.14159265358979);
}

double MarkerTemplate::weight(int i, int j) const {
    return i < 0 || j < 0 || i >= width_ || j >= height_ ? 0.0 : double(weights_[size_t(j) * width_ + i]);
}

// Catmull-Rom cubic between the template's pixel middles, with its slope:
// the template's coverage of picture pixel (x, y) with its centroid at
// `centre`. A linear blend would blur the edges by up to a pixel and pull
// the fit of a marker held by one free edge off its centre; the cubic keeps
// the edges' shape and has a continuous slope for the fit to follow.
MarkerTemplate::Sample MarkerTemplate::sampleAt(int x, int y, RealPoint centre) const {
    const double u = x - double(centre.x) + cx_ - x0_, v = y - double(centre.y) + cy_ - y0_;
    Sample s{0, 0, 0};
    if (u <= -2 || v <= -2 || u >= width_ + 1 || v >= height_ + 1) return s;
    const int i = int(std::floor(u)), j = int(std::floor(v));
    auto kernel = [](double t, double w[4], double dw[4]) {
        const double t2 = t * t, t3 = t2 * t;
        w[0] = 0.5 * (-t3 + 2 * t2 - t), w[1] = 0.5 * (3 * t3 - 5 * t2 + 2);
        w[2] = 0.5 * (-3 * t3 + 4 * t2 + t), w[3] = 0.5 * (t3 - t2);
        dw[0] = 0.5 * (-3 * t2 + 4 * t - 1), dw[1] = 0.5 * (9 * t2 - 10 * t);
        dw[2] = 0.5 * (-9 * t2 + 8 * t + 1), dw[3] = 0.5 * (3 * t2 - 2 * t);
    };
    double wu[4], dwu[4], wv[4], dwv[4];
    kernel(u - i, wu, dwu);
    kernel(v - j, wv, dwv);
    double value = 0, du = 0, dv = 0;
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a) {
            const double w = weight(i - 1 + a, j - 1 + b);
            if (w == 0) continue;
            value += wu[a] * wv[b] * w, du += dwu[a] * wv[b] * w, dv += wu[a] * dwv[b] * w;
        }
    // The cubic overshoots a little next to hard edges; coverage stays 0..1.
    if (value <= 0) return s;
    if (value >= 1) return {1, 0, 0};
    // Moving the centre by +1 moves (u, v) by -1.
    return {value, -du, -dv};
}

// The share of the template's ink that the picture holds with the template
// moved by whole pixels (dx, dy).
double MarkerTemplate::fitAt(const InkView& ink, int dx, int dy) const {
    double held = 0;
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i)
            if (const double t = weight(i, j); t > 0) held += std::min(t, ink.at(x0_ + dx + i, y0_ + dy + j));
    return held / area_;
}

// Copies by whole pixels, one by one, each where it fits and newly explains
// the most ink; explained ink is where the copies so far cover it.
std::vector<RealPoint> MarkerTemplate::seeds(const InkView& ink, const std::vector<int>& region,
                                             const Window& window) const {
    struct Place {
        int dx, dy;
    };
    std::vector<Place> places;
    const int ox = int(std::floor(cx_)), oy = int(std::floor(cy_));
    for (int i : region) {
        const Place p{i % ink.width - ox, i / ink.width - oy};
        if (fitAt(ink, p.dx, p.dy) >= kFits) places.push_back(p);
    }

    std::vector<double> explained(window.usable.size(), 0.0);
    auto explainedAt = [&](int x, int y) -> double& {
        return explained[size_t(y - window.y0) * window.width + (x - window.x0)];
    };
    std::vector<RealPoint> found;
    const double separation2 = kMinCloseSeparation * radius_ * kMinCloseSeparation * radius_;
    double sw = 0, sx = 0, sy = 0;
    for (int i : region) {
        const double w = ink.cover[size_t(i)];
        sw += w, sx += w * (i % ink.width + 0.5), sy += w * (i / ink.width + 0.5);
    }
    const double mx = sx / sw, my = sy / sw;
    std::vector<double> gains(places.size());
    while (int(found.size()) < kMaxCopies) {
        double bestGain = 0;
        for (size_t k = 0; k < places.size(); ++k) {
            const Place& p = places[k];
            gains[k] = 0;
            if (!apart(found, {cx_ + p.dx, cy_ + p.dy}, separation2)) continue;
            for (int j = 0; j < height_; ++j)
                for (int i = 0; i < width_; ++i) {
                    const double t = weight(i, j);
                    const int x = x0_ + p.dx + i, y = y0_ + p.dy + j;
                    if (t > 0) gains[k] += std::max(0.0, std::min(t, ink.at(x, y)) - explainedAt(x, y));
                }
            bestGain = std::max(bestGain, gains[k]);
        }
        if (bestGain < kMinGain * area_) break;
        const Place* best = nullptr;
        double farthest = -1;
        for (size_t k = 0; k < places.size(); ++k) {
            if (gains[k] < bestGain - kTie * area_) continue;
            const double ex = cx_ + places[k].dx - mx, ey = cy_ + places[k].dy - my;
            if (ex * ex + ey * ey > farthest) farthest = ex * ex + ey * ey, best = &places[k];
        }
        if (!best) break;
        for (int j = 0; j < height_; ++j)
            for (int i = 0; i < width_; ++i) {
                double& e = explainedAt(x0_ + best->dx + i, y0_ + best->dy + j);
                e = 1 - (1 - e) * (1 - weight(i, j));
            }
        found.push_back({cx_ + best->dx, cy_ + best->dy});
    }
    return found;
}

bool MarkerTemplate::apart(const std::vector<RealPoint>& centres, RealPoint p, double distance2) {
    for (const RealPoint& c : centres) {
        const double ex = double(p.x - c.x), ey = double(p.y - c.y);
        if (ex * ex + ey * ey < distance2) return false;
    }
    return true;
}

// Where the copies overlap, ink is laid over ink of the same colour, so a
// pixel shows 1 - prod(1 - t) of the coverages t the copies give it. All
// centres are fitted together to the usable pixels by least squares
// (Gauss-Newton): each copy is held by its own free edges, which the
// shared, saturated pixels do not disturb.
MarkerTemplate::FitQuality MarkerTemplate::fit(const InkView& ink, const Window& window,
                                               std::vector<RealPoint>& centres) const {
    const size_t n = 2 * centres.size();
    std::vector<double> h(n * n), g(n), grad(n);
    std::vector<double> values(centres.size()), own(centres.size());
    FitQuality quality;
    for (int step = 0; step <= kMaxFitSteps; ++step) {
        std::fill(h.begin(), h.end(), 0.0);
        std::fill(g.begin(), g.end(), 0.0);
        std::fill(own.begin(), own.end(), 0.0);
        quality = {};
        for (int y = window.y0; y < window.y0 + window.height; ++y)
            for (int x = window.x0; x < window.x0 + window.width; ++x) {
                if (!window.usableAt(x, y)) continue;
                double free = 1;
                std::fill(grad.begin(), grad.end(), 0.0);
                bool touched = false;
                for (size_t k = 0; k < centres.size(); ++k) {
                    const Sample s = sampleAt(x, y, centres[k]);
                    values[k] = s.value;
                    free *= 1 - s.value;
                    grad[2 * k] = s.dx, grad[2 * k + 1] = s.dy;
                    touched = touched || s.value > 0 || s.dx != 0 || s.dy != 0;
                }
                const double residual = ink.at(x, y) - (1 - free);
                quality.misfit += std::fabs(residual);
                quality.beyondEdges += std::max(0.0, std::fabs(residual) - kEdgeError);
                if (!touched) continue;
                // d(1 - prod(1 - t)) / dt_k = prod over the others of (1 - t).
                for (size_t k = 0; k < centres.size(); ++k) {
                    double others = 1;
                    for (size_t m = 0; m < centres.size(); ++m)
                        if (m != k) others *= 1 - values[m];
                    grad[2 * k] *= others, grad[2 * k + 1] *= others;
                    own[k] += values[k] * others;
                }
                for (size_t a = 0; a < n; ++a) {
                    if (grad[a] == 0) continue;
                    g[a] += grad[a] * residual;
                    for (size_t b = 0; b < n; ++b) h[a * n + b] += grad[a] * grad[b];
                }
            }
        if (step == kMaxFitSteps || !solve(h, g)) break;
        double largest = 0;
        for (double d : g) largest = std::max(largest, std::fabs(d));
        const double scale = largest > kMaxFitMove ? kMaxFitMove / largest : 1.0;
        for (size_t k = 0; k < centres.size(); ++k)
            centres[k] = {double(centres[k].x) + scale * g[2 * k], double(centres[k].y) + scale * g[2 * k + 1]};
        if (largest < 1e-4) break;
    }
    quality.leastOwnInk = *std::min_element(own.begin(), own.end());
    return quality;
}

std::vector<RealPoint> MarkerTemplate::split(const InkView& ink, const std::vector<int>& region) const {
    if (area_ <= 0 || region.empty()) return {};

    int rx0 = 1 << 30, ry0 = 1 << 30, rx1 = -1, ry1 = -1;
    for (int i : region) {
        const int x = i % ink.width, y = i / ink.width;
        rx0 = std::min(rx0, x), ry0 = std::min(ry0, y), rx1 = std::max(rx1, x), ry1 = std::max(ry1, y);
    }
    Window window{rx0 - width_ - 2, ry0 - height_ - 2, rx1 - rx0 + 2 * width_ + 5, ry1 - ry0 + 2 * height_ + 5, {}};
    window.usable.assign(size_t(window.width) * window.height, 0);
    for (int i : region) window.cell(i % ink.width, i / ink.width) = 2;
    auto strongElsewhere = [&](int x, int y) {
        return ink.at(x, y) >= kFaint && !(window.inside(x, y) && window.cell(x, y) == 2);
    };
    for (int y = window.y0; y < window.y0 + window.height; ++y)
        for (int x = window.x0; x < window.x0 + window.width; ++x) {
            uint8_t& u = window.cell(x, y);
            if (u == 2) continue;
            const double c = ink.at(x, y);
            // A faint pixel next to other ink is that ink's edge.
            bool edgeOfOther = false;
            for (int dy = -1; dy <= 1 && c > 0 && !edgeOfOther; ++dy)
                for (int dx = -1; dx <= 1; ++dx) edgeOfOther = edgeOfOther || strongElsewhere(x + dx, y + dy);
            u = c == 0 || (c < kFaint && !edgeOfOther);
        }
    std::vector<RealPoint> centres = seeds(ink, region, window);
    if (centres.size() < 2) return {};
    // A larger marker or a blob of another shape keeps some of its ink
    // outside every copy; two copies that settle onto one another mean
    // there were fewer markers.
    double held = 0;
    for (int i : region) held += ink.cover[size_t(i)] / 255.0;
    const FitQuality quality = fit(ink, window, centres);
    if (quality.misfit > kMisfit * held || quality.beyondEdges > kMisfitBeyondEdges * held ||
        quality.leastOwnInk < kMinOwnInk * area_)
        return {};
    const double separation = quality.beyondEdges <= kCloseBeyondEdges * held ? kMinCloseSeparation : kMinSeparation;
    for (size_t k = 1; k < centres.size(); ++k)
        if (!apart({centres.begin(), centres.begin() + ptrdiff_t(k)}, centres[k], separation * radius_ * separation * radius_))
            return {};
    return centres;
}

}  // namespace trace
