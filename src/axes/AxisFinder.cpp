#include "axes/AxisFinder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "axes/AxisLines.h"
#include "axes/GlyphReader.h"
#include "axes/InkMap.h"
#include "axes/LabelValue.h"
#include "axes/ProgressionFit.h"
#include "axes/TextBoxes.h"
#include "axes/TickMarks.h"

namespace axes {

namespace {

// How well an exponent's digits must match when a misread one would shift
// every label alike.
constexpr float kClearExponentScore = 0.75f;
// A tick stroke's pixels are at least this dark (as TickMarks finds them).
constexpr int kTickStrokeInk = 80;
// A tick this long at least, against the longer ticks, is a major one.
constexpr double kMajorTickShare = 0.7;
// How near a label set flush with its tick ends at it (pixels).
constexpr double kEndAlignedReach = 1.5;
// Two faces' readings whose mean scores are this close are equally likely.
constexpr double kCloseQuality = 0.1;

// One axis line with the labels beside it on one side, read and fitted.
struct Attempt {
    ProgressionFit fit;
    std::vector<double> positions;  // per label: its tick
    std::vector<bool> onLine;       // per label: its tick is a line across the axis
    std::vector<bool> precise;      // per label: its tick's rows agree on its centre line
    std::vector<LabelReading> readings;
    std::string face, scaleText;
    double linePosition = 0;
    int labelled = 0;  // labels beside ticks
};

// A label beside a tick: the tick's place along the axis, and whether the
// tick is a line across the axis.
struct LabelledTick {
    double position;
    bool onLine, precise;
    TextBox label;
};

// Where a label stands at its tick: centred on it, or (labels turned a
// quarter, set flush with their tick) ending at it.
enum class Alignment { Middle, End };

// Each label with the tick nearest its middle (or end), when that is near
// enough; one label a tick.
std::vector<LabelledTick> pairWithTicks(const std::vector<TextBox>& texts, const std::vector<TickMark>& ticks,
                                        bool horizontalAxis, Alignment alignment = Alignment::Middle) {
    auto anchor = [&](const TextBox& t) {
        if (alignment == Alignment::End) return double(horizontalAxis ? t.box.right : t.box.bottom);
        return horizontalAxis ? t.middleX() : t.middleY();
    };
    std::vector<LabelledTick> pairs;
    for (const TextBox& t : texts) {
        const double along = anchor(t);
        const double size = horizontalAxis ? t.box.width() : t.box.height();
        const double tolerance = alignment == Alignment::End ? kEndAlignedReach : std::max(2.5, 0.2 * size) + 0.5;
        const TickMark* nearest = nullptr;
        for (const TickMark& k : ticks)
            if (!nearest || std::fabs(k.position - along) < std::fabs(nearest->position - along)) nearest = &k;
        if (!nearest || std::fabs(nearest->position - along) > tolerance) continue;
        // One label a tick: the nearer one keeps it.
        auto same = std::find_if(pairs.begin(), pairs.end(), [&](const LabelledTick& p) { return p.position == nearest->position; });
        if (same != pairs.end()) {
            if (std::fabs(anchor(same->label) - nearest->position) <= std::fabs(along - nearest->position)) continue;
            pairs.erase(same);
        }
        pairs.push_back({nearest->position, nearest->onLine, nearest->precise, t});
    }
    std::sort(pairs.begin(), pairs.end(), [](const LabelledTick& a, const LabelledTick& b) { return a.position < b.position; });
    return pairs;
}

// A small decimal point fades into the paper: 075 or -05 can only be
// 0.75 or -0.5, as no number is written with a leading zero.
std::string withLostPoint(const std::string& text) {
    const size_t at = text.rfind('-', 0) == 0 ? 1 : 0;
    const bool leadingZero = text.size() > at + 1 && text[at] == '0' && std::isdigit(static_cast<unsigned char>(text[at + 1]));
    if (!leadingZero || text.find_first_not_of("-0123456789") != std::string::npos) return text;
    return text.substr(0, at + 1) + "." + text.substr(at + 1);
}

// How sure a factor or offset text's reading is: a factor's 1e or x10 is
// all it can start with (any other reading of those glyphs is no factor),
// so only its exponent's glyphs count; an offset's every glyph does.
float scaleMargin(const LabelReading& r) {
    const bool factor = r.text.rfind("1e", 0) == 0 || r.text.rfind("x10^", 0) == 0;
    const size_t structural = !factor ? 0 : r.text[0] == '1' ? 2 : 3;  // glyphs of 1e or x10
    float margin = 1;
    for (size_t i = structural; i < r.glyphs.size(); ++i) margin = std::min(margin, r.glyphs[i].margin);
    return margin;
}

// The two agreeing labels farthest apart, as indices (first < last).
std::pair<size_t, size_t> outerAgreeing(const ProgressionFit& fit) {
    size_t first = fit.agrees.size(), last = 0;
    for (size_t i = 0; i < fit.agrees.size(); ++i)
        if (fit.agrees[i]) first = std::min(first, i), last = i;
    return {first, last};
}

// Values grow to the right along an X axis and upwards along a Y axis
// (positions grow downwards). A reading that runs the other way is far
// more often a misread than an inverted axis.
bool risesAlongAxis(const ProgressionFit& fit, const std::vector<LabelCandidate>& labels, bool horizontalAxis) {
    const auto [a, b] = outerAgreeing(fit);
    const bool rising = (fit.value[b] > fit.value[a]) == (labels[b].position > labels[a].position);
    return horizontalAxis ? rising : !rising;
}

// Whether each superscript glyph matched well and shows its character's
// holes (a blurred 6 still reads as an 8 nearly as well as a 6).
bool superscriptClear(const LabelReading& r) {
    for (const GlyphReading& g : r.glyphs)
        if (g.superscript && (g.score < kClearExponentScore || !g.holesAsShape)) return false;
    return true;
}

// Labels m x 10^k that all share one k and agree only among themselves
// (or with a 0) would agree as well with k misread the same way in each:
// then the exponent has to be read beyond doubt.
bool sharedExponentClear(const ProgressionFit& fit, const std::vector<LabelReading>& labels) {
    if (fit.logarithmic) return true;
    std::string exponent;
    bool shared = true, anchored = false;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!fit.agrees[i]) continue;
        const size_t caret = labels[i].text.find('^');
        if (caret == std::string::npos) {
            anchored = anchored || fit.value[i] != 0;
            continue;
        }
        const std::string e = labels[i].text.substr(caret + 1);
        shared = shared && (exponent.empty() || e == exponent);
        exponent = e;
    }
    if (exponent.empty() || !shared || anchored) return true;
    for (size_t i = 0; i < labels.size(); ++i)
        if (fit.agrees[i] && !superscriptClear(labels[i])) return false;
    return true;
}

