#include "trace/CurveTracer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "trace/StraightLines.h"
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
constexpr double kMaxKeptImbalance = 0.3;  // and one kept on the path, where it has more ink than the curve
// A stroke keeps its weight along its length; a much fainter run of the
// same hue (a light grey grid line beside a black curve) is something else.
constexpr double kMinShareOfStartInk = 0.4;
constexpr double kMaxDriftPerStep = 1.5;  // across the stroke, from where the step predicted
// After a gap the prediction is off by more the farther it reached.
constexpr double kMaxDriftAfterGap = 2.5;
constexpr double kMaxDriftPerGapPixel = 0.1;
// A stroke turning more than this within a step is another stroke crossing
// it, unless nothing else goes on: then it is a corner of a polyline.
constexpr double kMaxTurnPerStep = 0.45;  // radians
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
constexpr size_t kChordPoints = 5;  // centres back to where the chord across a gap starts
constexpr size_t kLongChordPoints = 12;  // and the long chord, across earlier gaps
// A centre this close to a frame or axis line (beyond its drawn extent) has
// reached it: the curve ends there for the plot.
constexpr double kFrameReach = 1.0;
constexpr double kFrameCrowdDrift = 0.5;  // off the arc, of a crowded centre kept at the frame
// A trace running this close along a grid line of another colour, and
// about parallel to it, with less ink than the curve had, for this many
// steps, has left its curve for the grid line.
constexpr double kGridReach = 1.0;
constexpr double kParallel = 0.97;
constexpr double kWeakerThanCurve = 0.8;
constexpr int kStepsAlongGrid = 3;
constexpr double kInkSmoothing = 0.2;
constexpr double kCrowdedInk = 1.4;  // times the curve's own ink in the window
// A click takes the nearest stroke within this many pixels; a frame or grid
// line only when the click is this close to it.
constexpr int kClickReach = 6;
constexpr double kOnLineReach = 1.0;
// Across centres that were not kept, a part longer than this many steps is
// filled; its ends' directions come from this many centres each side, and
// a fill turning more than this from its chord (something else went on
// there) stays straight.
constexpr double kFillFrom = 1.75;
constexpr size_t kFillTangentPoints = 3;
constexpr double kFillNeighbours = 2.6;  // steps between centres that give a direction
constexpr double kMaxFillTurn = 1.0;  // radians
// Over a longer part the curve's shape is not known well enough (a touch
// of two curves along the way may be as long as this).
constexpr double kMaxFill = 60.0;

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

struct PassEnd {
    enum Kind { stops, metItself, cancelled } kind = stops;
    TraceStop reason = TraceStop::strokeEnds;
};

class Follower {
public:
    Follower(const platform::Bitmap& picture, const StrokeInk& ink, const LinesNear& lines,
             const std::optional<StraightLine>& own, const PlotArea& area, const WorkHooks& hooks,
             const TraceSettings& settings)
        : picture_(picture),
          ink_(ink),
          colour_(ink),
          lines_(lines),
          own_(own),
          area_(area),
          hooks_(hooks),
          settings_(settings),
          visited_(std::max(settings.step, 1.0)),
          lengthScale_(2.0 * (picture.width() + picture.height())),
          maxPoints_(int(std::min<double>(double(settings.maxPoints), 8.0 * lengthScale_ / std::max(settings.step, 0.25) + 16))) {}

    void start(Vec centre, Vec tangent, double ink) {
        visited_.add(nextId_++, centre, tangent);
        minInk_ = kMinShareOfStartInk * ink;
        typicalInk_ = ink;
    }

