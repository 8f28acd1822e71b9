#include "trace/MarkerSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "trace/MarkerTemplate.h"
#include "trace/StraightLines.h"
#include "trace/StrokeInk.h"

namespace trace {

namespace {

constexpr uint8_t kInside = 128;  // coverage (of 255) from which a pixel belongs to a blob
// A legend's box is a line of text or two high; its sides are lines too,
// however large the picture.
constexpr int kShortestLegendSide = 16;
constexpr int kPollRows = 16;
constexpr double kCoreShare = 0.6;  // opening radius, as a share of the clicked marker's inscribed radius
// Area, in clicked markers, from which a blob may be several overlapping
// markers: two that overlap by half their size cover 1.6 times one.
constexpr double kOverlapsFrom = 1.25;
// A blob larger than this (pixels, or pixels of its box) is background or a
// drawing, not markers: it is passed over without a look at its pixels.
constexpr size_t kMaxBlobPixels = size_t(1) << 20;
constexpr size_t kMaxBlobBox = size_t(1) << 22;
// Of one kind: the box within this factor of the clicked marker's either
// way (so that a small and a large cross differ, whose ink differs less),
// and the shapes, both scaled to their boxes, sharing this much ink.
constexpr double kBoxFactor = 1.3;
constexpr double kMinShapeMatch = 0.6;
// A blob this like the kind's shape but larger is a larger marker of the
// shape, not copies of the kind that overlap (a large square is not four
// small ones).
constexpr double kSameShape = 0.85;
constexpr double kSameProportions = 0.15;
// A marker with no disc of this radius inside it is drawn with thin
// strokes (an x, a +, an outline): an opening would take it apart, so it
// is taken whole.
constexpr double kThinRadius = 2.0;
constexpr int kShapeGrid = 6;
// A profile this skewed (a triangle's is 2 sqrt 2 / 5 = 0.57) is not
// symmetric about its centroid.
constexpr double kTriangleSkew = 0.3;
constexpr double kMaxInkAngle = 8;  // degrees; see sameHue
// Ink per row growing by this share of itself from one row to the next
// inside a shape's edge: a vertex there, not a flat side.
constexpr double kVertexGrowth = 0.3;

struct Box {
    int x0, y0, x1, y1;  // inclusive
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
    size_t area() const { return size_t(width()) * size_t(height()); }
};

class CoverageMap {
public:
    CoverageMap(const platform::Bitmap& picture, const StrokeInk& ink, const WorkHooks& hooks, bool& cancelled)
        : width_(picture.width()), height_(picture.height()), cover_(size_t(width_) * height_) {
        const uint32_t background = ink.background();
        struct Known {
            uint32_t colour;
            uint8_t cover;
        };
        std::vector<Known> seen(size_t(1) << kSeenBits, Known{background, 0});
        for (int y = 0; y < height_; ++y) {
            if (y % kPollRows == 0) {
                if (hooks.stopRequested()) {
                    cancelled = true;
                    return;
                }
                hooks.report(0.3 * y / height_);
            }
            const uint32_t* row = picture.row(y);
            uint8_t* out = &cover_[size_t(y) * width_];
            // Most of a chart is its background, left at 0 eight pixels at a
            // time; the rest is drawn in few colours (a marker's edge shades),
            // each weighed once and then looked up.
            for (int x = 0; x < width_; x += kBlock) {
                const int n = std::min(kBlock, width_ - x);
                if (n == kBlock) {
                    uint32_t differs = 0;
                    for (int k = 0; k < kBlock; ++k) differs |= row[x + k] ^ background;
                    if (!differs) continue;
                }
                for (int k = x; k < x + n; ++k) {
                    Known& known = seen[(row[k] * 2654435761u) >> (32 - kSeenBits)];
                    if (known.colour != row[k]) known = {row[k], uint8_t(ink.coverage(row[k]) * 255.f + 0.5f)};
                    out[k] = known.cover;
                }
            }
        }
    }
    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t at(int index) const { return cover_[size_t(index)]; }
    const uint8_t* row(int y) const { return &cover_[size_t(y) * width_]; }
    bool inside(int index) const { return cover_[size_t(index)] >= kInside; }
    bool inside(int x, int y) const { return cover_[size_t(y) * width_ + x] >= kInside; }
    InkView view() const { return {cover_.data(), width_, height_}; }

private:
    static constexpr int kBlock = 8;
    static constexpr int kSeenBits = 10;
    int width_, height_;
    std::vector<uint8_t> cover_;
};

struct Run {
    int y, x0, x1;  // inclusive
};

// One connected blob of well-covered pixels (8-neighbours), as its runs.
struct Blob {
    std::vector<Run> runs;
    Box box{0, 0, -1, -1};
    size_t pixelCount = 0;

