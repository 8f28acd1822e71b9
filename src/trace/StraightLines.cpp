#include "trace/StraightLines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "trace/StrokeInk.h"

namespace trace {

namespace {

constexpr int kPollRows = 64;
constexpr int kBridged = StraightLines::kMaxGap + 1;  // farthest step from one inked pixel to the next of a run

struct Run {
    int across, from, to;
    long r = 0, g = 0, b = 0, n = 0;

    int length() const { return to - from + 1; }
    void add(uint32_t c) { r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF, ++n; }
};

uint32_t meanColour(const Run& r) { return platform::rgb(uint8_t(r.r / r.n), uint8_t(r.g / r.n), uint8_t(r.b / r.n)); }

// Which pixels stand out from the background, and which stand out at
// least kFaintContrast (on their own they make no line: two of them side
// by side across it do).
class Standing {
public:
    explicit Standing(uint32_t background)
        : r_(int((background >> 16) & 0xFF)), g_(int((background >> 8) & 0xFF)), b_(int(background & 0xFF)) {}
    int distance2(uint32_t c) const {
        const int dr = int((c >> 16) & 0xFF) - r_, dg = int((c >> 8) & 0xFF) - g_, db = int(c & 0xFF) - b_;
        return dr * dr + dg * dg + db * db;
    }
    bool operator()(uint32_t c) const { return distance2(c) >= kContrast2; }
    bool faint(uint32_t c) const { return distance2(c) >= kFaint2; }

    static constexpr int kContrast2 = int(StraightLines::kMinContrast * StraightLines::kMinContrast);
    static constexpr int kFaint2 = int(StraightLines::kFaintContrast * StraightLines::kFaintContrast);

private:
    int r_, g_, b_;
};

// Of n (at most 64) pixels, which stand out and which are faint, a bit
// each. Most of a chart is its background: eight pixels of it are let
// through at once. Where one or two groups of eight are drawn on, their
// pixels are weighed one by one; otherwise all 64 in a loop the compiler
// vectorises, their flags gathered eight at a time (the low bits of eight
// bytes multiplied up into the top byte).
struct StandingBits {
    uint64_t standing = 0, faint = 0;
};

StandingBits standingBits(const uint32_t* pixels, int n, uint32_t background, const Standing& standing) {
    StandingBits bits;
    auto weigh = [&](int k) {
        const int d2 = standing.distance2(pixels[k]);
        bits.standing |= uint64_t(d2 >= Standing::kContrast2) << k;
        bits.faint |= uint64_t(d2 >= Standing::kFaint2) << k;
    };
    if (n < 64) {
        for (int k = 0; k < n; ++k) weigh(k);
        return bits;
    }
    unsigned drawn = 0;  // a bit per group of eight
    for (int g = 0; g < 8; ++g) {
        uint32_t differs = 0;
        for (int k = 0; k < 8; ++k) differs |= pixels[8 * g + k] ^ background;
        drawn |= unsigned(differs != 0) << g;
    }
    if (const unsigned others = drawn & (drawn - 1); !(others & (others - 1))) {
        for (; drawn; drawn &= drawn - 1)
            for (int k = 8 * std::countr_zero(drawn), end = k + 8; k < end; ++k) weigh(k);
        return bits;
    }
    uint8_t flags[64];  // bit 0: stands out, bit 1: faint
    for (int k = 0; k < 64; ++k) {
        const int d2 = standing.distance2(pixels[k]);
        flags[k] = uint8_t((d2 >= Standing::kContrast2) | (d2 >= Standing::kFaint2) << 1);
    }
    constexpr uint64_t kLowBits = 0x0101010101010101ull, kGather = 0x0102040810204080ull;
    for (int g = 0; g < 8; ++g) {
        uint64_t eight;
        std::memcpy(&eight, flags + 8 * g, sizeof eight);
        bits.standing |= (((eight & kLowBits) * kGather) >> 56) << (8 * g);
        bits.faint |= ((((eight >> 1) & kLowBits) * kGather) >> 56) << (8 * g);
    }
    return bits;
}

// A row of bits, one a pixel, 64 to a word; bits past the row's end are 0.
using BitRow = std::vector<uint64_t>;

bool bitAt(const BitRow& bits, int x) { return (bits[size_t(x) / 64] >> (x % 64)) & 1; }

// The first bit from x on that is `set` (or not), or the end of the words.
int nextSet(const BitRow& bits, int x, bool set) {
    const int end = int(bits.size()) * 64;
    if (x >= end) return end;
    const uint64_t flip = set ? 0 : ~uint64_t(0);
    size_t i = size_t(x) / 64;
    uint64_t word = (bits[i] ^ flip) >> (x % 64) << (x % 64);
    while (!word) {
        if (++i == bits.size()) return end;
        word = bits[i] ^ flip;
    }
    return int(i) * 64 + std::countr_zero(word);
}

// out[x] = in[x + by] (0 past the end).
void shiftedDown(const BitRow& in, int by, BitRow& out) {
    const size_t words = in.size(), skip = size_t(by) / 64;
    const int bits = by % 64;
    if (skip == 0 && bits > 0 && words > 0) {  // the common case, in a loop without tests
        for (size_t i = 0; i + 1 < words; ++i) out[i] = (in[i] >> bits) | (in[i + 1] << (64 - bits));
        out[words - 1] = in[words - 1] >> bits;
        return;
    }
    for (size_t i = 0; i < words; ++i) {
        const uint64_t lo = i + skip < words ? in[i + skip] : 0, hi = i + skip + 1 < words ? in[i + skip + 1] : 0;
        out[i] = bits ? (lo >> bits) | (hi << (64 - bits)) : lo;
    }
}

// The runs of the rows from `shortest` pixels long: a row's inked bits
// dilated across the bridgeable gaps (`reach`) give each run as one
// stretch of set bits; only the stretches at least `shortest` long (found
// by eroding them, a few word operations a row) are looked at pixel by
// pixel.
class RowRuns {
public:
    RowRuns(int width, int shortest)
        : width_(width), shortest_(shortest), reach_((size_t(width) + 63) / 64), longer_(reach_.size()),
          scratch_(reach_.size()) {}