    // Follows from `from` in `tangent`'s direction; appends the points found
    // to `out`, and to `skips` the index in `out` of each point that follows
    // centres not kept. metId tells which earlier point the path met, if it did.
    PassEnd follow(Vec from, Vec tangent, std::vector<RealPoint>& out, std::vector<size_t>& skips, int& metId) {
        Vec c = from, t = tangent;
        curvature_ = 0;
        recent_.assign(1, from);
        past_.assign(1, from);
        int alongGrid = 0;
        std::vector<RealPoint> crowd;  // the centres not kept since the last one that was
        Vec kept = from, keptTangent = tangent;  // the last centre kept, and the direction there
        for (;;) {
            if ((nextId_ % kPollEvery) == 0) {
                if (hooks_.stopRequested()) return {PassEnd::cancelled};
                hooks_.report(std::min(0.99, traced_ / lengthScale_));
            }
            if (nextId_ >= maxPoints_) return {PassEnd::stops, TraceStop::pointLimit};
            if (!inside(c + settings_.step * t)) return {PassEnd::stops, TraceStop::pictureEdge};
            bool bridged = false;
            const auto next = nextCentre(c, t, bridged);
            if (!next) {
                const TraceStop reason = endReason(c, t);
                if (reason == TraceStop::frame) keepNearFrame(crowd, kept, keptTangent, out);
                return {PassEnd::stops, reason};
            }
            Vec nt = toVec(next->tangent);
            if (dot(nt, t) < 0) nt = -1.0 * nt;
            // Where other ink of the colour crowds the window (an error bar,
            // a dot, a crossing curve) the direction there is the crowd's:
            // the curve keeps its own. A window uneven along the stroke with
            // more ink than the curve's has such ink on one side (a dot just
            // beside it); one just past a gap is uneven by nature.
            const bool uneven = !bridged && std::fabs(next->imbalance) > kMaxKeptImbalance;
            const bool crowded =
                next->ink > kCrowdedInk * typicalInk_ || (uneven && next->ink > typicalInk_);
            if (crowded) nt = t;
            const Vec p = toVec(next->point);
            if (reachesFrame(p)) {
                keepNearFrame(crowd, kept, keptTangent, out);
                return {PassEnd::stops, TraceStop::frame};
            }
            if (runsAlongGrid(p, nt, next->ink)) {
                if (++alongGrid >= kStepsAlongGrid) {
                    out.resize(out.size() - std::min(out.size(), size_t(alongGrid - 1)));
                    return {PassEnd::stops, TraceStop::otherLine};
                }
            } else {
                alongGrid = 0;
            }
            if (const auto met = visited_.metNear(p, nt, 0.75 * settings_.step, nextId_, kRecent)) {
                metId = *met;
                return {PassEnd::metItself, TraceStop::metItself};
            }
            const double stepLength = std::sqrt(dot(p - c, p - c));
            if (stepLength > 0 && !crowded) {
                const double angle = std::atan2(t.x * nt.y - t.y * nt.x, dot(t, nt));
                // A corner (or a turn no smooth curve makes in a step) tells
                // nothing of the turning after it.
                if (std::fabs(angle) > kMaxTurnPerStep) curvature_ = 0;
                else curvature_ += kCurvatureSmoothing * (angle / stepLength - curvature_);
            }
            if (!bridged && !crowded) {
                typicalInk_ += kInkSmoothing * (next->ink - typicalInk_);
                learnColourAt(p);
            }
            traced_ += stepLength;
            // A chord across a gap would carry the errors of both its ends.
            if (bridged) recent_.clear();
            if (!crowded) recent_.push_back(p);
            if (recent_.size() > kChordPoints) recent_.erase(recent_.begin());
            if (!crowded) past_.push_back(p);
            if (past_.size() > kLongChordPoints) past_.erase(past_.begin());
            visited_.add(nextId_++, p, nt);
            // A crowded centre leads on but is not kept: the crowd pulls it
            // across by a little where it is not symmetric about the curve.
            if (crowded) {
                crowd.push_back(next->point);
            } else {
                if (!crowd.empty()) skips.push_back(out.size());
                crowd.clear();
                out.push_back(next->point);
                kept = p, keptTangent = nt;
            }
            c = p, t = nt;
        }
    }

private:
    // The colour at the centre points is learned once there are enough of
    // them, from the part of the stroke nearest the click: later parts may
    // run beside other strokes, whose colours would blur it.
    void learnColourAt(Vec p) {
        const int x = int(std::floor(p.x)), y = int(std::floor(p.y));
        if (x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height()) return;
        const size_t before = colour_.samples();
        colour_.add(picture_.at(x, y));
        if (before + 1 == StrokeColour::kMinSamples && colour_.samples() == StrokeColour::kMinSamples)
            ink_ = colour_.learned();
    }

    bool inside(Vec p) const { return p.x >= 0 && p.y >= 0 && p.x <= picture_.width() && p.y <= picture_.height(); }