    bool contains(int x, int y) const {
        for (const Run& r : runs)
            if (r.y == y && x >= r.x0 && x <= r.x1) return true;
        return false;
    }
};

// Which pixels of a box belong to the blob: in place of a label per
// pixel of the picture.
class BlobMask {
public:
    BlobMask(const Blob& blob, int grow)
        : box_{blob.box.x0 - grow, blob.box.y0 - grow, blob.box.x1 + grow, blob.box.y1 + grow},
          cells_(box_.area(), 0) {
        for (const Run& r : blob.runs)
            std::fill_n(cells_.begin() + ptrdiff_t(size_t(r.y - box_.y0) * box_.width() + (r.x0 - box_.x0)),
                        r.x1 - r.x0 + 1, uint8_t(1));
    }
    bool has(int x, int y) const {
        return x >= box_.x0 && y >= box_.y0 && x <= box_.x1 && y <= box_.y1 &&
               cells_[size_t(y - box_.y0) * box_.width() + (x - box_.x0)];
    }

private:
    Box box_;
    std::vector<uint8_t> cells_;
};

// The first pixel from x on in a row that belongs to a blob (`inside`) or
// that does not, or the width: eight pixels at a time, since a blob's
// pixels are those with the top bit of their coverage set.
static_assert(kInside == 0x80);
int nextWhere(const uint8_t* row, int x, int width, bool inside) {
    constexpr uint64_t kTopBits = 0x8080808080808080ull;
    const uint64_t flip = inside ? 0 : kTopBits;
    for (; x + 8 <= width; x += 8) {
        uint64_t word;
        std::memcpy(&word, row + x, 8);
        if (const uint64_t hits = (word ^ flip) & kTopBits) return x + std::countr_zero(hits) / 8;
    }
    while (x < width && ((row[x] & kInside) != 0) != inside) ++x;
    return x;
}

// The blobs of the map, each handed to `visit` once it is complete (no run
// of the next row touches it), row by row: memory for the runs of the
// blobs still open, not for a label per pixel. A run that continues one
// blob is added to it; only a run that starts a blob takes an id, and ids
// are recycled once their blob is done. visit returns false to stop; so
// does the caller's hook (then `cancelled` is set).
template <class Visit>
void forEachBlob(const CoverageMap& map, const WorkHooks& hooks, double progressFrom, double progressTo,
                 bool& cancelled, Visit&& visit) {
    // Runs of more blobs than this are given back once their blob is done;
    // a marker's few keep their room for the next blob.
    constexpr size_t kKeptRuns = 256;
    std::vector<int> parent;
    std::vector<Blob> blobs;                 // by id; meaningful at roots
    std::vector<int> lastRow;                // by root: the last row a run joined it
    std::vector<std::vector<int>> absorbed;  // by root: the ids of the blobs merged into it
    std::vector<uint8_t> mixed;              // by root: its runs are out of row order
    std::vector<int> freeIds;
    auto find = [&](int id) {
        while (parent[size_t(id)] != id) id = parent[size_t(id)] = parent[size_t(parent[size_t(id)])];
        return id;
    };
    auto fresh = [&](const Run& r) {
        int id;
        if (!freeIds.empty()) {
            id = freeIds.back(), freeIds.pop_back();
        } else {
            id = int(parent.size());
            parent.push_back(0), blobs.emplace_back(), lastRow.push_back(-1), absorbed.emplace_back(), mixed.push_back(0);
        }
        parent[size_t(id)] = id, mixed[size_t(id)] = 0;
        Blob& b = blobs[size_t(id)];
        b.runs.assign(1, r);
        b.box = {r.x0, r.y, r.x1, r.y};
        b.pixelCount = size_t(r.x1 - r.x0 + 1);
        return id;
    };
    auto release = [](std::vector<Run>& runs) {
        runs.clear();
        if (runs.capacity() > kKeptRuns) runs.shrink_to_fit();
    };
    // A blob too large to be looked at keeps no runs, only its size.
    auto add = [&](int root, const Run& r) {
        Blob& b = blobs[size_t(root)];
        const size_t length = size_t(r.x1 - r.x0 + 1);
        if (b.pixelCount + length <= kMaxBlobPixels) b.runs.push_back(r);
        else release(b.runs);
        b.box = {std::min(b.box.x0, r.x0), b.box.y0, std::max(b.box.x1, r.x1), r.y};
        b.pixelCount += length;
    };
    auto unite = [&](int a, int b) {  // both roots
        if (blobs[size_t(a)].runs.size() < blobs[size_t(b)].runs.size()) std::swap(a, b);
        Blob& into = blobs[size_t(a)];
        Blob& from = blobs[size_t(b)];
        if (into.pixelCount + from.pixelCount <= kMaxBlobPixels)
            into.runs.insert(into.runs.end(), from.runs.begin(), from.runs.end());
        else
            release(into.runs);
        into.box = {std::min(into.box.x0, from.box.x0), std::min(into.box.y0, from.box.y0),
                    std::max(into.box.x1, from.box.x1), std::max(into.box.y1, from.box.y1)};
        into.pixelCount += from.pixelCount;
        release(from.runs);
        mixed[size_t(a)] = 1;
        parent[size_t(b)] = a;
        auto& keep = absorbed[size_t(a)];
        auto& gone = absorbed[size_t(b)];
        if (keep.size() < gone.size()) keep.swap(gone);  // the shorter list moves: no quadratic growth
        keep.insert(keep.end(), gone.begin(), gone.end());
        keep.push_back(b);
        gone.clear();
        return a;
    };
    auto finish = [&](int root) -> bool {
        Blob& b = blobs[size_t(root)];
        if (mixed[size_t(root)])
            std::sort(b.runs.begin(), b.runs.end(),
                      [](const Run& p, const Run& q) { return p.y != q.y ? p.y < q.y : p.x0 < q.x0; });
        const bool go = visit(b);
        release(b.runs);
        freeIds.push_back(root);
        for (int id : absorbed[size_t(root)]) freeIds.push_back(id);
        absorbed[size_t(root)].clear();
        return go;
    };
    std::vector<std::pair<Run, int>> previous, current;  // a row's runs, each with its blob's id then
    for (int y = 0; y <= map.height(); ++y) {
        if (y % kPollRows == 0) {
            if (hooks.stopRequested()) {
                cancelled = true;
                return;
            }
            hooks.report(progressFrom + (progressTo - progressFrom) * y / std::max(1, map.height()));
        }
        current.clear();
        if (y < map.height()) {
            const uint8_t* row = map.row(y);
            size_t p = 0;
            for (int x = nextWhere(row, 0, map.width(), true); x < map.width(); x = nextWhere(row, x, map.width(), true)) {
                const int x1 = nextWhere(row, x, map.width(), false);
                const Run run{y, x, x1 - 1};
                x = x1;
                // 8-neighbours: runs of neighbouring rows touch when their
                // spans overlap or meet at a corner.
                while (p < previous.size() && previous[p].first.x1 < run.x0 - 1) ++p;
                int id = -1;
                for (size_t q = p; q < previous.size() && previous[q].first.x0 <= run.x1 + 1; ++q) {
                    const int other = find(previous[q].second);
                    if (id < 0) id = other, add(id, run);
                    else if (other != id) id = unite(id, other);
                }
                if (id < 0) id = fresh(run);
                current.push_back({run, id});
            }
        }
        for (const auto& [run, id] : current) lastRow[size_t(find(id))] = y;
        // A blob of the row above that no run of this row joined is complete.
        for (const auto& [run, id] : previous) {
            const int root = find(id);
            if (lastRow[size_t(root)] == y) continue;
            lastRow[size_t(root)] = y;  // once
            if (!finish(root)) return;
        }
        std::swap(previous, current);
    }
}

// Squared Euclidean distance transform along one line (Felzenszwalb and
// Huttenlocher): d[q] = min over p of (q - p)^2 + f[p].
void distanceAlong(const std::vector<double>& f, std::vector<double>& d, std::vector<int>& v, std::vector<double>& z) {
    // Builds the lower envelope of the parabolas rooted at each p: v lists the roots still on it,
    // and z[k] to z[k + 1] is the stretch where root v[k] is lowest. The line must have at least
    // one element. The vectors are passed in so that their storage is reused between lines.
    const int n = int(f.size());
    v.assign(size_t(n), 0);
    z.assign(size_t(n) + 1, 0);
    d.assign(size_t(n), 0);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    int k = 0;
    v[0] = 0, z[0] = -kInf, z[1] = kInf;
    for (int q = 1; q < n; ++q) {
        // An infinite parabola is never the lowest, and subtracting two infinities below would
        // give NaN.
        if (f[size_t(q)] == kInf) continue;
        for (;;) {
            if (f[size_t(v[size_t(k)])] == kInf) {  // nothing finite yet: q starts the envelope
                v[size_t(k)] = q;
                z[size_t(k)] = -kInf, z[size_t(k) + 1] = kInf;
                break;
            }
            const int p = v[size_t(k)];
            // Where the parabolas of p and q cross. For f = {0, inf, inf, 0}, q = 3 meets p = 0 at
            // 9 / 6 = 1.5, so positions 0 and 1 measure from 0, positions 2 and 3 from 3, and d =
            // {0, 1, 1, 0}.
            const double s = ((f[size_t(q)] + double(q) * q) - (f[size_t(p)] + double(p) * p)) / (2.0 * (q - p));
            // The crossing lies at or before the start of the last root's stretch, so that root is
            // lowest nowhere; it is dropped and q is tested against the one before.
            if (s <= z[size_t(k)] && k > 0) {
                --k;
                continue;
            }
            ++k;
            v[size_t(k)] = q, z[size_t(k)] = s, z[size_t(k) + 1] = kInf;
            break;
        }
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[size_t(k) + 1] < q) ++k;
        const int p = v[size_t(k)];
        d[size_t(q)] = f[size_t(p)] == kInf ? kInf : double(q - p) * (q - p) + f[size_t(p)];
    }
}

// For every pixel of the box (grown by one so that its edge is outside),
// the squared distance to the nearest pixel not in `inSet`.
struct DistanceField {
    Box box;  // the grown box
    std::vector<float> squared;
    // Takes picture coordinates, not offsets into the box.
    double at(int x, int y) const { return squared[size_t(y - box.y0) * box.width() + (x - box.x0)]; }
};

DistanceField distanceToOutside(const Blob& blob, const BlobMask& mask) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const Box b = blob.box;
    DistanceField field{{b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1}, {}};
    const int w = field.box.width(), h = field.box.height();
    field.squared.assign(size_t(w) * h, 0.f);
    std::vector<double> f, d, z;
    std::vector<int> v;
    for (int x = 0; x < w; ++x) {
        f.resize(size_t(h));
        for (int y = 0; y < h; ++y) f[size_t(y)] = mask.has(field.box.x0 + x, field.box.y0 + y) ? kInf : 0;
        distanceAlong(f, d, v, z);
        for (int y = 0; y < h; ++y) field.squared[size_t(y) * w + x] = float(d[size_t(y)]);
    }
    for (int y = 0; y < h; ++y) {
        f.assign(field.squared.begin() + ptrdiff_t(y) * w, field.squared.begin() + ptrdiff_t(y + 1) * w);
        distanceAlong(f, d, v, z);
        for (int x = 0; x < w; ++x) field.squared[size_t(y) * w + x] = float(d[size_t(x)]);
    }
    return field;
}

