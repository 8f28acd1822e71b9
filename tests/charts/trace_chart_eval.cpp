// Reads the charts that make_charts.py rendered and measures the tracer and
// the marker search on each item against the plotting tool's own truth:
// distance of every traced point to the true centre line, the share of the
// curve's X range covered, and for markers recall, precision, the worst and
// the median centre error. Prints one row per item and the share of checks
// that hold; exits 1 when fewer than `--require` of them hold. To look into
// one item: TRACE_DUMP=chart/item prints its trace's ends and points (or its
// markers' errors, and the markers found off every data point),
// TRACE_WORST=chart/item the points beyond the limit.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "trace/CurveTracer.h"
#include "trace/MarkerSearch.h"

namespace {

struct Pt {
    double x, y;
};

// One thing to check in a chart: kind is the tag "curve" or "markers", click is the point handed
// to the tracer or the marker search. For a curve the order of truth matters, because neighbouring
// points form its line; for markers they are separate centres.
struct Item {
    std::string kind, name;
    Pt click;
    std::vector<Pt> truth;
};

// Returns an empty bitmap when the file cannot be opened or the header is not the accepted form;
// main tests for that.
platform::Bitmap readPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // Skips the one whitespace byte that ends the header. Left in the stream, it would shift every
    // colour channel by one.
    in.get();
    if (magic != "P6" || w <= 0 || h <= 0 || max != 255) return {};
    platform::Bitmap b(w, h);
    std::vector<unsigned char> row(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        in.read(reinterpret_cast<char*>(row.data()), std::streamsize(row.size()));
        for (int x = 0; x < w; ++x) b.at(x, y) = platform::rgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    return b;
}

// A "curve" or "markers" line opens an item and the "p" lines after it belong to that item. Points
// before the first item and lines with other tags are skipped.
std::vector<Item> readTruth(const std::string& path) {
    std::ifstream in(path);
    std::vector<Item> items;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (tag == "p" && !items.empty()) {
            Pt p;
            s >> p.x >> p.y;
            items.back().truth.push_back(p);
        } else if (tag == "curve" || tag == "markers") {
            Item item;
            item.kind = tag;
            s >> item.name >> item.click.x >> item.click.y;
            items.push_back(item);
        }
    }
    return items;
}

// Projects p onto the line through a and b and clamps the foot to the segment. For a (0, 0), b
// (10, 0) and p (13, 4), t is 1.3, clamped to 1, and the distance is 5. When a and b coincide, t
// is 0 and the distance is to a.
double segmentDistance(Pt p, Pt a, Pt b) {
    const double vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / l2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
}

// Stays at 1e300 if no segment qualifies, as with fewer than two truth points, so the traced point
// then counts as off the curve.
double distanceToLine(Pt p, const std::vector<Pt>& line) {
    double best = 1e300;
    for (size_t i = 1; i < line.size(); ++i)
        if (std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y) < 20)  // not across a clipped part
            best = std::min(best, segmentDistance(p, line[i - 1], line[i]));
    return best;
}

struct Tally {
    int checks = 0, held = 0;
    void check(bool ok) { ++checks, held += ok; }
};

// Traces from the item's click, resamples the path, measures each resampled point against the true
// line, then measures coverage the other way, from the truth's X range to the points. One check
// goes into the tally per curve.
void curveRow(const std::string& chart, const Item& item, const platform::Bitmap& picture, bool degraded,
              Tally& tally) {
    const trace::TracedCurve curve = trace::traceCurve(picture, {item.click.x, item.click.y});
    if (const char* dump = std::getenv("TRACE_DUMP"); dump && chart + "/" + item.name == dump)
        std::printf("colour %06x background %06x ends %d (%.1f, %.1f) %d (%.1f, %.1f)\n", curve.colour, curve.background,
                    int(curve.ends[0].reason), double(curve.ends[0].where.x), double(curve.ends[0].where.y),
                    int(curve.ends[1].reason), double(curve.ends[1].where.x), double(curve.ends[1].where.y));
    // The path before resampling, written to stderr and so apart from the result rows on stdout.
    if (const char* dump = std::getenv("TRACE_DUMP"); dump && chart + "/" + item.name == dump)
        for (const RealPoint& p : curve.path) std::fprintf(stderr, "%.3f %.3f\n", double(p.x), double(p.y));
    // What the table gets: the path resampled every 2 pixels.
    const std::vector<RealPoint> points = trace::resampleCurve(curve, 2.0);
    std::vector<double> d;
    int off = 0;
    double lo = 1e300, hi = -1e300;
    for (const RealPoint& p : points) {
        const double e = distanceToLine({double(p.x), double(p.y)}, item.truth);
        d.push_back(e);
        off += e > 2;
        if (e <= 2) lo = std::min(lo, double(p.x)), hi = std::max(hi, double(p.x));
    }
    // With no truth points tlo stays above thi, the loop below does not run and coverage is 0.
    double tlo = 1e300, thi = -1e300;
    for (const Pt& p : item.truth) tlo = std::min(tlo, p.x), thi = std::max(thi, p.x);
    // Covered: the X range of the truth that has a traced point within 2 px
    // less than 2 px away along X.
    int bins = 0, covered = 0;
    // One bin per pixel of X. A truth from 10 to 110 has 101 bins, so 96 of them must be covered
    // to reach 95 %.
    for (double x = tlo; x <= thi; x += 1, ++bins) {
        bool any = false;
        // Only points that lie near the true line themselves can cover a bin; a stray point at the
        // right X does not.
        for (size_t i = 0; i < points.size() && !any; ++i)
            any = d[i] <= 2 && std::fabs(double(points[i].x) - x) <= 2;
        covered += any;
    }
    // Sorted in a copy, because d[i] must keep matching points[i] for the TRACE_WORST output.
    std::vector<double> sorted = d;
    std::sort(sorted.begin(), sorted.end());
    // An empty trace gets 1e9, which the row prints as 999.
    const double worst = sorted.empty() ? 1e9 : sorted.back();
    const double median = sorted.empty() ? 1e9 : sorted[sorted.size() / 2];
    const double coverage = bins ? 100.0 * covered / bins : 0;
    // Degraded pictures are allowed twice the distance, in pixels.
    const double limit = degraded ? 1.0 : 0.5;
    if (const char* dump = std::getenv("TRACE_WORST"); dump && chart + "/" + item.name == dump)
        for (size_t i = 0; i < points.size(); ++i)
            if (d[i] > limit) std::fprintf(stderr, "off %.2f at %.1f %.1f\n", d[i], double(points[i].x), double(points[i].y));
    const bool ok = !sorted.empty() && worst <= limit && coverage >= 95 && off == 0;
    tally.check(ok);
    std::printf("%-24s %-11s curve   points %5zu worst %7.3f median %6.3f coverage %5.1f%% off>2px %4d  %s\n",
                chart.c_str(), item.name.c_str(), points.size(), std::min(worst, 999.0), std::min(median, 999.0),
                coverage, off, ok ? "ok" : "FAIL");
}

