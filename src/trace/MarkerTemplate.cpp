#include "trace/MarkerTemplate.h"

#include <algorithm>
#include <cmath>

namespace trace {

namespace {

constexpr double kFits = 0.9;           // share of the template's ink a place must hold to be a marker's
constexpr double kMinSeparation = 0.7;  // between two copies, in template radii: overlaps up to 65 % of the size
constexpr double kMinGain = 0.15;       // of the template's area a further copy must newly explain
constexpr double kMisfit = 0.1;         // share of the region's ink by which the copies may be off it
constexpr double kFaint = 0.5;          // coverage below which a pixel is edge or background, not a blob's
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
    std::vector<uint8_t> usable;

    bool inside(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + width && y < y0 + height; }
    bool usableAt(int x, int y) const { return inside(x, y) && usable[size_t(y - y0) * width + (x - x0)]; }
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

// Bilinear between the template's pixel middles, with its slope: the
// template's coverage of picture pixel (x, y) with its centroid at `centre`.
MarkerTemplate::Sample MarkerTemplate::sampleAt(int x, int y, RealPoint centre) const {
    const double u = x - double(centre.x) + cx_ - x0_, v = y - double(centre.y) + cy_ - y0_;
    const int i = int(std::floor(u)), j = int(std::floor(v));
    const double fu = u - i, fv = v - j;
    const double a = weight(i, j), b = weight(i + 1, j), c = weight(i, j + 1), d = weight(i + 1, j + 1);
    Sample s;
    s.value = (1 - fv) * ((1 - fu) * a + fu * b) + fv * ((1 - fu) * c + fu * d);
    // Moving the centre by +1 moves (u, v) by -1.
    s.dx = -((1 - fv) * (b - a) + fv * (d - c));
    s.dy = -((1 - fu) * (c - a) + fu * (d - b));
    return s;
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
    const double separation2 = kMinSeparation * radius_ * kMinSeparation * radius_;
    while (int(found.size()) < kMaxCopies) {
        double bestGain = kMinGain * area_;
        const Place* best = nullptr;
        for (const Place& p : places) {
            if (!apart(found, {cx_ + p.dx, cy_ + p.dy}, separation2)) continue;
            double gain = 0;
            for (int j = 0; j < height_; ++j)
                for (int i = 0; i < width_; ++i) {
                    const double t = weight(i, j);
                    const int x = x0_ + p.dx + i, y = y0_ + p.dy + j;
                    if (t > 0) gain += std::max(0.0, std::min(t, ink.at(x, y)) - explainedAt(x, y));
                }
            if (gain > bestGain) bestGain = gain, best = &p;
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
// shared, saturated pixels do not disturb. Returns the summed absolute
// misfit at the end.
double MarkerTemplate::fit(const InkView& ink, const Window& window, std::vector<RealPoint>& centres) const {
    const size_t n = 2 * centres.size();
    std::vector<double> h(n * n), g(n), grad(n);
    std::vector<double> values(centres.size());
    double misfit = 0;
    for (int step = 0; step <= kMaxFitSteps; ++step) {
        std::fill(h.begin(), h.end(), 0.0);
        std::fill(g.begin(), g.end(), 0.0);
        misfit = 0;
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
                misfit += std::fabs(residual);
                if (!touched) continue;
                // d(1 - prod(1 - t)) / dt_k = prod over the others of (1 - t).
                for (size_t k = 0; k < centres.size(); ++k) {
                    double others = 1;
                    for (size_t m = 0; m < centres.size(); ++m)
                        if (m != k) others *= 1 - values[m];
                    grad[2 * k] *= others, grad[2 * k + 1] *= others;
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
    return misfit;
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
    for (int y = window.y0; y < window.y0 + window.height; ++y)
        for (int x = window.x0; x < window.x0 + window.width; ++x)
            window.usable[size_t(y - window.y0) * window.width + (x - window.x0)] = ink.at(x, y) < kFaint;
    for (int i : region)
        window.usable[size_t(i / ink.width - window.y0) * window.width + (i % ink.width - window.x0)] = 1;

    std::vector<RealPoint> centres = seeds(ink, region, window);
    if (centres.size() < 2) return {};
    // A larger marker or a blob of another shape keeps a good share of its
    // ink outside every copy; two copies that settle onto one another mean
    // there were fewer markers.
    double held = 0;
    for (int i : region) held += ink.cover[size_t(i)] / 255.0;
    if (fit(ink, window, centres) > kMisfit * held) return {};
    const double separation2 = kMinSeparation * radius_ * kMinSeparation * radius_;
    for (size_t k = 1; k < centres.size(); ++k)
        if (!apart({centres.begin(), centres.begin() + ptrdiff_t(k)}, centres[k], separation2)) return {};
    return centres;
}

}  // namespace trace