std::vector<int> pixelsOf(const CoverageMap& map, const Blob& blob) {
    std::vector<int> pixels;
    pixels.reserve(blob.pixelCount);
    for (const Run& r : blob.runs)
        for (int x = r.x0; x <= r.x1; ++x) pixels.push_back(r.y * map.width() + x);
    return pixels;
}

// A set of pixels together with the faint edge pixels around it.
std::vector<int> withFringe(const CoverageMap& map, const std::vector<int>& pixels) {
    std::vector<int> fringe;
    for (int i : pixels) {
        const int x = i % map.width(), y = i / map.width();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= map.width() || ny >= map.height()) continue;
                const int n = ny * map.width() + nx;
                if (!map.inside(n) && map.at(n) > 0) fringe.push_back(n);
            }
    }
    std::sort(fringe.begin(), fringe.end());
    fringe.erase(std::unique(fringe.begin(), fringe.end()), fringe.end());
    fringe.insert(fringe.end(), pixels.begin(), pixels.end());
    return fringe;
}

// The coverage-weighted area, centroid, box and shape of a set of pixels
// with its fringe.
struct Weighed {
    double area = 0, x = 0, y = 0;  // area in pixels, centroid
    Box box{0, 0, -1, -1};
    std::vector<float> shape;  // kShapeGrid² coverage over the box, scaled to it
};