// Whether two fits put the same values at the first's outer labels.
bool sameScale(const ProgressionFit& a, const std::vector<LabelCandidate>& aLabels, const ProgressionFit& b,
               const std::vector<LabelCandidate>& bLabels) {
    if (a.logarithmic != b.logarithmic) return false;
    const auto [b0, b1] = outerAgreeing(b);
    auto u = [&](Extended v) { return a.logarithmic ? std::log10(v) : v; };
    const Extended u0 = u(b.value[b0]), u1 = u(b.value[b1]);
    const double p0 = bLabels[b0].position, p1 = bLabels[b1].position;
    const auto [a0, a1] = outerAgreeing(a);
    for (size_t i : {a0, a1}) {
        const Extended predicted = u0 + (aLabels[i].position - p0) * (u1 - u0) / (p1 - p0);
        const Extended spacing = std::fabs(u1 - u0) / std::max(1.0, std::fabs(p1 - p0));  // per pixel
        if (std::fabs(predicted - u(a.value[i])) > kAgreementPixels * spacing) return false;
    }
    return true;
}

// Reads the labels with every face, best faces first, and keeps the fit
// of the three best faces with the most agreeing labels (then the closest
// matches), unless another of them fits as well with other values.
void readAndFit(const InkMap& map, const std::vector<LabelledTick>& pairs, const std::vector<TemplateFace>& faces,
                const std::vector<TextBox>& scaleTexts, bool horizontalAxis, Attempt& attempt) {
    struct FaceReading {
        const TemplateFace* face;
        std::vector<LabelReading> labels;
        double score;
        int trusted;  // labels read completely
    };
    std::vector<FaceReading> read;
    for (const TemplateFace& face : faces) {
        FaceReading r{&face, {}, 0, 0};
        for (const LabelledTick& p : pairs) r.labels.push_back(readLabel(map, p.label, face));
        // The labels read less well, again with the digits the others show.
        const TemplateFace learned = withLearnedDigits(map, r.labels, face);
        if (learned.glyphs.size() > face.glyphs.size())
            for (size_t i = 0; i < pairs.size(); ++i)
                if (!r.labels[i].complete) {
                    LabelReading again = readLabel(map, pairs[i].label, learned);
                    if (again.complete) r.labels[i] = std::move(again);
                }
        for (const LabelReading& l : r.labels) {
            r.score += l.score;
            r.trusted += l.complete;
        }
        read.push_back(std::move(r));
    }
    // The labels of one axis share one face: the face that reads most of
    // them completely (then best) is tried first, and two more after it.
    std::sort(read.begin(), read.end(), [](const FaceReading& a, const FaceReading& b) {
        return a.trusted != b.trusted ? a.trusted > b.trusted : a.score > b.score;
    });
    // The factor text may be set in another face than the labels (a
    // plotting tool's math text): the face that reads it best, first.
    AxisScaleText scale;
    std::string scaleText;
    bool unreadScale = false;
    for (const TextBox& t : scaleTexts) {
        LabelReading best;
        for (const FaceReading& other : read) {
            const LabelReading s = readLabel(map, t, *other.face);
            if (s.complete > best.complete || (s.complete == best.complete && s.score > best.score)) best = s;
        }
        // A misread factor spoils every value: only a clear reading counts.
        const AxisScaleText parsed = best.complete && scaleMargin(best) >= 0.1f ? axisScaleText(best.text) : AxisScaleText{};
        if (parsed.valid) {
            scale = parsed;
            scaleText = best.text;
            unreadScale = false;
            break;
        }
        // Text where a factor would be that is not read as one may be
        // a factor misread: the labels' values would all be wrong.
        unreadScale = unreadScale || !best.complete || best.text.find_first_of("ex^") != std::string::npos;
    }
    if (unreadScale) return;
    struct FaceFit {
        const FaceReading* reading;
        ProgressionFit fit;
        std::vector<LabelCandidate> candidates;
        double quality = 0;  // the agreeing labels' mean score
    };
    std::vector<FaceFit> fits;
    for (size_t f = 0; f < std::min<size_t>(3, read.size()); ++f) {
        const FaceReading& r = read[f];
        std::vector<LabelCandidate> candidates;
        std::vector<std::string> texts;
        for (const LabelReading& l : r.labels) texts.push_back(l.text);
        for (size_t i = 0; i < pairs.size(); ++i) {
            LabelCandidate c;
            c.position = pairs[i].position;
            c.trusted = r.labels[i].complete;
            c.plainDecimal = r.labels[i].text.find_first_of("e^") == std::string::npos;
            // A point restored may as well be a digit misread as 0 (600 as 00).
            const std::string text = withLostPoint(r.labels[i].text);
            c.vetoes = text == r.labels[i].text;
            for (const LabelValue& v : labelValues(text)) c.values.push_back(v.value * scale.factor + scale.offset);
            candidates.push_back(std::move(c));
        }
        ProgressionFit fit = fitProgression(candidates);
        if (!fit.found || lostMarksFitSmallerScale(fit, candidates, texts)) continue;
        if (!risesAlongAxis(fit, candidates, horizontalAxis) || !sharedExponentClear(fit, r.labels)) continue;
        double quality = 0;
        for (size_t i = 0; i < pairs.size(); ++i)
            if (fit.agrees[i]) quality += r.labels[i].score / fit.agreeing;
        fits.push_back({&r, std::move(fit), std::move(candidates), quality});
    }
    const FaceFit* best = nullptr;
    for (const FaceFit& f : fits)
        if (!best || f.fit.agreeing > best->fit.agreeing || (f.fit.agreeing == best->fit.agreeing && f.quality > best->quality))
            best = &f;
    if (!best) return;
    // Another face whose reading fits nearly as well and about as closely
    // but gives other values says that one of them misreads every label
    // the same way: neither counts.
    for (const FaceFit& f : fits)
        if (&f != best && f.fit.agreeing + 1 >= best->fit.agreeing && f.quality >= best->quality - kCloseQuality &&
            !sameScale(best->fit, best->candidates, f.fit, f.candidates))
            return;
    attempt.fit = best->fit;
    attempt.readings = best->reading->labels;
    attempt.face = best->reading->face->name;
    attempt.scaleText = scaleText;
}