    struct Way {
        Vec along;
        double turning;
    };

    // The centre a step ahead, or past a gap, or nothing at the stroke's end.
    std::optional<StrokeCentre> nextCentre(Vec c, Vec t, bool& bridged) {
        if (auto found = centreAt(c, t, settings_.step, kMaxDriftPerStep, true)) return found;
        // The last centre lies up to a pixel or two before the ink ends, and
        // one after a gap is taken only where the window is filled both ways.
        // The window may see the far side only a few pixels into it, so the
        // search reaches past the longest gap and the gap is then measured.
        // A gap ends the search where the frame lies across it.
        const double maxGap = std::max(settings_.maxGap, kGapGrowth * longestGap_);
        // Across a gap the way ahead comes from the path's chord over the
        // last few points, which ink at the gap's edge (another colour's
        // blended edge, a crossing) bends less than the last tangent.
        // Where a crossing stroke just before the gap turned the last
        // tangent and the chord with it, the chord over the path's longer
        // past, across its earlier gaps, still has the curve's own way.
        const double farthest = settings_.step + maxGap + 2 * kWindowHalfLength;
        // Last, the long chord straight on: a turning learned where other
        // ink bent the centres just before the gap would lead away.
        const Way ways[] = {{chordTangent(c, t), curvature_}, {longChordTangent(c, t), curvature_},
                            {longChordTangent(c, t), 0.0}};
        for (const auto& [across, turning] : ways) {
            for (double d = std::ceil(settings_.step) + 1; d <= farthest; d += 1) {
                if (reachesFrame(c + d * across)) return std::nullopt;
                const double drift = kMaxDriftAfterGap + kMaxDriftPerGapPixel * d;
                if (auto found = centreAt(c, across, d, drift, true, turning)) {
                    const double gap = inkGap(c, toVec(found->point));
                    if (gap > maxGap + kGapSampling) break;
                    longestGap_ = std::max(longestGap_, gap);
                    bridged = true;
                    return found;
                }
            }
        }
        // Nothing goes on smoothly: a corner, where the stroke turns.
        return centreAt(c, t, settings_.step, kMaxDriftPerStep, false);
    }

    // The tangent at c from the chord to the point kChordPoints back,
    // turned by the curvature over half the chord; t where the path is
    // shorter than that.
    Vec chordTangent(Vec c, Vec t) const {
        if (recent_.size() < kChordPoints) return t;
        const Vec d = c - recent_[recent_.size() - kChordPoints];
        const double length = std::sqrt(dot(d, d));
        if (length < 2 * settings_.step || dot(d, t) <= 0) return t;
        return turned((1 / length) * d, 0.5 * curvature_ * length);
    }

    // The chord to the oldest of the centres kept across gaps, not turned:
    // the curvature is as unsure as the tangent there. t where there are
    // too few.
    Vec longChordTangent(Vec c, Vec t) const {
        if (past_.size() < kLongChordPoints) return t;
        const Vec d = c - past_.front();
        const double length = std::sqrt(dot(d, d));
        if (length < 2 * settings_.step || dot(d, t) <= 0) return t;
        return (1 / length) * d;
    }

    // The frame's own ink crowds the last windows before it. Of the
    // centres it made the trace skip there, those that go on along the arc
    // from the last one kept are the stroke's where it meets the frame.
    void keepNearFrame(const std::vector<RealPoint>& crowd, Vec kept, Vec tangent, std::vector<RealPoint>& out) const {
        for (const RealPoint& p : crowd) {
            const Vec q = toVec(p), d = q - kept;
            const double distance = std::sqrt(dot(d, d));
            const Vec predicted = kept + distance * turned(tangent, 0.5 * curvature_ * distance);
            const Vec off = q - predicted;
            const bool onArc = dot(off, off) <= kFrameCrowdDrift * kFrameCrowdDrift;
            if (!onArc || !reachesFrame(q, kWindowHalfLength + kFrameReach)) break;
            out.push_back(p);
        }
    }