Weighed weigh(const CoverageMap& map, const std::vector<int>& pixels) {
    const std::vector<int> all = withFringe(map, pixels);
    Weighed w;
    double sw = 0, sx = 0, sy = 0;
    for (int i : all) {
        const double c = map.at(i) / 255.0;
        sw += c, sx += c * (i % map.width() + 0.5), sy += c * (i / map.width() + 0.5);
    }
    if (sw <= 0) return w;
    w.area = sw, w.x = sx / sw, w.y = sy / sw;
    Box b{1 << 30, 1 << 30, -1, -1};
    for (int i : pixels) {
        const int x = i % map.width(), y = i / map.width();
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    }
    w.box = b;
    // Each cell the mean coverage over it, from 3 x 3 samples between pixel
    // middles: the same shape drawn larger, or a fraction of a pixel further
    // along, gives about the same cells.
    const InkView view = map.view();
    auto coverageAt = [&](double x, double y) {
        const int i = int(std::floor(x - 0.5)), j = int(std::floor(y - 0.5));
        const double fx = x - 0.5 - i, fy = y - 0.5 - j;
        return (1 - fy) * ((1 - fx) * view.at(i, j) + fx * view.at(i + 1, j)) +
               fy * ((1 - fx) * view.at(i, j + 1) + fx * view.at(i + 1, j + 1));
    };
    w.shape.assign(size_t(kShapeGrid) * kShapeGrid, 0.f);
    const double bw = b.width(), bh = b.height();
    for (int j = 0; j < kShapeGrid; ++j)
        for (int i = 0; i < kShapeGrid; ++i) {
            double sum = 0;
            for (int sj = 0; sj < 3; ++sj)
                for (int si = 0; si < 3; ++si)
                    sum += coverageAt(b.x0 + (i + (si + 0.5) / 3) * bw / kShapeGrid,
                                      b.y0 + (j + (sj + 0.5) / 3) * bh / kShapeGrid);
            w.shape[size_t(j) * kShapeGrid + i] = float(sum / 9);
        }
    return w;
}

// Plotting tools draw every marker of a series at a pixel's middle, so
// the markers come out pixel for pixel alike: a blob whose coverage over
// its box and the ring around it (all that its weighing reads) repeats one
// weighed before is that one moved. Only so many shapes are kept: on a
// resampled or JPEG copy hardly two are alike.
class WeighedShapes {
public:
    Weighed weigh(const CoverageMap& map, const Blob& blob) {
        const Box b = blob.box;
        if (b.width() > kLargestKept || b.height() > kLargestKept) return trace::weigh(map, pixelsOf(map, blob));
        // The box, the blob's first pixel (which of the components in the
        // box it is) and the coverage of the box grown by one.
        key_.clear();
        key_.push_back(char(b.width())), key_.push_back(char(b.height()));
        key_.push_back(char(blob.runs.front().x0 - b.x0)), key_.push_back(char(blob.runs.front().y - b.y0));
        const InkView view = map.view();
        for (int y = b.y0 - 1; y <= b.y1 + 1; ++y) {
            if (y < 0 || y >= view.height || b.x0 < 1 || b.x1 + 1 >= view.width) {
                for (int x = b.x0 - 1; x <= b.x1 + 1; ++x) key_.push_back(char(uint8_t(view.at(x, y) * 255 + 0.5)));
                continue;
            }
            key_.append(reinterpret_cast<const char*>(view.cover) + size_t(y) * view.width + (b.x0 - 1), size_t(b.width() + 2));
        }
        auto known = known_.find(key_);
        if (known == known_.end()) {
            Weighed w = trace::weigh(map, pixelsOf(map, blob));
            if (known_.size() >= kMostKept) return w;
            w.x -= b.x0, w.y -= b.y0;
            w.box = {w.box.x0 - b.x0, w.box.y0 - b.y0, w.box.x1 - b.x0, w.box.y1 - b.y0};
            known = known_.emplace(key_, std::move(w)).first;
        }
        Weighed w = known->second;
        w.x += b.x0, w.y += b.y0;
        w.box = {w.box.x0 + b.x0, w.box.y0 + b.y0, w.box.x1 + b.x0, w.box.y1 + b.y0};
        return w;
    }

private:
    static constexpr int kLargestKept = 64;   // box side, pixels
    static constexpr size_t kMostKept = 4096;  // shapes
    std::unordered_map<std::string, Weighed> known_;
    std::string key_;
};