// The ink of an axis line's tick marks, cleared from the map while the
// labels beside them are looked for: a label's glyph whose blurred edge
// touches a tick's end would join the line's blob and be lost with it.
class TicksCleared {
public:
    // above, below: the first rows of ticks beside the line (tickStartRow);
    // a tick's strokes end where their ink does, so the line itself stays
    // whole, and so does a glyph beyond a gap.
    TicksCleared(InkMap& map, const std::vector<TickMark>& ticks, int above, int below, bool horizontalAxis) : map_(map) {
        for (const TickMark& t : ticks) {
            if (t.onLine) continue;
            for (int a = int(std::floor(t.position - 1.5)); a <= int(std::floor(t.position + 1.5)); ++a)
                for (int side : {-1, 1})
                    for (int c = side < 0 ? above : below, n = 0; n < t.length; c += side, ++n) {
                        const int x = horizontalAxis ? a : c, y = horizontalAxis ? c : a;
                        if (x < 0 || y < 0 || x >= map_.width() || y >= map_.height() || map_.at(x, y) < kTickStrokeInk) break;
                        saved_.push_back({x, y, map_.at(x, y)});
                        map_.row(y)[x] = 0;
                    }
        }
    }
    ~TicksCleared() {
        for (const Saved& s : saved_) map_.row(s.y)[s.x] = s.ink;
    }
    TicksCleared(const TicksCleared&) = delete;
    TicksCleared& operator=(const TicksCleared&) = delete;

private:
    struct Saved {
        int x, y;
        uint8_t ink;
    };
    InkMap& map_;
    std::vector<Saved> saved_;
};