    // A stroke that ends within the centre window's reach of the frame or
    // the picture's edge ends there: the last centre lies up to a window's
    // half length before the ink ends.
    TraceStop endReason(Vec c, Vec t) const {
        const Vec ahead = c + (kWindowHalfLength + kFrameReach) * t;
        if (!inside(ahead)) return TraceStop::pictureEdge;
        return reachesFrame(ahead) ? TraceStop::frame : TraceStop::strokeEnds;
    }

    // Whether b lies on or beyond the frame or axis lines around the plot
    // (within `reach` of them).
    bool reachesFrame(Vec b, double reach = kFrameReach) const {
        return b.x < area_.x0 + reach || b.x > area_.x1 - reach || b.y < area_.y0 + reach || b.y > area_.y1 - reach;
    }

    // Whether a centre lies on a grid line of another colour, running along
    // it, with less ink than the curve has: the window has slid onto it.
    bool runsAlongGrid(Vec p, Vec t, double ink) const {
        if (ink >= kWeakerThanCurve * typicalInk_) return false;
        const bool horizontal = std::fabs(t.x) >= kParallel;
        if (!horizontal && std::fabs(t.y) < kParallel) return false;
        const int px = int(std::floor(p.x)), py = int(std::floor(p.y));
        for (int d = -int(kGridReach); d <= int(kGridReach); ++d) {
            const auto line = horizontal ? lines_.through(px, py + d, true) : lines_.through(px + d, py, false);
            if (line && !line->strong && !isOwn(*line)) return true;
        }
        return false;
    }