// How much two shapes scaled to their boxes have in common: 1 alike, 0
// nothing (an x against a +, a glyph against a disc).
double shapeMatch(const Weighed& a, const Weighed& b) {
    double both = 0, either = 0;
    for (size_t k = 0; k < a.shape.size(); ++k) {
        both += std::min(a.shape[k], b.shape[k]);
        either += std::max(a.shape[k], b.shape[k]);
    }
    return either > 0 ? both / either : 0;
}

// Where one edge of a shape lies, from its ink per row (or column)
// `first`, `second`, `third` counted inwards from that edge: past a flat
// edge the ink per row is constant and the edge row holds its share of it;
// towards a vertex it falls linearly to nothing at the vertex.
struct Edge {
    double inset;  // from the outer side of the edge row
    bool vertex;
};

Edge edgeFromProfile(double first, double second, double third) {
    const double growth = third - second;
    if (growth > kVertexGrowth * second && growth > 0) return {1.5 - second / growth, true};
    return {second > 0 ? 1 - std::min(1.0, first / second) : 0, false};
}

// The middle of the shape's box less its centroid, along one axis, from
// its ink per row: where a plotting tool put the marker's data point. A
// shape with a vertex on one side and a flat side on the other (a
// triangle) has it off the centroid; a symmetric one (a disc, a square, a
// cross) has it at the centroid, which is the more precise of the two.
double boxMiddleOffset(const std::vector<double>& profile, int origin, double centroid) {
    const size_t n = profile.size();
    if (n < 4) return 0;
    double sw = 0, m2 = 0, m3 = 0;
    for (size_t i = 0; i < n; ++i) sw += profile[i];
    for (size_t i = 0; i < n; ++i) {
        const double d = origin + i + 0.5 - centroid;
        m2 += profile[i] * d * d, m3 += profile[i] * d * d * d;
    }
    if (sw <= 0 || m2 <= 0 || std::fabs(m3 / sw / std::pow(m2 / sw, 1.5)) < kTriangleSkew) return 0;
    const Edge lead = edgeFromProfile(profile[0], profile[1], profile[2]);
    const Edge trail = edgeFromProfile(profile[n - 1], profile[n - 2], profile[n - 3]);
    if (lead.vertex == trail.vertex) return 0;
    return origin + 0.5 * (lead.inset + (double(n) - trail.inset)) - centroid;
}

// The box middle less the centroid of a marker's pixels (with fringe).
std::pair<double, double> boxMiddleOffset(const CoverageMap& map, const std::vector<int>& pixels, const Weighed& w) {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int i : pixels) {
        const int x = i % map.width(), y = i / map.width();
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    std::vector<double> columns(size_t(x1 - x0 + 1), 0.0), rows(size_t(y1 - y0 + 1), 0.0);
    for (int i : pixels) {
        const double c = map.at(i) / 255.0;
        columns[size_t(i % map.width() - x0)] += c, rows[size_t(i / map.width() - y0)] += c;
    }
    return {boxMiddleOffset(columns, x0, w.x), boxMiddleOffset(rows, y0, w.y)};
}

// The pieces a blob falls into under an opening of radius r: each core (the
// pixels farther than r from the blob's outside, one 8-connected group)
// grown back by r within the blob.
std::vector<std::vector<int>> split(const CoverageMap& map, const Blob& blob, const BlobMask& mask, double r,
                                    const DistanceField& field) {
    const Box g = field.box;
    const int w = g.width(), h = g.height();
    std::vector<int> core(size_t(w) * h, -1);
    std::vector<std::vector<int>> cores;
    const double r2 = r * r;
    std::vector<int> stack;
    for (const Run& run : blob.runs)
        for (int px = run.x0; px <= run.x1; ++px) {
            const int x = px - g.x0, y = run.y - g.y0;
            if (field.squared[size_t(y) * w + x] <= r2 || core[size_t(y) * w + x] >= 0) continue;
            const int id = int(cores.size());
            cores.emplace_back();
            stack.assign(1, y * w + x);
            core[size_t(y) * w + x] = id;
            while (!stack.empty()) {
                const int c = stack.back();
                stack.pop_back();
                cores.back().push_back(c);
                const int cx = c % w, cy = c / w;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const int n = ny * w + nx;
                        if (core[size_t(n)] < 0 && field.squared[size_t(n)] > r2) core[size_t(n)] = id, stack.push_back(n);
                    }
            }
        }
    std::vector<std::vector<int>> pieces;
    const int reach = int(std::ceil(r));
    std::vector<int>& mark = core;  // reused: cores are copied out above
    std::fill(mark.begin(), mark.end(), -1);
    for (size_t id = 0; id < cores.size(); ++id) {
        std::vector<int> piece;
        for (int c : cores[id]) {
            const int cx = c % w, cy = c / w;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    if (dx * dx + dy * dy > r2) continue;
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || mark[size_t(ny) * w + nx] == int(id)) continue;
                    const int picX = nx + g.x0, picY = ny + g.y0;
                    if (!mask.has(picX, picY)) continue;
                    mark[size_t(ny) * w + nx] = int(id);
                    piece.push_back(picY * map.width() + picX);
                }
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The boxes of strong or faint lines too short to be the plot's frame or
// grid (a legend's box, an inset): a marker inside one that does not hold
// the click is a legend's sample, not data. The lines that may make them:
// those shorter than the frame, and the strong ones of `shortSides` too
// short to be lines at all at the picture's size (a small legend's sides on
// a large picture; a faint one that short may be a piece of a grid line).
std::vector<StraightLine> boxLines(const StraightLines& lines, const StraightLines& shortSides, int width, int height) {
    double longest[2] = {0, 0};
    for (const StraightLine& l : lines.lines()) longest[l.horizontal] = std::max(longest[l.horizontal], l.length());
    std::vector<StraightLine> shorter;
    for (const StraightLine& l : lines.lines())
        if (l.length() < kFrameShare * longest[l.horizontal]) shorter.push_back(l);
    for (const StraightLine& l : shortSides.lines())
        if (l.strong && l.length() < StraightLines::minLength(l.horizontal ? width : height)) shorter.push_back(l);
    return shorter;
}

