/*
 * Turns one click into the centres of similar markers in two passes over shared per-pixel tables.
 * The picture becomes one coverage byte per pixel, and a flood fill then groups well-covered
 * pixels into blobs, with a label table giving the blob number at every pixel index. The clicked
 * blob is measured first, because the opening radius, the accepted area range and the template for
 * overlaps all come from it. The second pass opens each blob of sufficient size with that radius,
 * weighs the whole or its pieces, and keeps those of fitting size or the copies fitted to them.
 * Progress runs from 0 to 0.5 while coverage is computed and from 0.5 to 1 over the blobs; a stop
 * request leaves no centres.
 */
#include "trace/MarkerSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "trace/MarkerTemplate.h"
#include "trace/StrokeInk.h"

namespace trace {

namespace {

// Fainter pixels join no blob, but still count towards area and centroid through withFringe.
constexpr uint8_t kInside = 128;  // coverage (of 255) from which a pixel belongs to a blob
constexpr int kPollRows = 64;
// Must stay below 1, or the marker would lose its own core. An inscribed radius of 5 gives an
// opening radius of 3.
constexpr double kCoreShare = 0.6;  // opening radius, as a share of the clicked marker's inscribed radius
// Area, in clicked markers, from which a blob may be several overlapping
// markers: two that overlap by half their size cover 1.6 times one.
constexpr double kOverlapsFrom = 1.25;

// Also used for boxes grown past the picture, so the corners may be -1 or equal to the picture's
// width or height.
struct Box {
    int x0, y0, x1, y1;  // inclusive
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

// One connected blob of well-covered pixels (8-neighbours).
struct Blob {
    std::vector<int> pixels;  // indices into the picture
    Box box;
};

// Holds coverage scaled to 0..255, indexed row by row like the picture. When the constructor sets
// `cancelled`, the rows not yet reached are still 0, so the caller must check the flag before
// using the map. The flag is never reset here.
class CoverageMap {
public:
    CoverageMap(const platform::Bitmap& picture, const StrokeInk& ink, const WorkHooks& hooks, bool& cancelled)
        : width_(picture.width()), height_(picture.height()), cover_(size_t(width_) * height_) {
        for (int y = 0; y < height_; ++y) {
            if (y % kPollRows == 0) {
                if (hooks.stopRequested()) {
                    cancelled = true;
                    return;
                }
                hooks.report(0.5 * y / height_);
            }
            const uint32_t* row = picture.row(y);
            uint8_t* out = &cover_[size_t(y) * width_];
            for (int x = 0; x < width_; ++x) out[x] = uint8_t(std::lround(ink.coverage(row[x]) * 255.f));
        }
    }
    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t at(int index) const { return cover_[size_t(index)]; }
    bool inside(int index) const { return cover_[size_t(index)] >= kInside; }
    InkView view() const { return {cover_.data(), width_, height_}; }

private:
    int width_, height_;
    std::vector<uint8_t> cover_;
};

// Scans in row order and fills from each unlabelled inside pixel. A blob's number is its position
// in the returned vector, and blobOf holds that number or -1 for pixels in no blob. The explicit
// stack keeps a large blob from exhausting the call stack.
std::vector<Blob> findBlobs(const CoverageMap& map, std::vector<int>& blobOf) {
    std::vector<Blob> blobs;
    blobOf.assign(size_t(map.width()) * map.height(), -1);
    std::vector<int> stack;
    for (int start = 0; start < map.width() * map.height(); ++start) {
        if (!map.inside(start) || blobOf[size_t(start)] >= 0) continue;
        Blob blob;
        blob.box = {start % map.width(), start / map.width(), start % map.width(), start / map.width()};
        const int id = int(blobs.size());
        stack.assign(1, start);
        // Pixels are labelled when pushed, not when popped, so none enters the stack twice and
        // pixels.size() is a true count.
        blobOf[size_t(start)] = id;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            blob.pixels.push_back(i);
            const int x = i % map.width(), y = i / map.width();
            blob.box = {std::min(blob.box.x0, x), std::min(blob.box.y0, y), std::max(blob.box.x1, x),
                        std::max(blob.box.y1, y)};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Without the column check, index arithmetic would wrap to the far end of a
                    // neighbouring row and join unrelated blobs.
                    if (nx < 0 || ny < 0 || nx >= map.width() || ny >= map.height()) continue;
                    const int n = ny * map.width() + nx;
                    if (map.inside(n) && blobOf[size_t(n)] < 0) blobOf[size_t(n)] = id, stack.push_back(n);
                }
        }
        blobs.push_back(std::move(blob));
    }
    return blobs;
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
    std::vector<double> squared;
    // Takes picture coordinates, not offsets into the box.
    double at(int x, int y) const { return squared[size_t(y - box.y0) * box.width() + (x - box.x0)]; }
};

// Works in two passes: columns give the squared vertical distance, and rows add the squared
// horizontal one by taking the column result as f. For a solid 3 by 3 block the middle pixel gets
// 4 and the eight around it get 1.
template <class InSet>
DistanceField distanceToOutside(Box b, InSet&& inSet) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    DistanceField field{{b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1}, {}};
    const int w = field.box.width(), h = field.box.height();
    field.squared.assign(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) field.squared[size_t(y) * w + x] = inSet(field.box.x0 + x, field.box.y0 + y) ? kInf : 0;
    std::vector<double> f, d, z;
    std::vector<int> v;
    for (int x = 0; x < w; ++x) {
        f.resize(size_t(h));
        for (int y = 0; y < h; ++y) f[size_t(y)] = field.squared[size_t(y) * w + x];
        distanceAlong(f, d, v, z);
        for (int y = 0; y < h; ++y) field.squared[size_t(y) * w + x] = d[size_t(y)];
    }
    for (int y = 0; y < h; ++y) {
        f.assign(field.squared.begin() + ptrdiff_t(y) * w, field.squared.begin() + ptrdiff_t(y + 1) * w);
        distanceAlong(f, d, v, z);
        std::copy(d.begin(), d.end(), field.squared.begin() + ptrdiff_t(y) * w);
    }
    return field;
}