    void addRow(const uint32_t* row, int y, const BitRow& inked) {
        const size_t words = inked.size();
        for (size_t i = 0; i < words; ++i) {
            uint64_t d = inked[i];
            const uint64_t before = i ? inked[i - 1] : 0;
            for (int k = 1; k < kBridged; ++k) d |= (inked[i] << k) | (before >> (64 - k));
            reach_[i] = d;
        }
        if (width_ % 64) reach_[words - 1] &= (uint64_t(1) << (width_ % 64)) - 1;
        longer_ = reach_;
        for (int span = 1; span < shortest_;) {
            const int by = std::min(span, shortest_ - span);
            shiftedDown(longer_, by, scratch_);
            for (size_t i = 0; i < words; ++i) longer_[i] &= scratch_[i];
            span += by;
        }
        for (int x = nextSet(longer_, 0, true); x < width_; x = nextSet(longer_, x, true)) {
            const int end = std::min(width_, nextSet(reach_, x, false));  // past the stretch
            int last = end - 1;
            while (!bitAt(inked, last)) --last;
            if (last - x + 1 >= shortest_) {
                Run run{y, x, last};
                for (int i0 = x / 64 * 64; i0 <= last; i0 += 64) {
                    uint64_t bits = inked[size_t(i0) / 64];
                    if (i0 < x) bits &= ~uint64_t(0) << (x - i0);
                    if (last - i0 < 63) bits &= ~(~uint64_t(0) << (last - i0 + 1));
                    for (; bits; bits &= bits - 1) run.add(row[i0 + std::countr_zero(bits)]);
                }
                runs.push_back(run);
            }
            x = end;
        }
    }

    std::vector<Run> runs;

private:
    int width_, shortest_;
    BitRow reach_, longer_, scratch_;
};

// The runs down the columns from `shortest` pixels long, 64 columns a
// word: a run goes on in a column while its next inked pixel is at most
// kBridged rows below its last, so the inked bits of the last kBridged
// rows tell where runs go on, start and end. Where each run started is
// kept only modulo 2^bits (bit-sliced, a word a bit), enough to tell when
// it first reaches `shortest` (at most kBridged - 1 rows past it); from
// then on the column's run is kept and its colours summed, its first
// pixels read back from the rows just done.
class ColumnRuns {
public:
    ColumnRuns(const platform::Bitmap& picture, const Standing& standing, int shortest)
        : picture_(picture), standing_(standing), shortest_(shortest), words_((size_t(picture.width()) + 63) / 64),
          kept_(words_), runs_(size_t(picture.width())) {
        while ((1 << bits_) <= shortest + kBridged) ++bits_;
        for (BitRow& r : recent_) r.assign(words_, 0);
        started_.assign(size_t(bits_), BitRow(words_, 0));
    }