// The smallest box of `lines` around p, of sides at least `clearance` from
// it: a legend's sample lies well inside its box, and a marker that a line
// crosses (a grid line on a JPEG copy, in pieces too short for a grid) is
// not in a box of that line. A box's sides end at its corners, or run on
// across a bridged gap into a line beside them (a legend's box under the
// plot's frame); pieces of a grid that cross one another run on further,
// and so do the sides of a legend's box past a stroke of its text.
std::optional<PlotArea> smallBoxAround(const std::vector<StraightLine>& lines, RealPoint p, double clearance) {
    constexpr int kCornerSlack = 2 * (StraightLines::kMaxGap + 1);
    constexpr size_t kNearest = 4;  // lines tried on each side
    std::vector<const StraightLine*> sides[4];  // above, below, left, right; nearest first
    const double x = double(p.x), y = double(p.y);
    for (const StraightLine& l : lines) {
        const double along = l.horizontal ? x : y, across = l.horizontal ? y : x;
        if (along < l.from || along > l.to + 1) continue;
        if (l.across1 + 1 <= across - clearance) sides[l.horizontal ? 0 : 2].push_back(&l);
        if (l.across0 >= across + clearance) sides[l.horizontal ? 1 : 3].push_back(&l);
    }
    for (int k = 0; k < 4; ++k) {
        auto nearer = [k](const StraightLine* a, const StraightLine* b) {
            return k % 2 == 0 ? a->across1 > b->across1 : a->across0 < b->across0;
        };
        std::sort(sides[k].begin(), sides[k].end(), nearer);
        if (sides[k].empty()) return std::nullopt;
        if (sides[k].size() > kNearest) sides[k].resize(kNearest);
    }
    auto endsAtCorners = [](const StraightLine& side, const StraightLine& first, const StraightLine& last) {
        return side.from >= first.across0 - kCornerSlack && side.to <= last.across1 + kCornerSlack;
    };
    std::optional<PlotArea> best;
    for (const StraightLine* top : sides[0])
        for (const StraightLine* bottom : sides[1])
            for (const StraightLine* left : sides[2])
                for (const StraightLine* right : sides[3]) {
                    if (!endsAtCorners(*top, *left, *right) || !endsAtCorners(*bottom, *left, *right) ||
                        !endsAtCorners(*left, *top, *bottom) || !endsAtCorners(*right, *top, *bottom))
                        continue;
                    const PlotArea box{double(left->across1 + 1), double(top->across1 + 1), double(right->across0),
                                       double(bottom->across0)};
                    if (!best || (box.x1 - box.x0) * (box.y1 - box.y0) < (best->x1 - best->x0) * (best->y1 - best->y0))
                        best = box;
                }
    return best;
}

bool sameBox(const std::optional<PlotArea>& a, const std::optional<PlotArea>& b) {
    if (!a || !b) return !a && !b;
    return a->x0 == b->x0 && a->y0 == b->y0 && a->x1 == b->x1 && a->y1 == b->y1;
}

// The mean colour of a blob's pixels in the picture: ink of another colour
// that the clicked one's tolerance still takes in part (a dark green beside
// a blue on a JPEG copy) is told by it.
struct ColourSum {
    uint64_t r = 0, g = 0, b = 0, n = 0;
    void add(uint32_t c) { r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF, ++n; }
    uint32_t mean() const {
        return n ? platform::rgb(uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n)) : 0;
    }
};

uint32_t meanColour(const platform::Bitmap& picture, const Blob& blob) {
    ColourSum sum;
    for (const Run& r : blob.runs) {
        const uint32_t* row = picture.row(r.y);
        for (int x = r.x0; x <= r.x1; ++x) sum.add(row[x]);
    }
    return sum.mean();
}

uint32_t meanColour(const platform::Bitmap& picture, const std::vector<int>& pixels) {
    ColourSum sum;
    for (int i : pixels) sum.add(picture.at(i % picture.width(), i / picture.width()));
    return sum.mean();
}

