#include "trace/CurveTracer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "trace/StrokeCentre.h"
#include "trace/StrokeInk.h"

namespace trace {

namespace {

struct Vec {
    double x, y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
Vec toVec(RealPoint p) { return {double(p.x), double(p.y)}; }
Vec toVec(Direction d) { return {d.x, d.y}; }

// A centre point counts only where the ink around it is balanced along the
// stroke; past an end or in a gap the window sees ink on one side only.
constexpr double kMaxImbalance = 0.75;
// A stroke keeps its weight along its length; a much fainter run of the
// same hue (a light grey grid line beside a black curve) is something else.
constexpr double kMinShareOfStartInk = 0.4;
constexpr double kMaxDriftPerStep = 1.5;  // across the stroke, from where the step predicted
constexpr double kMaxDriftAfterGap = 2.5;
// How much the tangent's turning per pixel follows its latest value; it
// bends the path predicted across a gap.
constexpr double kCurvatureSmoothing = 0.5;
constexpr double kWindowHalfLength = 4.0;  // of the centre estimator's window
// The ink across the stroke is summed this far either side of the line
// from the last centre before a gap to the first after it, every
// kGapSampling pixels along it; the gap is where it holds less than half of
// what the stroke holds at those centres.
constexpr double kGapHalfWidth = 3.0;
constexpr double kGapSampling = 0.25;
constexpr int kPollEvery = 32;
constexpr int kRecent = 8;  // points just before this one, which are near it by nature

// The points found so far, in cells of the grid, to notice the path coming
// back onto itself.
class VisitedPoints {
public:
    explicit VisitedPoints(double cell) : cell_(cell) {}

    void add(int id, Vec p, Vec tangent) {
        points_.push_back({p, tangent, id});
        cells_[key(cellOf(p.x), cellOf(p.y))].push_back(points_.size() - 1);
    }

    // The id of a point near p that is not among the `recent` latest, whose
    // direction is close to tangent's either way round: the path running
    // along a part it already has.
    std::optional<int> metNear(Vec p, Vec tangent, double distance, int currentId, int recent) const {
        const int cx = cellOf(p.x), cy = cellOf(p.y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const auto it = cells_.find(key(cx + dx, cy + dy));
                if (it == cells_.end()) continue;
                for (size_t index : it->second) {
                    const Visited& v = points_[index];
                    if (currentId - v.id <= recent && currentId - v.id >= 0) continue;
                    const Vec d = v.point - p;
                    if (dot(d, d) <= distance * distance && std::fabs(dot(v.tangent, tangent)) > 0.8) return v.id;
                }
            }
        return std::nullopt;
    }

private:
    struct Visited {
        Vec point, tangent;
        int id;
    };
    int cellOf(double v) const { return int(std::floor(v / cell_)); }
    static long long key(int x, int y) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(y); }

    double cell_;
    std::vector<Visited> points_;
    std::unordered_map<long long, std::vector<size_t>> cells_;
};

enum class PassEnd { strokeEnds, metItself, cancelled };

class Follower {
public:
    Follower(const platform::Bitmap& picture, const StrokeInk& ink, const WorkHooks& hooks,
             const TraceSettings& settings)
        : picture_(picture),
          ink_(ink),
          hooks_(hooks),
          settings_(settings),
          visited_(std::max(settings.step, 1.0)),
          lengthScale_(2.0 * (picture.width() + picture.height())),
          maxPoints_(int(8.0 * lengthScale_ / std::max(settings.step, 0.25)) + 16) {}

    void start(Vec centre, Vec tangent, double ink) {
        visited_.add(nextId_++, centre, tangent);
        minInk_ = kMinShareOfStartInk * ink;
    }