    void addRow(int y, const BitRow& inked) {
        static_assert(kBridged == 4, "the rows up to kBridged above, one by one");
        const BitRow& r1 = recent_[size_t(y + 3) % kBridged];
        const BitRow& r2 = recent_[size_t(y + 2) % kBridged];
        const BitRow& r3 = recent_[size_t(y + 1) % kBridged];
        BitRow& r4 = recent_[size_t(y) % kBridged];  // becomes this row's
        for (size_t i = 0; i < words_; ++i) {
            const uint64_t m = inked[i], near = r1[i] | r2[i] | r3[i] | r4[i];
            // Runs whose last pixel was kBridged rows up and that no pixel since went on.
            for (uint64_t ends = r4[i] & ~(r1[i] | r2[i] | r3[i] | m) & kept_[i]; ends; ends &= ends - 1) {
                Run& run = runs_[i * 64 + size_t(std::countr_zero(ends))];
                run.to = y - kBridged;
                done_.push_back(run);
                kept_[i] &= ~(ends & -ends);
            }
            r4[i] = m;
            if (!m) continue;
            if (const uint64_t starts = m & ~near)
                for (int b = 0; b < bits_; ++b) {
                    uint64_t& plane = started_[size_t(b)][i];
                    plane = (plane & ~starts) | ((y >> b) & 1 ? starts : 0);
                }
            if (const uint64_t open = m & ~kept_[i]) keepLong(y, i, open);
            const uint32_t* row = picture_.row(y);
            for (uint64_t add = m & kept_[i]; add; add &= add - 1) {
                const size_t x = i * 64 + size_t(std::countr_zero(add));
                runs_[x].add(row[x]);
            }
        }
    }

    // After the last row (`height`): the runs still going end.
    std::vector<Run> finish(int height) {
        const BitRow none(words_, 0);
        for (int y = height; y < height + kBridged; ++y) addRow(y, none);
        return std::move(done_);
    }

private:
    // The columns of `open` (inked at row y, their run not kept yet) whose
    // run has reached the shortest length: y + 1 - start >= shortest,
    // counted modulo 2^bits.
    void keepLong(int y, size_t i, uint64_t open) {
        uint64_t length[32];  // bits_ of them
        uint64_t carry = ~uint64_t(0);  // y + 1 + ~start + 1
        for (int b = 0; b < bits_; ++b) {
            const uint64_t a = ((y + 1) >> b) & 1 ? ~uint64_t(0) : 0, s = ~started_[size_t(b)][i];
            length[size_t(b)] = a ^ s ^ carry;
            carry = (a & s) | (carry & (a ^ s));
        }
        uint64_t greater = 0, equal = ~uint64_t(0);
        for (int b = bits_ - 1; b >= 0; --b) {
            if ((shortest_ >> b) & 1) equal &= length[size_t(b)];
            else greater |= equal & length[size_t(b)];
        }
        for (uint64_t reached = open & (greater | equal); reached; reached &= reached - 1) {
            const int bit = std::countr_zero(reached), x = int(i) * 64 + bit;
            int n = 0;
            for (int b = 0; b < bits_; ++b) n |= int((length[size_t(b)] >> bit) & 1) << b;
            Run& run = runs_[size_t(x)];
            run = {x, y + 1 - n, y};
            for (int k = run.from; k < y; ++k)
                if (inkedAcrossColumn(picture_.row(k), x)) run.add(picture_.row(k)[x]);
            kept_[i] |= uint64_t(1) << bit;
        }
    }

    // Whether pixel x of a row counts for a column's run: it stands out, or
    // it and a pixel beside it are faint (a thin line blurred over two
    // columns).
    bool inkedAcrossColumn(const uint32_t* row, int x) const {
        if (standing_(row[x])) return true;
        return standing_.faint(row[x]) && ((x > 0 && standing_.faint(row[x - 1])) ||
                                           (x + 1 < picture_.width() && standing_.faint(row[x + 1])));
    }