// A set of pixels together with the faint edge pixels around it.
std::vector<int> withFringe(const CoverageMap& map, const std::vector<int>& pixels, const std::vector<int>& blobOf) {
    std::vector<int> fringe;
    for (int i : pixels) {
        const int x = i % map.width(), y = i / map.width();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= map.width() || ny >= map.height()) continue;
                const int n = ny * map.width() + nx;
                // Pixels of any blob are excluded, so a neighbouring marker adds nothing, and
                // neither does the rest of a blob when only a piece of it is given. A faint pixel
                // between two blobs counts for both.
                if (blobOf[size_t(n)] < 0 && map.at(n) > 0) fringe.push_back(n);
            }
    }
    // A faint pixel is met once per neighbour in the set; left in, the repeats would inflate the
    // area and pull the centroid. The set's own pixels have blob labels, so appending them
    // afterwards adds no duplicates.
    std::sort(fringe.begin(), fringe.end());
    fringe.erase(std::unique(fringe.begin(), fringe.end()), fringe.end());
    fringe.insert(fringe.end(), pixels.begin(), pixels.end());
    return fringe;
}

struct Weighed {
    double area = 0, x = 0, y = 0;  // area in pixels, centroid
};

// The coverage-weighted area and centroid of a set of pixels with its fringe.
Weighed weigh(const CoverageMap& map, const std::vector<int>& pixels, const std::vector<int>& blobOf) {
    double sw = 0, sx = 0, sy = 0;
    for (int i : withFringe(map, pixels, blobOf)) {
        const double w = map.at(i) / 255.0;
        // The half puts the weight at the pixel's middle: a lone pixel at (3, 7) has its centroid
        // at (3.5, 7.5).
        sw += w, sx += w * (i % map.width() + 0.5), sy += w * (i / map.width() + 0.5);
    }
    if (sw <= 0) return {};
    return {sw, sx / sw, sy / sw};
}

// The pieces a blob falls into under an opening of radius r: each core (the
// pixels farther than r from the blob's outside, one 8-connected group)
// grown back by r within the blob.
struct Split {
    std::vector<std::vector<int>> pieces;
};