// Whether two colours, as seen from the background, lie within
// kMaxInkAngle of each other: the mean colours of the markers of one
// series do also on a JPEG copy (3.5 degrees), a dark ink of another hue
// that the clicked colour's tolerance takes in part lies further (13 and
// more).
bool sameHue(uint32_t a, uint32_t b, uint32_t background) {
    static const double kMinCosine = std::cos(kMaxInkAngle * 3.14159265358979 / 180);
    double dot = 0, aa = 0, bb = 0;
    for (int shift : {16, 8, 0}) {
        const double da = double((background >> shift) & 0xFF) - double((a >> shift) & 0xFF);
        const double db = double((background >> shift) & 0xFF) - double((b >> shift) & 0xFF);
        dot += da * db, aa += da * da, bb += db * db;
    }
    return aa > 0 && bb > 0 && dot > 0 && dot * dot >= kMinCosine * kMinCosine * aa * bb;
}

// The clicked marker, the kind every other one is measured against.
struct Kind {
    Weighed weighed;
    double radius = 1;  // of the opening
    bool thin = false;  // drawn with thin strokes: never opened
    double offsetX = 0, offsetY = 0;  // box middle minus centroid
    uint32_t colour = 0;              // the mean of its pixels
};

struct Centre {
    double x, y;
    bool operator<(const Centre& o) const { return x < o.x || (x == o.x && y < o.y); }
};

// Counted into a bucket per column of pixels, then sorted within each
// (blobs end row by row, so a column's markers mostly come in order); in
// plain doubles, since the extended coordinates are slow to compare.
std::vector<RealPoint> inXOrder(std::vector<Centre> centres, int width) {
    std::vector<size_t> start(size_t(width) + 1, 0);
    std::vector<uint32_t> columns(centres.size());
    for (size_t i = 0; i < centres.size(); ++i) {
        columns[i] = uint32_t(std::clamp(int(std::floor(centres[i].x)), 0, width - 1));
        ++start[columns[i] + 1];
    }
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    std::vector<Centre> sorted(centres.size());
    std::vector<size_t> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < centres.size(); ++i) sorted[next[columns[i]]++] = centres[i];
    for (size_t c = 0; c + 1 < start.size(); ++c) {
        const auto from = sorted.begin() + ptrdiff_t(start[c]), to = sorted.begin() + ptrdiff_t(start[c + 1]);
        if (!std::is_sorted(from, to)) std::sort(from, to);
    }
    std::vector<RealPoint> points;
    points.reserve(sorted.size());
    for (const Centre& c : sorted) points.push_back({c.x, c.y});
    return points;
}

}  // namespace