    bool isOwn(const StraightLine& l) const {
        return own_ && own_->horizontal == l.horizontal && std::abs(own_->across0 - l.across0) <= 1 &&
               l.from <= own_->to && own_->from <= l.to;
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
    std::optional<StrokeCentre> centreAt(Vec c, Vec t, double distance, double maxDrift, bool smoothly) {
        return centreAt(c, t, distance, maxDrift, smoothly, curvature_);
    }
    // The same on an arc of the given turning (radians per pixel).
    std::optional<StrokeCentre> centreAt(Vec c, Vec t, double distance, double maxDrift, bool smoothly,
                                         double turning) {
        const Vec chord = turned(t, 0.5 * turning * distance), ahead = turned(t, turning * distance);
        const Vec predicted = c + distance * chord;
        if (!inside(predicted)) return std::nullopt;
        auto found = findStrokeCentre(picture_, {predicted.x, predicted.y}, ink_, Direction{ahead.x, ahead.y});
        if (!found || std::fabs(found->imbalance) > kMaxImbalance || found->ink < minInk_) return std::nullopt;
        const Vec drift = toVec(found->point) - predicted;
        if (dot(drift, drift) > maxDrift * maxDrift) return std::nullopt;
        if (smoothly && std::fabs(dot(toVec(found->tangent), ahead)) < std::cos(kMaxTurnPerStep)) return std::nullopt;
        return found;
    }

    static Vec turned(Vec v, double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }

    const platform::Bitmap& picture_;
    StrokeInk ink_;         // the click's colour at first, then the colour learned along the stroke
    StrokeColour colour_;
    const LinesNear& lines_;
    std::optional<StraightLine> own_;  // the straight line the trace started on, if it did
    PlotArea area_;
    const WorkHooks& hooks_;
    const TraceSettings& settings_;
    VisitedPoints visited_;
    double lengthScale_;
    int maxPoints_;
    int nextId_ = 0;
    double traced_ = 0;
    double minInk_ = 0;
    double typicalInk_ = 0;   // of the steps so far, smoothed
    double longestGap_ = 0;   // of the gaps bridged so far: the curve's own dash pattern
    std::vector<Vec> recent_;  // the latest centres of this pass, oldest first
    std::vector<Vec> past_;    // the same, not cleared at a gap, for the long chord
    double curvature_ = 0;  // radians per pixel, positive turning from x towards y
};

// The unit direction along the path at its point i, towards `side` (+1
// ahead, -1 back), from up to kFillTangentPoints neighbours that follow one
// another without a jump; nothing where there are none.
std::optional<Vec> pathDirection(const std::vector<RealPoint>& path, size_t i, int side, double jump) {
    size_t j = i;
    for (size_t k = 0; k < kFillTangentPoints; ++k) {
        const size_t next = side > 0 ? j + 1 : j - 1;
        if ((side > 0 ? next >= path.size() : j == 0)) break;
        const Vec d = toVec(path[next]) - toVec(path[j]);
        if (dot(d, d) > jump * jump) break;
        j = next;
    }
    const Vec d = toVec(path[j]) - toVec(path[i]);
    const double length = std::sqrt(dot(d, d));
    if (j == i || length <= 0) return std::nullopt;
    return (double(side) / length) * d;
}

// Where centres were skipped (a crossing, a marker, a touch: `skips`, in
// order, index the point after each such part), the path goes on along a
// cubic between the centres on either side that keeps their directions: a
// curve bends across the part it was not seen on, which a straight chord
// would cut short. A part too long to tell its shape stays open.
std::vector<RealPoint> filledAcrossSkips(const std::vector<RealPoint>& path, const std::vector<size_t>& skips,
                                         double step) {
    const double jump = kFillFrom * step, neighbours = kFillNeighbours * step;
    std::vector<RealPoint> filled;
    filled.reserve(path.size());
    auto skip = skips.begin();
    for (size_t i = 0; i < path.size(); ++i) {
        while (skip != skips.end() && *skip < i) ++skip;
        if (skip != skips.end() && *skip == i && i > 0) {
            const Vec a = toVec(path[i - 1]), b = toVec(path[i]), chord = b - a;
            const double length = std::sqrt(dot(chord, chord));
            const bool fill = length > jump && length <= kMaxFill;
            const auto ta = fill ? pathDirection(path, i - 1, -1, neighbours) : std::nullopt;
            const auto tb = fill ? pathDirection(path, i, +1, neighbours) : std::nullopt;
            const double minAgreement = std::cos(kMaxFillTurn) * length;
            if (ta && tb && dot(*ta, chord) > minAgreement && dot(*tb, chord) > minAgreement) {
                const int pieces = int(std::ceil(length / step));
                for (int k = 1; k < pieces; ++k) {
                    const double u = double(k) / pieces, u2 = u * u, u3 = u2 * u;
                    const Vec p = (2 * u3 - 3 * u2 + 1) * a + (length * (u3 - 2 * u2 + u)) * *ta +
                                  (-2 * u3 + 3 * u2) * b + (length * (u3 - u2)) * *tb;
                    filled.push_back({p.x, p.y});
                }
            }
        }
        filled.push_back(path[i]);
    }
    return filled;
}

// The stroke a click means, and where its trace starts.
struct Start {
    uint32_t stroke = 0;
    StrokeCentre centre;
    std::optional<StraightLine> own;  // the frame or grid line clicked on, if one was
};

// The nearest pixel within kClickReach that stands out from the
// background (and, when `colour` is given, holds that colour), leaving out
// the pixels of straight lines farther than kOnLineReach from the click.
std::optional<Start> strokeAtClick(const platform::Bitmap& picture, RealPoint click, uint32_t background,
                                   const LinesNear& lines, const uint32_t* colour) {
    const int px = int(std::floor(double(click.x))), py = int(std::floor(double(click.y)));
    const StrokeInk wanted(colour ? *colour : background, background);
    int seedX = -1, seedY = -1;
    double bestD2 = 1e300;
    for (int dy = -kClickReach; dy <= kClickReach; ++dy)
        for (int dx = -kClickReach; dx <= kClickReach; ++dx) {
            const int x = px + dx, y = py + dy;
            if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) continue;
            const double ex = x + 0.5 - double(click.x), ey = y + 0.5 - double(click.y), d2 = ex * ex + ey * ey;
            if (d2 >= bestD2 || d2 > kClickReach * kClickReach) continue;
            const uint32_t c = picture.at(x, y);
            if (colour ? wanted.coverage(c) < 0.5f : colourDistance(c, background) < StrokeInk::kMinContrast) continue;
            if (d2 > kOnLineReach * kOnLineReach && lines.through(x, y)) continue;
            seedX = x, seedY = y, bestD2 = d2;
        }
    if (seedX < 0) return std::nullopt;