class Finder {
public:
    Finder(const trace::WorkHooks& hooks, const FindOptions& options) : hooks_(hooks) {
        faces_ = builtInFaces();
        if (options.extraFaces)
            for (TemplateFace& f : options.extraFaces->faces()) faces_.push_back(std::move(f));
    }

    FoundAxes run(const platform::Bitmap& picture, RealPoint pointer, double maxSkewDegrees) {
        FoundAxes result;
        result.x.declined = kNoXAxisLine;
        result.y.declined = kNoYAxisLine;
        InkMap ink = InkMap::of(picture);
        if (!step(0.1)) return cancelled();
        const double skew = estimateSkew(ink, maxSkewDegrees);
        if (skew != 0) {
            map_ = ink.straightened(skew);
            unturned_ = std::move(ink);
        } else {
            map_ = std::move(ink);
        }
        if (!step(0.25)) return cancelled();
        transposed_ = map_.transposed();
        horizontal_ = findLines(map_, true);
        vertical_ = findLines(transposed_, false);
        if (!step(0.35)) return cancelled();
        // The pointer in the straightened map.
        const double a = -skew * 3.14159265358979323846 / 180, cx = map_.width() / 2.0, cy = map_.height() / 2.0;
        const double dx = double(pointer.x) - cx, dy = double(pointer.y) - cy;
        const std::vector<ChartRegion> charts = findCharts(horizontal_, vertical_);
        const ChartRegion* chart = chooseChart(charts, cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a));
        if (!chart) return result;
        result.x = findAxis(*chart, true);
        if (stopped_ || !step(0.7)) return cancelled();
        result.y = findAxis(*chart, false);
        if (stopped_) return cancelled();
        return result;
    }