FoundMarkers findMarkers(const platform::Bitmap& picture, RealPoint click, const WorkHooks& hooks,
                         const MarkerSearchLimits& limits) {
    FoundMarkers found;
    if (picture.empty()) return found;
    const int px = int(std::floor(double(click.x))), py = int(std::floor(double(click.y)));
    if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) return found;

    // The ring lies beyond markers of up to about 40 pixels across.
    const uint32_t background = localBackground(picture, px, py, 24);
    uint32_t colour;
    if (!sampleStrokeColour(picture, px, py, background, 3, colour)) return found;
    const StrokeInk ink(colour, background);
    if (!ink.distinct()) return found;
    found.colour = colour;

    const auto [lines, shortSides] = StraightLines::find(picture, background, hooks, found.cancelled, kShortestLegendSide);
    if (found.cancelled) return found;
    PlotArea area = plotAreaAround(lines, click, picture.width(), picture.height());
    const bool framed = area.x0 > 0 || area.y0 > 0 || area.x1 < picture.width() || area.y1 < picture.height();
    if (!framed && limits.calibrated) area = *limits.calibrated;
    const std::vector<StraightLine> legendLines = boxLines(lines, shortSides, picture.width(), picture.height());

    const CoverageMap map(picture, ink, hooks, found.cancelled);
    if (found.cancelled) return found;

    // The clicked blob: under the click or the nearest within 3 pixels.
    int seed = -1;
    for (int d2 = 0, best = 1 << 30; d2 <= 9 && seed < 0; ++d2)
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = px + dx, y = py + dy;
                if (dx * dx + dy * dy != d2 || x < 0 || y < 0 || x >= map.width() || y >= map.height()) continue;
                if (map.inside(x, y) && d2 < best) best = d2, seed = y * map.width() + x;
            }
    if (seed < 0) return found;
    const int seedX = seed % map.width(), seedY = seed / map.width();

    // Its size: the largest disc inside it sets the opening, and the piece
    // the click is in after the opening is the marker itself.
    std::optional<Kind> kind;
    std::optional<MarkerTemplate> clickedMarker;
    forEachBlob(map, hooks, 0.3, 0.4, found.cancelled, [&](const Blob& blob) {
        if (blob.box.y0 > seedY || blob.box.y1 < seedY || blob.box.x0 > seedX || blob.box.x1 < seedX ||
            !blob.contains(seedX, seedY))
            return true;
        if (blob.runs.empty() || blob.box.area() > kMaxBlobBox) return false;
        const BlobMask mask(blob, 1);
        const DistanceField field = distanceToOutside(blob, mask);
        double inscribed2 = 0;
        for (const Run& r : blob.runs)
            for (int x = r.x0; x <= r.x1; ++x) inscribed2 = std::max(inscribed2, field.at(x, r.y));
        Kind k;
        k.thin = std::sqrt(inscribed2) <= kThinRadius;
        k.radius = std::max(1.0, kCoreShare * std::sqrt(inscribed2));
        const std::vector<int> all = pixelsOf(map, blob);
        const auto pieces = k.thin ? std::vector<std::vector<int>>{} : split(map, blob, mask, k.radius, field);
        const std::vector<int>* piece = &all;
        if (pieces.size() > 1 || (pieces.size() == 1 && all.size() > 2 * pieces[0].size())) {
            piece = &pieces[0];
            for (const auto& p : pieces)
                if (std::find(p.begin(), p.end(), seed) != p.end()) piece = &p;
        }
        k.weighed = weigh(map, *piece);
        k.colour = meanColour(picture, *piece);
        std::tie(k.offsetX, k.offsetY) = boxMiddleOffset(map, withFringe(map, *piece), k.weighed);
        clickedMarker.emplace(map.view(), withFringe(map, *piece));
        kind = std::move(k);
        return false;
    });
    if (found.cancelled || !kind) {
        found.centres.clear();
        return found;
    }
    found.area = clickedMarker->area();
    const double clearance = 0.5 * std::max(kind->weighed.box.width(), kind->weighed.box.height());
    const std::optional<PlotArea> clickedBox = smallBoxAround(legendLines, click, clearance);
    const double minArea = kMinAreaRatio * found.area, maxArea = kMaxAreaRatio * found.area;
    const Box& kindBox = kind->weighed.box;
    auto sized = [&](const Weighed& w) { return w.area >= minArea && w.area <= maxArea; };
    auto ofTheKind = [&](const Weighed& w) {
        auto within = [](double a, double b) { return a <= b * kBoxFactor + 1 && b <= a * kBoxFactor + 1; };
        return sized(w) && within(w.box.width(), kindBox.width()) && within(w.box.height(), kindBox.height()) &&
               shapeMatch(w, kind->weighed) >= kMinShapeMatch;
    };
    // Larger than the kind, with its proportions, its share of the box
    // inked and its shape.
    auto fill = [](const Weighed& w) { return w.area / double(w.box.area()); };
    auto largerOfTheShape = [&](const Weighed& w) {
        const double aspect = double(w.box.width()) / w.box.height(), kindAspect = double(kindBox.width()) / kindBox.height();
        return (w.box.width() > kindBox.width() * kBoxFactor + 1 || w.box.height() > kindBox.height() * kBoxFactor + 1) &&
               std::fabs(aspect / kindAspect - 1) < kSameProportions &&
               std::fabs(fill(w) / fill(kind->weighed) - 1) < kSameProportions && shapeMatch(w, kind->weighed) >= kSameShape;
    };
    std::vector<Centre> centres;
    auto take = [&](double x, double y) {
        const Centre c{x + kind->offsetX, y + kind->offsetY};
        const RealPoint p{c.x, c.y};
        if (!area.contains(p) || !sameBox(smallBoxAround(legendLines, p, clearance), clickedBox)) return;
        centres.push_back(c);
    };

    WeighedShapes shapes;
    forEachBlob(map, hooks, 0.4, 1.0, found.cancelled, [&](const Blob& blob) {
        if (double(blob.pixelCount) < minArea * 0.5) return true;  // a speck: even with its edge it cannot reach the size
        if (blob.runs.empty() || blob.box.area() > kMaxBlobBox) return true;
        if (!sameHue(meanColour(picture, blob), kind->colour, background)) return true;
        // A blob of the kind's size and shape is one marker, taken at once;
        // others are opened, and taken whole when that leaves one piece.
        const Weighed whole = shapes.weigh(map, blob);
        if (whole.area <= kOverlapsFrom * found.area && ofTheKind(whole)) {
            take(whole.x, whole.y);
            return centres.size() <= limits.maxMarkers;
        }
        const std::vector<int> all = pixelsOf(map, blob);
        const BlobMask mask(blob, 1);
        std::vector<std::vector<int>> pieces;
        bool oneBlob = false;
        if (!kind->thin) {
            pieces = split(map, blob, mask, kind->radius, distanceToOutside(blob, mask));
            oneBlob = pieces.size() <= 1 && sized(whole);
        }
        if (oneBlob || pieces.empty()) pieces.assign(1, all);
        for (const std::vector<int>& region : pieces) {
            const Weighed w = oneBlob ? whole : weigh(map, region);
            // Larger than one marker by more than markers vary: perhaps
            // several that overlap.
            if (largerOfTheShape(w)) continue;
            if (w.area > kOverlapsFrom * found.area) {
                const std::vector<RealPoint> copies = clickedMarker->split(map.view(), region);
                if (!copies.empty()) {
                    for (const RealPoint& c : copies) take(double(c.x), double(c.y));
                    continue;
                }
            }
            if (ofTheKind(w)) take(w.x, w.y);
        }
        return centres.size() <= limits.maxMarkers;
    });
    if (found.cancelled) return found;
    if (centres.size() > limits.maxMarkers) {
        found.tooMany = true;
        return found;
    }
    found.centres = inXOrder(std::move(centres), picture.width());
    hooks.report(1.0);
    return found;
}

}  // namespace trace