    const platform::Bitmap& picture_;
    const Standing& standing_;
    int shortest_, bits_ = 1;
    size_t words_;
    BitRow recent_[kBridged];          // the inked bits of the last rows, by row modulo kBridged
    std::vector<BitRow> started_;      // where each column's run started, modulo 2^bits_, a row of bits a bit
    BitRow kept_;                      // columns whose run is long enough
    std::vector<Run> runs_, done_;     // the kept runs going on, by column; those ended
};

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

StraightLines linesOf(const std::vector<Run>& rows, const std::vector<Run>& columns, int shortestRow,
                      int shortestColumn, uint32_t background) {
    auto from = [](const std::vector<Run>& runs, int shortest) {
        std::vector<Run> kept;
        for (const Run& r : runs)
            if (r.length() >= shortest) kept.push_back(r);
        return kept;
    };
    std::vector<StraightLine> lines = joined(from(rows, shortestRow), true, background);
    for (const StraightLine& l : joined(from(columns, shortestColumn), false, background)) lines.push_back(l);
    return StraightLines::from(std::move(lines));
}

}  // namespace

int StraightLines::minLength(int extent) { return std::max(32, extent / 6); }

bool StraightLines::strongLine(uint32_t colour, float contrast, double density) {
    const int r = int(colour >> 16) & 0xFF, g = int(colour >> 8) & 0xFF, b = int(colour & 0xFF);
    const int saturation = std::max({r, g, b}) - std::min({r, g, b});
    return contrast >= kStrongContrast && saturation <= kMaxFrameSaturation && density >= kFrameDensity;
}

// Row by row, 64 pixels at a time; pixel by pixel only where runs are long
// enough to be kept.
StraightLines::Found StraightLines::find(const platform::Bitmap& picture, uint32_t background, const WorkHooks& hooks,
                                         bool& cancelled, int shortest) {
    const int w = picture.width(), h = picture.height();
    const int keptRow = std::min(shortest, minLength(w)), keptColumn = std::min(shortest, minLength(h));
    const Standing standing(background);
    RowRuns across(w, keptRow);
    ColumnRuns down(picture, standing, keptColumn);
    // A pixel counts for a row's run when it stands out, or when it and
    // the pixel above or below it are faint; for a column's run, the pixel
    // left or right of it. So rows are taken one behind the one read.
    const size_t words = (size_t(w) + 63) / 64;
    BitRow standingNow(words), standingBelow(words), faintAbove(words), faintNow(words), faintBelow(words);
    BitRow inked(words), inkedDown(words);
    auto takeRow = [&](int y) {  // y: the row above the one read last
        for (size_t i = 0; i < words; ++i) inked[i] = standingNow[i] | (faintNow[i] & (faintAbove[i] | faintBelow[i]));
        across.addRow(picture.row(y), y, inked);
    };
    for (int y = 0; y < h; ++y) {
        if (y % kPollRows == 0 && hooks.stopRequested()) {
            cancelled = true;
            return {};
        }
        const uint32_t* row = picture.row(y);
        for (int x0 = 0; x0 < w; x0 += 64) {
            const StandingBits bits = standingBits(row + x0, std::min(64, w - x0), background, standing);
            standingBelow[size_t(x0) / 64] = bits.standing, faintBelow[size_t(x0) / 64] = bits.faint;
        }
        for (size_t i = 0; i < words; ++i) {
            const uint64_t f = faintBelow[i];
            const uint64_t beside = (f << 1) | (i ? faintBelow[i - 1] >> 63 : 0) | (f >> 1) |
                                    (i + 1 < words ? faintBelow[i + 1] << 63 : 0);
            inkedDown[i] = standingBelow[i] | (f & beside);
        }
        down.addRow(y, inkedDown);
        if (y > 0) takeRow(y - 1);
        std::swap(faintAbove, faintNow), std::swap(faintNow, faintBelow), standingNow.swap(standingBelow);
    }
    if (h > 0) {
        std::fill(faintBelow.begin(), faintBelow.end(), 0);
        takeRow(h - 1);
    }
    const std::vector<Run>& rows = across.runs;
    const std::vector<Run> columns = down.finish(h);
    return {linesOf(rows, columns, minLength(w), minLength(h), background),
            linesOf(rows, columns, shortest, shortest, background)};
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