// `field` must be the distance field of this same blob, as the core and mark grids share its
// layout. The result has one piece per core, and none when no pixel lies deeper than r.
Split split(const CoverageMap& map, const Blob& blob, int blobId, const std::vector<int>& blobOf, double r,
            const DistanceField& field) {
    const Box g = field.box;
    const int w = g.width(), h = g.height();
    std::vector<int> core(size_t(w) * h, -1);
    std::vector<std::vector<int>> cores;
    const double r2 = r * r;
    std::vector<int> stack;
    for (int i : blob.pixels) {
        const int x = i % map.width() - g.x0, y = i / map.width() - g.y0;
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
    Split result;
    const int reach = int(std::ceil(r));
    std::vector<int> mark(size_t(w) * h, -1);
    for (size_t id = 0; id < cores.size(); ++id) {
        std::vector<int> piece;
        for (int c : cores[id]) {
            const int cx = c % w, cy = c / w;
            // A core pixel is farther than r from everything outside the blob, so the disc laid
            // around it stays within the blob.
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    if (dx * dx + dy * dy > r2) continue;
                    const int nx = cx + dx, ny = cy + dy;
                    // The mark keeps a pixel from entering the same piece twice. It remembers just
                    // the latest piece, so two pieces from nearby cores may share pixels.
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || mark[size_t(ny) * w + nx] == int(id)) continue;
                    const int picX = nx + g.x0, picY = ny + g.y0;
                    if (picX < 0 || picY < 0 || picX >= map.width() || picY >= map.height()) continue;
                    const int i = picY * map.width() + picX;
                    if (blobOf[size_t(i)] != blobId) continue;
                    mark[size_t(ny) * w + nx] = int(id);
                    piece.push_back(i);
                }
        }
        result.pieces.push_back(std::move(piece));
    }
    return result;
}

DistanceField fieldOf(const CoverageMap& map, const Blob& blob, int blobId, const std::vector<int>& blobOf) {
    // The bounds tests must come before the lookup, since the grown box can reach one pixel past
    // the picture. They also make the picture's border count as outside, so a marker cut off by it
    // is eroded from that side too.
    return distanceToOutside(blob.box, [&](int x, int y) {
        return x >= 0 && y >= 0 && x < map.width() && y < map.height() && blobOf[size_t(y) * map.width() + x] == blobId;
    });
}

}  // namespace