    // Follows from `from` in `tangent`'s direction; appends the points found
    // to `out`. metId tells which earlier point the path met, if it did.
    PassEnd follow(Vec from, Vec tangent, std::vector<RealPoint>& out, int& metId) {
        Vec c = from, t = tangent;
        curvature_ = 0;
        for (;;) {
            if ((nextId_ % kPollEvery) == 0) {
                if (hooks_.stopRequested()) return PassEnd::cancelled;
                hooks_.report(std::min(0.99, traced_ / lengthScale_));
            }
            if (nextId_ >= maxPoints_) return PassEnd::strokeEnds;
            const auto next = nextCentre(c, t);
            if (!next) return PassEnd::strokeEnds;
            Vec nt = toVec(next->tangent);
            if (dot(nt, t) < 0) nt = -1.0 * nt;
            const Vec p = toVec(next->point);
            if (const auto met = visited_.metNear(p, nt, 0.75 * settings_.step, nextId_, kRecent)) {
                metId = *met;
                return PassEnd::metItself;
            }
            const double stepLength = std::sqrt(dot(p - c, p - c));
            if (stepLength > 0) {
                const double turn = std::atan2(t.x * nt.y - t.y * nt.x, dot(t, nt)) / stepLength;
                curvature_ += kCurvatureSmoothing * (turn - curvature_);
            }
            traced_ += stepLength;
            visited_.add(nextId_++, p, nt);
            out.push_back(next->point);
            c = p, t = nt;
        }
    }

private:
    bool inside(Vec p) const { return p.x >= 0 && p.y >= 0 && p.x <= picture_.width() && p.y <= picture_.height(); }

    // The centre a step ahead, or past a gap, or nothing at the stroke's end.
    std::optional<StrokeCentre> nextCentre(Vec c, Vec t) {
        if (auto found = centreAt(c, t, settings_.step, kMaxDriftPerStep)) return found;
        // The last centre lies up to a pixel or two before the ink ends, and
        // one after a gap is taken only where the window is filled both ways.
        // The window may see the far side only a few pixels into it, so the
        // search reaches past the longest gap and the gap is then measured.
        const double farthest = settings_.step + settings_.maxGap + 2 * kWindowHalfLength;
        for (double d = std::ceil(settings_.step) + 1; d <= farthest; d += 1)
            if (auto found = centreAt(c, t, d, kMaxDriftAfterGap)) {
                if (inkGap(c, toVec(found->point)) > settings_.maxGap + kGapSampling) return std::nullopt;
                return found;
            }
        return std::nullopt;
    }

    // The stroke's coverage at a point, bilinear between pixel middles.
    double coverageAt(Vec p) const {
        const int i = int(std::floor(p.x - 0.5)), j = int(std::floor(p.y - 0.5));
        const double fx = p.x - 0.5 - i, fy = p.y - 0.5 - j;
        auto at = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height()) return 0.0;
            return double(ink_.coverage(picture_.at(x, y)));
        };
        return (1 - fy) * ((1 - fx) * at(i, j) + fx * at(i + 1, j)) + fy * ((1 - fx) * at(i, j + 1) + fx * at(i + 1, j + 1));
    }

    // Ink across the stroke (along its normal n) per unit of its length, at p.
    double inkAcross(Vec p, Vec n) const {
        double sum = 0;
        for (double b = -kGapHalfWidth; b <= kGapHalfWidth; b += kGapSampling) sum += coverageAt(p + b * n);
        return sum * kGapSampling;
    }

    // The longest run without the stroke between two centre points on it.
    double inkGap(Vec from, Vec to) const {
        const Vec d = to - from;
        const double length = std::sqrt(dot(d, d));
        if (length <= 0) return 0;
        const Vec t = (1 / length) * d, n{-t.y, t.x};
        const double half = 0.5 * std::min(inkAcross(from, n), inkAcross(to, n));
        double longest = 0, run = 0;
        for (double s = 0; s <= length; s += kGapSampling) {
            run = inkAcross(from + s * t, n) < half ? run + kGapSampling : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }

    // Where the stroke is `distance` ahead, on the arc that keeps the
    // present turning.
    std::optional<StrokeCentre> centreAt(Vec c, Vec t, double distance, double maxDrift) {
        const Vec chord = turned(t, 0.5 * curvature_ * distance), ahead = turned(t, curvature_ * distance);
        const Vec predicted = c + distance * chord;
        if (!inside(predicted)) return std::nullopt;
        auto found = findStrokeCentre(picture_, {predicted.x, predicted.y}, ink_, Direction{ahead.x, ahead.y});
        if (!found || std::fabs(found->imbalance) > kMaxImbalance || found->ink < minInk_) return std::nullopt;
        const Vec drift = toVec(found->point) - predicted;
        if (dot(drift, drift) > maxDrift * maxDrift) return std::nullopt;
        return found;
    }

    static Vec turned(Vec v, double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }

    const platform::Bitmap& picture_;
    const StrokeInk& ink_;
    const WorkHooks& hooks_;
    const TraceSettings& settings_;
    VisitedPoints visited_;
    double lengthScale_;
    int maxPoints_;
    int nextId_ = 0;
    double traced_ = 0;
    double minInk_ = 0;
    double curvature_ = 0;  // radians per pixel, positive turning from x towards y
};

}  // namespace

