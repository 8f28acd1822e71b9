#include "trace/StrokeCentre.h"

#include <algorithm>
#include <cmath>

namespace trace {

namespace {

// The window along the stroke reaches kHalfLength pixels either way, with a
// weight falling linearly towards its ends so that pixels entering and
// leaving it as it moves do not make the result jump; across, it reaches
// at first kHalfWidth, enough for strokes up to about 5 pixels wide, and
// then narrows to the stroke's width with a margin, so that ink of the same
// hue that only crosses the stroke (a grey grid line under a black curve)
// pulls less.
constexpr double kHalfLength = 4.0;
constexpr double kHalfWidth = 3.5;
constexpr double kMinHalfWidth = 1.75;
constexpr double kWidthMargin = 1.25;
// The integral of the along weight over the window: ink / this = width.
constexpr double kAlongWeightIntegral = 2 * kHalfLength - kHalfLength * kHalfLength / (kHalfLength + 1.0);
constexpr double kFirstLookRadius = 5.0;
constexpr double kMinInk = 1.0;
constexpr int kMaxRefinements = 8;

struct Vec {
    double x, y;
};

// Calls visit(px, py, cx, cy, coverage) for every pixel of the picture whose
// middle lies in the square of half side r around c and that holds any ink.
template <class Visit>
void forInkedPixels(const platform::Bitmap& picture, const StrokeInk& ink, Vec c, double r, Visit&& visit) {
    const int x0 = std::max(0, int(std::floor(c.x - r))), x1 = std::min(picture.width() - 1, int(std::floor(c.x + r)));
    const int y0 = std::max(0, int(std::floor(c.y - r))), y1 = std::min(picture.height() - 1, int(std::floor(c.y + r)));
    for (int py = y0; py <= y1; ++py) {
        const uint32_t* row = picture.row(py);
        for (int px = x0; px <= x1; ++px) {
            const float w = ink.coverage(row[px]);
            if (w > 0.f) visit(px + 0.5 - c.x, py + 0.5 - c.y, double(w));
        }
    }
}

// The direction of the largest spread of a weighted point cloud, from its
// central second moments.
Direction principalDirection(double sxx, double sxy, double syy) {
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    return {std::cos(angle), std::sin(angle)};
}

// A first look with no direction known: the centroid and principal
// direction of the ink in a disc around the point.
std::optional<StrokeCentre> firstLook(const platform::Bitmap& picture, Vec c, const StrokeInk& ink) {
    double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
    const double r2 = kFirstLookRadius * kFirstLookRadius;
    forInkedPixels(picture, ink, c, kFirstLookRadius, [&](double dx, double dy, double w) {
        if (dx * dx + dy * dy > r2) return;
        sw += w, sx += w * dx, sy += w * dy, sxx += w * dx * dx, sxy += w * dx * dy, syy += w * dy * dy;
    });
    if (sw < kMinInk) return std::nullopt;
    const double mx = sx / sw, my = sy / sw;
    StrokeCentre found;
    found.point = {c.x + mx, c.y + my};
    found.tangent = principalDirection(sxx / sw - mx * mx, sxy / sw - mx * my, syy / sw - my * my);
    found.ink = sw;
    return found;
}

}  // namespace

std::optional<StrokeCentre> findStrokeCentre(const platform::Bitmap& picture, RealPoint near, const StrokeInk& ink,
                                             std::optional<Direction> along) {
    if (picture.empty()) return std::nullopt;
    Vec c{double(near.x), double(near.y)};
    Direction t;
    if (along) {
        t = *along;
    } else {
        const auto look = firstLook(picture, c, ink);
        if (!look) return std::nullopt;
        c = {double(look->point.x), double(look->point.y)};
        t = look->tangent;
    }

    const double reach = std::hypot(kHalfLength, kHalfWidth);
    double inkSeen = 0, imbalance = 0, halfWidth = kHalfWidth;
    for (int i = 0; i < kMaxRefinements; ++i) {
        // In window coordinates a (along t) and b (across, along the normal).
        double sw = 0, sa = 0, sb = 0, saa = 0, sab = 0, sbb = 0;
        forInkedPixels(picture, ink, c, reach, [&](double dx, double dy, double w) {
            const double a = dx * t.x + dy * t.y, b = dy * t.x - dx * t.y;
            if (std::fabs(a) > kHalfLength || std::fabs(b) > halfWidth) return;
            w *= 1.0 - std::fabs(a) / (kHalfLength + 1.0);
            sw += w, sa += w * a, sb += w * b, saa += w * a * a, sab += w * a * b, sbb += w * b * b;
        });
        if (sw < kMinInk * 0.5) return std::nullopt;
        inkSeen = sw;
        imbalance = sa / sw;
        const double offset = sb / sw;
        c.x -= offset * t.y;
        c.y += offset * t.x;

        // Turn the window by the angle of the ink's own spread inside it.
        const double ma = sa / sw, mb = sb / sw;
        const double caa = saa / sw - ma * ma, cab = sab / sw - ma * mb, cbb = sbb / sw - mb * mb;
        double turn = 0;
        if (caa > 2 * cbb) {  // clearly longer than wide: a stroke, not a blob
            turn = 0.5 * std::atan2(2 * cab, caa - cbb);
            const double ct = std::cos(turn), st = std::sin(turn);
            t = {t.x * ct - t.y * st, t.x * st + t.y * ct};
        }
        const double narrowed = std::clamp(0.5 * sw / kAlongWeightIntegral + kWidthMargin, kMinHalfWidth, kHalfWidth);
        const bool settled = std::fabs(offset) < 1e-3 && std::fabs(turn) < 1e-3 && std::fabs(narrowed - halfWidth) < 0.05;
        halfWidth = narrowed;
        if (settled) break;
    }
    StrokeCentre found;
    found.point = {c.x, c.y};
    found.tangent = t;
    found.ink = inkSeen;
    found.imbalance = imbalance;
    return found;
}

std::optional<RealPoint> snapToStroke(const platform::Bitmap& picture, RealPoint point, double radius) {
    if (picture.empty()) return std::nullopt;
    const int px = int(std::floor(double(point.x))), py = int(std::floor(double(point.y)));
    if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) return std::nullopt;
    const int reach = int(std::ceil(radius));
    const uint32_t background = localBackground(picture, px, py, reach + 6);
    uint32_t stroke;
    if (!sampleStrokeColour(picture, px, py, background, reach, stroke)) return std::nullopt;
    const StrokeInk ink(stroke, background);
    if (!ink.distinct()) return std::nullopt;

    // Start from the nearest well-inked pixel, so that of two strokes in
    // reach the nearer one is taken.
    const Vec p{double(point.x), double(point.y)};
    double bestD2 = (radius + 0.71) * (radius + 0.71);
    std::optional<Vec> start;
    forInkedPixels(picture, ink, p, radius + 0.71, [&](double dx, double dy, double w) {
        const double d2 = dx * dx + dy * dy;
        if (w >= 0.5f && d2 < bestD2) bestD2 = d2, start = Vec{p.x + dx, p.y + dy};
    });
    if (!start) return std::nullopt;
    const auto centre = findStrokeCentre(picture, {start->x, start->y}, ink);
    if (!centre) return std::nullopt;
    if (std::hypot(double(centre->point.x) - p.x, double(centre->point.y) - p.y) > radius) return std::nullopt;
    return centre->point;
}

}  // namespace trace