    Start start;
    if (colour) start.stroke = *colour;
    else if (!sampleStrokeColour(picture, seedX, seedY, background, 0, start.stroke)) return std::nullopt;
    const StrokeInk ink(start.stroke, background);
    if (!ink.distinct()) return std::nullopt;
    const RealPoint seed{seedX + 0.5, seedY + 0.5};
    const auto first = findStrokeCentre(picture, seed, ink);
    if (!first) return std::nullopt;
    // The first centre is refined with its own direction like every later one.
    const auto centre = findStrokeCentre(picture, first->point, ink, first->tangent);
    if (!centre) return std::nullopt;
    start.centre = *centre;
    if (bestD2 <= kOnLineReach * kOnLineReach) start.own = lines.through(seedX, seedY);
    return start;
}

// One piece: followed both ways from the start.
TracedCurve tracePiece(const platform::Bitmap& picture, const Start& start, uint32_t background,
                       const LinesNear& lines, const WorkHooks& hooks, const TraceSettings& settings) {
    TracedCurve curve;
    curve.colour = start.stroke;
    curve.background = background;
    const StrokeInk ink(start.stroke, background);
    const Vec c0 = toVec(start.centre.point), t0 = toVec(start.centre.tangent);
    // A trace along a frame line itself is bounded by the picture only.
    const PlotArea area = start.own && start.own->strong
                              ? PlotArea{0, 0, double(picture.width()), double(picture.height())}
                              : lines.plotAreaAround(start.centre.point);

    Follower follower(picture, ink, lines, start.own, area, hooks, settings);
    follower.start(c0, t0, start.centre.ink);
    std::vector<RealPoint> ahead, behind;
    std::vector<size_t> skipsAhead, skipsBehind;
    int metId = -1;
    const PassEnd forward = follower.follow(c0, t0, ahead, skipsAhead, metId);
    if (forward.kind == PassEnd::cancelled) {
        curve.cancelled = true;
        return curve;
    }
    // Meeting the first few points again means the curve is closed: the
    // other way round would only retrace it.
    curve.closed = forward.kind == PassEnd::metItself && metId <= 2 && ahead.size() > 4;
    PassEnd backward{PassEnd::metItself, TraceStop::closed};
    if (!curve.closed) {
        backward = follower.follow(c0, -1.0 * t0, behind, skipsBehind, metId);
        if (backward.kind == PassEnd::cancelled) {
            curve.cancelled = true;
            return curve;
        }
    }

    curve.path.assign(behind.rbegin(), behind.rend());
    curve.path.push_back(start.centre.point);
    curve.path.insert(curve.path.end(), ahead.begin(), ahead.end());
    // Where the path skipped centres: the index of the point after each such
    // part, in path order.
    const size_t b = behind.size();
    std::vector<size_t> skips;
    for (auto k = skipsBehind.rbegin(); k != skipsBehind.rend(); ++k) skips.push_back(b - *k);
    for (size_t k : skipsAhead) skips.push_back(b + 1 + k);
    curve.path = filledAcrossSkips(curve.path, skips, settings.step);
    curve.pieceStarts = {0};
    curve.ends[0] = {curve.closed ? TraceStop::closed : backward.reason, curve.path.front()};
    curve.ends[1] = {curve.closed ? TraceStop::closed : forward.reason, curve.path.back()};
    return curve;
}

bool startsOnPicture(const platform::Bitmap& picture, RealPoint click) {
    return !picture.empty() && click.x >= 0 && click.y >= 0 && click.x < picture.width() && click.y < picture.height();
}

uint32_t backgroundAt(const platform::Bitmap& picture, RealPoint click) {
    return localBackground(picture, int(std::floor(double(click.x))), int(std::floor(double(click.y))), 10);
}

// One piece resampled as resampleCurve tells.
std::vector<RealPoint> resamplePiece(std::vector<RealPoint> path, bool closed, double step) {
    if (closed && !path.empty()) path.push_back(path.front());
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
    if (closed) return samples;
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

// A piece turned to run rightwards, its ends with it.
void rightwards(std::vector<RealPoint>& path, TraceEnd ends[2]) {
    if (path.size() < 2 || path.back().x >= path.front().x) return;
    std::reverse(path.begin(), path.end());
    std::swap(ends[0], ends[1]);
}

}  // namespace