private:
    static FoundAxes cancelled() {
        FoundAxes c;
        c.cancelled = true;
        return c;
    }

    // False once the caller asked to stop.
    bool step(double fraction) {
        stopped_ = stopped_ || hooks_.stopRequested();
        if (!stopped_) hooks_.report(fraction);
        return !stopped_;
    }

    FoundAxis findAxis(const ChartRegion& chart, bool horizontalAxis) {
        const platform::Rect& b = chart.bounds;
        const std::vector<AxisLine>& lines = horizontalAxis ? horizontal_ : vertical_;
        const std::vector<AxisLine>& crossing = horizontalAxis ? vertical_ : horizontal_;
        const int span = horizontalAxis ? b.width() : b.height();
        std::vector<const AxisLine*> candidates;
        for (const AxisLine& l : lines) {
            const double lo = horizontalAxis ? b.top : b.left, hi = horizontalAxis ? b.bottom : b.right;
            const int from = horizontalAxis ? b.left : b.top, to = horizontalAxis ? b.right : b.bottom;
            if (l.position < lo - 3 || l.position > hi + 3) continue;
            if (std::min(l.to, to) - std::max(l.from, from) < span / 2) continue;
            candidates.push_back(&l);
        }
        std::sort(candidates.begin(), candidates.end(), [](const AxisLine* a, const AxisLine* b) { return a->length() > b->length(); });
        if (candidates.size() > 8) candidates.resize(8);
        FoundAxis axis;
        if (candidates.empty()) {
            axis.declined = horizontalAxis ? kNoXAxisLine : kNoYAxisLine;
            return axis;
        }
        Attempt best;
        bool anyLabels = false;
        for (const AxisLine* line : candidates) {
            if (!step(horizontalAxis ? 0.4 : 0.75)) return axis;
            const InkMap& along = horizontalAxis ? map_ : transposed_;
            const std::vector<TickMark> ticks = findTicks(along, *line, crossing);
            const TicksCleared cleared(map_, ticks, tickStartRow(along, *line, -1), tickStartRow(along, *line, 1), horizontalAxis);
            for (int side : {1, -1}) {
                Attempt a = attemptSide(map_, *line, ticks, side, horizontalAxis);
                anyLabels = anyLabels || a.labelled >= kMinAgreeing;
                if (!a.fit.found) continue;
                // More agreeing labels win; then the line nearer the picture's bottom or left.
                if (!best.fit.found || a.fit.agreeing > best.fit.agreeing) best = std::move(a);
            }
        }
        if (!best.fit.found && !horizontalAxis) {
            for (const AxisLine* line : candidates) {
                if (!step(0.8)) return axis;
                Attempt a = attemptTurned(*line, crossing);
                if (a.fit.found && (!best.fit.found || a.fit.agreeing > best.fit.agreeing)) best = std::move(a);
            }
        }
        if (!best.fit.found) {
            axis.declined = horizontalAxis ? (anyLabels ? kXLabelsNoScale : kXLabelsUnread)
                                           : (anyLabels ? kYLabelsNoScale : kYLabelsUnread);
            return axis;
        }
        // The two labels farthest apart read as they stand, on precise
        // ticks, of their own where there are two such (a frame's side
        // hides a corner tick, and may be thicker).
        int first = -1, last = -1;
        for (bool ownTick : {true, false}) {
            first = last = -1;
            for (size_t i = 0; i < best.positions.size(); ++i)
                if (best.fit.agrees[i] && !best.fit.repaired[i] && best.precise[i] && (!ownTick || !best.onLine[i])) {
                    if (first < 0) first = int(i);
                    last = int(i);
                }
            if (first >= 0 && last > first) break;
        }
        if (first < 0 || last <= first) {
            axis.declined = horizontalAxis ? kXTicksImprecise : kYTicksImprecise;
            return axis;
        }
        axis.found = true;
        axis.logarithmic = best.fit.logarithmic;
        axis.face = best.face;
        axis.scaleText = best.scaleText;
        axis.agreeingLabels = best.fit.agreeing;
        for (int e = 0; e < 2; ++e) {
            // X ends left to right; Y ends bottom to top (positions grow downwards).
            const int i = horizontalAxis ? (e == 0 ? first : last) : (e == 0 ? last : first);
            const RealPoint p = horizontalAxis ? RealPoint{best.positions[size_t(i)], best.linePosition}
                                               : RealPoint{best.linePosition, best.positions[size_t(i)]};
            axis.ends[size_t(e)] = {map_.toPicture(p), best.fit.value[size_t(i)], best.readings[size_t(i)].text};
        }
        return axis;
    }

    // A Y axis whose labels run upwards (turned a quarter, as many tools
    // set them): read in the map turned clockwise, where the axis is a
    // horizontal line with its labels above, and told in map_'s terms.
    Attempt attemptTurned(const AxisLine& line, const std::vector<AxisLine>& crossing) {
        if (turned_.width() == 0) turned_ = map_.turnedClockwise();
        const double height = map_.height();
        AxisLine across = line;
        across.from = int(height) - line.to;
        across.to = int(height) - line.from;
        std::vector<TickMark> ticks = findTicks(transposed_, line, crossing);
        for (TickMark& t : ticks) t.position = height - t.position;
        std::reverse(ticks.begin(), ticks.end());
        // Labels set flush with their ticks may have their middles at minor
        // ticks (shorter ones): they pair with the long ticks only.
        std::vector<int> lengths;
        for (const TickMark& t : ticks)
            if (!t.onLine) lengths.push_back(t.length);
        std::vector<TickMark> major;
        if (!lengths.empty()) {
            std::sort(lengths.begin(), lengths.end());
            const int usual = lengths[lengths.size() - 1 - lengths.size() / 10];  // nine in ten are minor on a log axis
            for (const TickMark& t : ticks)
                if (t.onLine || t.length >= kMajorTickShare * usual) major.push_back(t);
        }
        const TicksCleared cleared(turned_, ticks, tickStartRow(turned_, across, -1), tickStartRow(turned_, across, 1), true);
        Attempt best;
        for (int side : {-1, 1}) {
            Attempt a = attemptSide(turned_, across, major, side, true);
            if (a.fit.found && (!best.fit.found || a.fit.agreeing > best.fit.agreeing)) best = std::move(a);
        }
        if (!best.fit.found) return best;
        // Back to positions down the picture, labels in their order there.
        for (double& p : best.positions) p = height - p;
        std::reverse(best.positions.begin(), best.positions.end());
        std::reverse(best.onLine.begin(), best.onLine.end());
        std::reverse(best.precise.begin(), best.precise.end());
        std::reverse(best.readings.begin(), best.readings.end());
        std::reverse(best.fit.agrees.begin(), best.fit.agrees.end());
        std::reverse(best.fit.value.begin(), best.fit.value.end());
        std::reverse(best.fit.repaired.begin(), best.fit.repaired.end());
        return best;
    }

    // `map`: map_, or turned_ for a Y axis with labels turned a quarter.
    Attempt attemptSide(const InkMap& map, const AxisLine& line, const std::vector<TickMark>& ticks, int side,
                        bool horizontalAxis) {
        Attempt a;
        a.linePosition = line.position;
        // The region takes in the line itself, so that the ticks stay joined
        // to it (one blob far too long for a glyph) and do not pass for dashes.
        const int lineNear = int(std::floor(line.position)) + (side > 0 ? -1 : 2);
        constexpr int kReach = 80;  // how far from the line labels may lie
        platform::Rect region;
        if (horizontalAxis)
            region = side > 0 ? platform::Rect{line.from - 40, lineNear, line.to + 40, lineNear + kReach}
                              : platform::Rect{line.from - 40, lineNear - kReach, line.to + 40, lineNear};
        else
            region = side > 0 ? platform::Rect{lineNear, line.from - 30, lineNear + 2 * kReach, line.to + 30}
                              : platform::Rect{lineNear - 2 * kReach, line.from - 30, lineNear, line.to + 30};
        std::vector<TextBox> texts = groupIntoTexts(findBlobs(map, region));
        auto gap = [&](const TextBox& t) {
            if (horizontalAxis) return side > 0 ? t.box.top - line.position : line.position - t.box.bottom;
            return side > 0 ? t.box.left - line.position : line.position - t.box.right;
        };
        // The row (column) of labels: the distance from the line most texts
        // share, the nearest of equals; titles lie beyond it, and a stray
        // label of the other axis at a corner is one text only.
        auto limit = [&](const TextBox& t) { return horizontalAxis ? 0.6 * t.height() : 1.5 * t.height(); };
        double rowGap = 1e9;
        int rowCount = 0;
        for (const TextBox& t : texts) {
            if (t.height() < 4 || gap(t) > 40) continue;
            int count = 0;
            for (const TextBox& u : texts)
                if (u.height() >= 4 && gap(u) >= gap(t) && gap(u) <= gap(t) + limit(u)) ++count;
            if (count > rowCount || (count == rowCount && gap(t) < rowGap)) rowCount = count, rowGap = gap(t);
        }
        if (rowCount == 0) return a;
        const double nearest = rowGap;
        std::vector<TextBox> labels, further;
        for (TextBox& t : texts) {
            if (t.height() < 4) continue;
            const double g = gap(t);
            if (g >= nearest && g <= nearest + limit(t)) labels.push_back(std::move(t));
            else if (g > nearest && g <= nearest + 4 * t.height()) further.push_back(std::move(t));
        }
        std::vector<LabelledTick> pairs = pairWithTicks(labels, ticks, horizontalAxis);
        if (&map == &turned_) {
            std::vector<LabelledTick> flush = pairWithTicks(labels, ticks, horizontalAxis, Alignment::End);
            if (flush.size() > pairs.size()) pairs = std::move(flush);
        }
        a.labelled = int(pairs.size());
        if (a.labelled < kMinAgreeing) return a;
        // A factor or offset text: beyond the labels at the axis's far end
        // (X: right end, below the labels; Y: above the top of the axis), of
        // the labels' size, clear of them and whole within the search.
        double labelHeight = 0;
        for (const LabelledTick& p : pairs) labelHeight = std::max(labelHeight, p.label.height());
        auto scaleLike = [&](const TextBox& t) {
            return t.height() >= 0.6 * labelHeight && t.height() <= 2 * labelHeight && t.blobs.size() <= 8;
        };
        std::vector<TextBox> scaleTexts;
        if (horizontalAxis) {
            for (const TextBox& t : further)
                if (t.middleX() > line.to - 0.25 * line.length() && scaleLike(t)) scaleTexts.push_back(t);
        } else {
            const platform::Rect above{int(line.position) - 80, line.from - 50, int(line.position) + 120, line.from + 10};
            for (const TextBox& t : groupIntoTexts(findBlobs(map, above))) {
                const bool whole = t.box.top > above.top && t.box.left > above.left && t.box.right < above.right;
                const bool clear = std::none_of(pairs.begin(), pairs.end(), [&](const LabelledTick& p) {
                    return t.box.left < p.label.box.right && p.label.box.left < t.box.right &&
                           t.box.top < p.label.box.bottom && p.label.box.top < t.box.bottom;
                });
                if (whole && clear && t.box.bottom <= line.from && scaleLike(t)) scaleTexts.push_back(t);
            }
        }
        for (const LabelledTick& p : pairs) {
            a.positions.push_back(p.position);
            a.onLine.push_back(p.onLine);
            a.precise.push_back(p.precise);
        }
        if (&map == &map_ && map_.angle() != 0) {
            // Glyphs read best unblurred: from the picture's own pixels (a
            // few degrees turn a label's glyphs by less than a pixel each).
            std::vector<LabelledTick> unturnedPairs = pairs;
            for (LabelledTick& p : unturnedPairs) p.label = unturnedText(p.label);
            for (TextBox& t : scaleTexts) t = unturnedText(t);
            readAndFit(unturned_, unturnedPairs, faces_, scaleTexts, horizontalAxis, a);
        } else {
            readAndFit(map, pairs, faces_, scaleTexts, horizontalAxis, a);
        }
        return a;
    }

    // The text of the unturned picture where the straightened map shows t.
    TextBox unturnedText(const TextBox& t) const {
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        const Extended l = t.box.left, tp = t.box.top, r = t.box.right, b = t.box.bottom;
        for (const RealPoint corner : {RealPoint{l, tp}, RealPoint{r, tp}, RealPoint{l, b}, RealPoint{r, b}}) {
            const RealPoint p = map_.toPicture(corner);
            left = std::min(left, double(p.x)), right = std::max(right, double(p.x));
            top = std::min(top, double(p.y)), bottom = std::max(bottom, double(p.y));
        }
        const platform::Rect box{int(std::floor(left)) - 1, int(std::floor(top)) - 1, int(std::ceil(right)) + 1,
                                 int(std::ceil(bottom)) + 1};
        TextBox best;
        for (TextBox& u : groupIntoTexts(findBlobs(unturned_, box)))
            if (u.blobs.size() > best.blobs.size()) best = std::move(u);
        return best.blobs.empty() ? t : best;
    }

    const trace::WorkHooks& hooks_;
    bool stopped_ = false;
    std::vector<TemplateFace> faces_;
    InkMap map_, transposed_, unturned_, turned_;
    std::vector<AxisLine> horizontal_, vertical_;
};

}  // namespace

FoundAxes findAxes(const platform::Bitmap& picture, RealPoint pointer, const trace::WorkHooks& hooks, const FindOptions& options) {
    if (picture.empty()) {
        FoundAxes none;
        none.x.declined = kNoXAxisLine;
        none.y.declined = kNoYAxisLine;
        return none;
    }
    FoundAxes found = Finder(hooks, options).run(picture, pointer, options.maxSkewDegrees);
    if (!found.cancelled) hooks.report(0.99);
    return found;
}

}  // namespace axes