FoundMarkers findMarkers(const platform::Bitmap& picture, RealPoint click, const WorkHooks& hooks) {
    FoundMarkers found;
    if (picture.empty()) return found;
    // Rounding down, not towards zero, makes a click at -0.4 fall on pixel -1 and be rejected
    // rather than land on pixel 0.
    const int px = int(std::floor(double(click.x))), py = int(std::floor(double(click.y)));
    if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) return found;

    // The ring lies beyond markers of up to about 40 pixels across.
    const uint32_t background = localBackground(picture, px, py, 24);
    uint32_t colour;
    if (!sampleStrokeColour(picture, px, py, background, 3, colour)) return found;
    const StrokeInk ink(colour, background);
    if (!ink.distinct()) return found;
    found.colour = colour;

    const CoverageMap map(picture, ink, hooks, found.cancelled);
    // The map is incomplete at this point, and blobs found in it would be cut short. The colour
    // stays set in the cancelled result.
    if (found.cancelled) return found;
    std::vector<int> blobOf;
    const std::vector<Blob> blobs = findBlobs(map, blobOf);

    // The clicked blob: under the click or the nearest within 3 pixels.
    int clicked = -1, clickedPixel = -1;
    // Tries squared distances in rising order and stops after the first one with a hit, so the
    // nearest blob wins; within one distance the topmost, then leftmost, pixel is taken. Offsets
    // such as (3, 3), at 18, are out of reach.
    for (int d2 = 0, best = 1 << 30; d2 <= 9 && clicked < 0; ++d2)
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = px + dx, y = py + dy;
                if (dx * dx + dy * dy != d2 || x < 0 || y < 0 || x >= map.width() || y >= map.height()) continue;
                const int i = y * map.width() + x;
                if (blobOf[size_t(i)] >= 0 && d2 < best) best = d2, clicked = blobOf[size_t(i)], clickedPixel = i;
            }
    if (clicked < 0) return found;

    // Its size: the largest disc inside it sets the opening, and the piece
    // the click is in after the opening is the marker itself.
    const DistanceField clickedField = fieldOf(map, blobs[size_t(clicked)], clicked, blobOf);
    double inscribed2 = 0;
    for (int i : blobs[size_t(clicked)].pixels)
        inscribed2 = std::max(inscribed2, clickedField.at(i % map.width(), i / map.width()));
    // A 9 by 9 square has squared depth 25, hence radius 3. A lone pixel would give 0.6 and is
    // raised to 1, which leaves it no core; such tiny markers are then handled as whole blobs.
    const double radius = std::max(1.0, kCoreShare * std::sqrt(inscribed2));
    const Split clickedSplit = split(map, blobs[size_t(clicked)], clicked, blobOf, radius, clickedField);
    // Stays the whole blob unless the opening separates something substantial, because opening
    // rounds off corners that belong to the marker.
    const std::vector<int>* clickedPiece = &blobs[size_t(clicked)].pixels;
    // A single piece replaces the blob if the blob has more than twice its pixels: a marker of 80
    // pixels on a line that brings the blob to 200 is cut out, one in a blob of 150 is not.
    if (clickedSplit.pieces.size() > 1 ||
        (clickedSplit.pieces.size() == 1 && blobs[size_t(clicked)].pixels.size() > 2 * clickedSplit.pieces[0].size())) {
        for (const auto& piece : clickedSplit.pieces)
            if (std::find(piece.begin(), piece.end(), clickedPixel) != piece.end()) clickedPiece = &piece;
        // The clicked pixel can lie in no piece, for instance on the line between markers; the
        // first piece then serves as the model.
        if (clickedPiece == &blobs[size_t(clicked)].pixels) clickedPiece = &clickedSplit.pieces[0];
    }
    const MarkerTemplate clickedMarker(map.view(), withFringe(map, *clickedPiece, blobOf));
    found.area = clickedMarker.area();
    // For a clicked area of 80, sizes from 40 to 160 are accepted.
    const double minArea = kMinAreaRatio * found.area, maxArea = kMaxAreaRatio * found.area;
    auto sized = [&](const Weighed& w) { return w.area >= minArea && w.area <= maxArea; };

    for (size_t id = 0; id < blobs.size(); ++id) {
        if (id % 256 == 0) {
            if (hooks.stopRequested()) {
                found.cancelled = true;
                // Centres gathered so far are dropped, so a cancelled result is never mistaken for
                // a short but complete one.
                found.centres.clear();
                return found;
            }
            hooks.report(0.5 + 0.5 * double(id) / double(blobs.size()));
        }
        const Blob& blob = blobs[id];
        if (blob.pixels.size() < minArea * 0.5) continue;  // a speck: even with its edge it cannot reach the size
        const Weighed whole = weigh(map, blob.pixels, blobOf);
        const Split parts = split(map, blob, int(id), blobOf, radius, fieldOf(map, blob, int(id), blobOf));
        // A blob of fitting size with at most one core is measured whole, keeping corners the
        // opening would remove. Otherwise the pieces are judged one by one, and an oversized blob
        // without a core yields nothing.
        const bool oneBlob = parts.pieces.size() <= 1 && sized(whole);
        std::vector<const std::vector<int>*> regions{&blob.pixels};
        if (!oneBlob) {
            regions.clear();
            for (const auto& piece : parts.pieces) regions.push_back(&piece);
        }
        for (const std::vector<int>* region : regions) {
            const Weighed w = oneBlob ? whole : weigh(map, *region, blobOf);
            // Larger than one marker by more than markers vary: perhaps
            // several that overlap.
            if (w.area > kOverlapsFrom * found.area) {
                // No copies come back when fewer than two fit or their match to the ink is poor;
                // the region then still faces the plain size test. With a clicked area of 80, a
                // region of 130 is tried here and, failing that, counts as one marker, while one
                // of 200 is dropped.
                const std::vector<RealPoint> copies = clickedMarker.split(map.view(), *region);
                if (!copies.empty()) {
                    found.centres.insert(found.centres.end(), copies.begin(), copies.end());
                    // The copies stand in for the region, whose own centroid would otherwise be
                    // added as an extra marker between them.
                    continue;
                }
            }
            if (sized(w)) found.centres.push_back({w.x, w.y});
        }
    }
    // Blobs come in the order their first pixel is scanned, top to bottom, so the centres need
    // sorting; equal x falls back to y to keep the order definite.
    std::sort(found.centres.begin(), found.centres.end(),
              [](const RealPoint& a, const RealPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    hooks.report(1.0);
    return found;
}

}  // namespace trace