// Compares in both directions: each true centre with its nearest found one for recall, each found
// centre with its nearest true one for precision. No pairs are reserved, so two found centres near
// the same data point both count as precise.
void markerRow(const std::string& chart, const Item& item, const platform::Bitmap& picture, bool degraded,
               Tally& tally) {
    const trace::FoundMarkers found = trace::findMarkers(picture, {item.click.x, item.click.y});
    constexpr double kMatch = 2.0;
    int recalled = 0, precise = 0;
    double worst = 0;
    std::vector<double> matched;
    for (const Pt& t : item.truth) {
        double nearest = 1e300;
        for (const RealPoint& f : found.centres) nearest = std::min(nearest, std::hypot(double(f.x) - t.x, double(f.y) - t.y));
        // Worst and median cover matched centres only; a missed marker lowers the recall instead.
        if (nearest <= kMatch) ++recalled, worst = std::max(worst, nearest), matched.push_back(nearest);
        if (const char* dump = std::getenv("TRACE_DUMP"); dump && chart + "/" + item.name == dump)
            for (const RealPoint& f : found.centres)
                if (std::hypot(double(f.x) - t.x, double(f.y) - t.y) == nearest)
                    std::fprintf(stderr, "truth %.2f %.2f found %+.2f %+.2f\n", t.x, t.y, double(f.x) - t.x, double(f.y) - t.y);
    }
    for (const RealPoint& f : found.centres) {
        double nearest = 1e300;
        for (const Pt& t : item.truth) nearest = std::min(nearest, std::hypot(double(f.x) - t.x, double(f.y) - t.y));
        precise += nearest <= kMatch;
        if (const char* dump = std::getenv("TRACE_DUMP"); dump && chart + "/" + item.name == dump && nearest > kMatch)
            std::fprintf(stderr, "not a data point: found %.2f %.2f\n", double(f.x), double(f.y));
    }
    // An item without truth points gives 0 / 0, a NaN, which fails the comparison with 95.
    const double recall = 100.0 * recalled / double(item.truth.size());
    const double precision = found.centres.empty() ? 0 : 100.0 * precise / double(found.centres.size());
    // With 40 data points 38 must be matched, as 37 is 92.5 %. The centre error decides only for
    // pictures that are not degraded.
    const bool ok = recall >= 95 && precision >= 95 && (degraded || worst <= 0.3);
    tally.check(ok);
    std::sort(matched.begin(), matched.end());
    const double median = matched.empty() ? 0 : matched[matched.size() / 2];
    std::printf("%-24s %-11s markers found %5zu recall %5.1f%% precision %5.1f%% worst %6.3f median %6.3f  %s\n",
                chart.c_str(), item.name.c_str(), found.centres.size(), recall, precision, worst, median, ok ? "ok" : "FAIL");
}

}  // namespace

// Takes picture paths, with --require and its percentage anywhere among them, since the share is
// compared after the last picture. An unreadable picture ends the run at once with 2.
int main(int argc, char** argv) {
    double required = 0;
    Tally tally;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--require" && i + 1 < argc) {
            required = std::atof(argv[++i]);
            continue;
        }
        // Assumes a four-character extension: "set/a.ppm" gives the base "set/a", the truth file
        // "set/a.truth" and the chart name "a".
        const std::string base = arg.substr(0, arg.size() - 4);  // NAME.ppm
        const platform::Bitmap picture = readPpm(arg);
        if (picture.empty()) {
            std::fprintf(stderr, "cannot read %s\n", arg.c_str());
            return 2;
        }
        // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is
        // kept.
        const std::string chart = base.substr(base.find_last_of('/') + 1);
        const bool degraded = chart.find("degraded") != std::string::npos;
        for (const Item& item : readTruth(base + ".truth")) {
            if (item.kind == "curve") curveRow(chart, item, picture, degraded, tally);
            else markerRow(chart, item, picture, degraded, tally);
        }
    }
    // If nothing was checked the share is 0, which passes only when no positive share is required.
    const double share = tally.checks ? 100.0 * tally.held / tally.checks : 0;
    std::printf("checks held: %d of %d (%.0f %%)\n", tally.held, tally.checks, share);
    // The small allowance keeps rounding in the percentage from failing a run that exactly meets
    // the requirement.
    return share + 1e-9 >= required ? 0 : 1;
}