TracedCurve traceCurve(const platform::Bitmap& picture, RealPoint click, const WorkHooks& hooks,
                       const TraceSettings& settings) {
    TracedCurve curve;
    if (!startsOnPicture(picture, click)) return curve;
    const uint32_t background = backgroundAt(picture, click);
    const LinesNear lines(picture, background);
    const auto start = strokeAtClick(picture, click, background, lines, nullptr);
    if (!start) return curve;
    curve = tracePiece(picture, *start, background, lines, hooks, settings);
    if (curve.cancelled) curve.path.clear();
    else hooks.report(1.0);
    return curve;
}

TracedCurve continueTrace(const platform::Bitmap& picture, const TracedCurve& previous, RealPoint click,
                          const WorkHooks& hooks, const TraceSettings& settings) {
    if (previous.path.empty()) return traceCurve(picture, click, hooks, settings);
    TracedCurve joined = previous;
    joined.cancelled = false;
    if (!startsOnPicture(picture, click) || previous.closed) return joined;
    const uint32_t background = backgroundAt(picture, click);
    const LinesNear lines(picture, background);
    const auto start = strokeAtClick(picture, click, background, lines, &previous.colour);
    if (!start) return joined;
    TracedCurve piece = tracePiece(picture, *start, background, lines, hooks, settings);
    if (piece.cancelled) {
        joined.cancelled = true;
        return joined;
    }
    hooks.report(1.0);

    // The pieces run rightwards, one after another; of the new one only
    // what lies left or right of all the earlier ones is kept.
    if (joined.pieceStarts.size() <= 1) {
        joined.pieceStarts = {0};
        rightwards(joined.path, joined.ends);
    }
    rightwards(piece.path, piece.ends);
    double lo = 1e300, hi = -1e300;
    for (const RealPoint& p : joined.path) lo = std::min(lo, double(p.x)), hi = std::max(hi, double(p.x));
    std::vector<RealPoint> left, right;
    for (const RealPoint& p : piece.path) {
        if (p.x < lo) left.push_back(p);
        else if (p.x > hi) right.push_back(p);
    }
    if (left.size() >= 2) {
        for (size_t& s : joined.pieceStarts) s += left.size();
        joined.pieceStarts.insert(joined.pieceStarts.begin(), 0);
        joined.path.insert(joined.path.begin(), left.begin(), left.end());
        joined.ends[0] = piece.ends[0];
    }
    if (right.size() >= 2) {
        joined.pieceStarts.push_back(joined.path.size());
        joined.path.insert(joined.path.end(), right.begin(), right.end());
        joined.ends[1] = piece.ends[1];
    }
    return joined;
}

bool stoppedEarly(const TraceEnd& end) {
    return end.reason != TraceStop::frame && end.reason != TraceStop::pictureEdge && end.reason != TraceStop::closed;
}

std::string describeStop(const TraceEnd& end) {
    if (!stoppedEarly(end)) return {};
    const char* why = "the curve could not be followed further";
    if (end.reason == TraceStop::otherLine) why = "a grid line runs on from there";
    if (end.reason == TraceStop::metItself) why = "the curve runs into itself there";
    if (end.reason == TraceStop::pointLimit) why = "the trace holds the most points it may";
    char text[160];
    std::snprintf(text, sizeof text, "The trace stopped at (%ld, %ld): %s.", long(std::floor(double(end.where.x))),
                  long(std::floor(double(end.where.y))), why);
    return text;
}

std::vector<RealPoint> resampleCurve(const TracedCurve& curve, double step) {
    if (curve.pieceStarts.size() <= 1) return resamplePiece(curve.path, curve.closed, step);
    std::vector<RealPoint> all;
    bool ordered = true;
    for (size_t k = 0; k < curve.pieceStarts.size(); ++k) {
        const auto from = curve.path.begin() + ptrdiff_t(curve.pieceStarts[k]);
        const auto to = k + 1 < curve.pieceStarts.size() ? curve.path.begin() + ptrdiff_t(curve.pieceStarts[k + 1])
                                                         : curve.path.end();
        const std::vector<RealPoint> piece = resamplePiece({from, to}, false, step);
        if (!all.empty() && !piece.empty() && piece.front().x < all.back().x) ordered = false;
        all.insert(all.end(), piece.begin(), piece.end());
    }
    if (ordered)
        std::stable_sort(all.begin(), all.end(), [](const RealPoint& a, const RealPoint& b) { return a.x < b.x; });
    return all;
}

}  // namespace trace