TracedCurve traceCurve(const platform::Bitmap& picture, RealPoint click, const WorkHooks& hooks,
                       const TraceSettings& settings) {
    TracedCurve curve;
    if (picture.empty()) return curve;
    const int px = int(std::floor(double(click.x))), py = int(std::floor(double(click.y)));
    if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) return curve;

    const uint32_t background = localBackground(picture, px, py, 10);
    uint32_t stroke;
    if (!sampleStrokeColour(picture, px, py, background, 3, stroke)) return curve;
    const StrokeInk ink(stroke, background);
    if (!ink.distinct()) return curve;
    curve.colour = stroke;

    const auto first = findStrokeCentre(picture, click, ink);
    if (!first) return curve;
    // A click beside the stroke starts on it; the first centre is refined
    // with its own direction like every later one.
    const auto start = findStrokeCentre(picture, first->point, ink, first->tangent);
    if (!start) return curve;
    const Vec c0 = toVec(start->point), t0 = toVec(start->tangent);

    Follower follower(picture, ink, hooks, settings);
    follower.start(c0, t0, start->ink);
    std::vector<RealPoint> ahead, behind;
    int metId = -1;
    const PassEnd forward = follower.follow(c0, t0, ahead, metId);
    if (forward == PassEnd::cancelled) {
        curve.cancelled = true;
        return curve;
    }
    // Meeting the first few points again means the curve is closed: the
    // other way round would only retrace it.
    curve.closed = forward == PassEnd::metItself && metId <= 2 && ahead.size() > 4;
    if (!curve.closed) {
        if (follower.follow(c0, -1.0 * t0, behind, metId) == PassEnd::cancelled) {
            curve.cancelled = true;
            return curve;
        }
    }
    hooks.report(1.0);

    curve.path.assign(behind.rbegin(), behind.rend());
    curve.path.push_back(start->point);
    curve.path.insert(curve.path.end(), ahead.begin(), ahead.end());
    return curve;
}

std::vector<RealPoint> resampleCurve(const TracedCurve& curve, double step) {
    std::vector<RealPoint> path = curve.path;
    if (curve.closed && !path.empty()) path.push_back(path.front());
    if (path.size() < 2 || !(step > 0)) return path;

    std::vector<RealPoint> samples{path.front()};
    double along = 0, nextAt = step;  // arc length at path[i], and of the next sample
    for (size_t i = 1; i < path.size(); ++i) {
        const Vec a = toVec(path[i - 1]), b = toVec(path[i]);
        const double length = std::sqrt(dot(b - a, b - a));
        while (nextAt <= along + length && length > 0) {
            const Vec p = a + ((nextAt - along) / length) * (b - a);
            samples.push_back({p.x, p.y});
            nextAt += step;
        }
        along += length;
    }
    const Vec last = toVec(samples.back()), end = toVec(path.back());
    if (dot(end - last, end - last) > 1e-12) samples.push_back(path.back());

    // A function of X runs one way in X, up to the jitter of the centre
    // points where it is nearly vertical.
    if (curve.closed) return samples;
    const bool rising = samples.back().x >= samples.front().x;
    constexpr double kJitter = 0.25;
    for (size_t i = 1; i < samples.size(); ++i) {
        const double dx = double(samples[i].x - samples[i - 1].x);
        if (rising ? dx < -kJitter : dx > kJitter) return samples;
    }
    if (!rising) std::reverse(samples.begin(), samples.end());
    std::stable_sort(samples.begin(), samples.end(), [](const RealPoint& a, const RealPoint& b) { return a.x < b.x; });
    return samples;
}

}  // namespace trace
