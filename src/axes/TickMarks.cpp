#include "axes/TickMarks.h"

#include <algorithm>
#include <cmath>

namespace axes {

namespace {

constexpr int kTickInk = 80;     // darkness of a tick's pixels at least
constexpr int kMaxTickWidth = 4; // wider is a glyph or a marker
constexpr int kMaxTickLength = 24;
constexpr double kMaxRowSpread = 0.3;  // pixels between the centres of a tick's rows
constexpr double kMaxInkOverUsual = 1.6;  // a tick's ink (a row's) over the median tick's

}  // namespace

int tickStartRow(const InkMap& map, const AxisLine& line, int side) {
    // A short tick resampled smaller may have no more than the pixel right
    // beside the line and one.
    const int start = side < 0 ? int(std::floor(line.position - line.thickness / 2 - 0.3)) - 1
                               : int(std::ceil(line.position + line.thickness / 2 + 0.3));
    const int closer = start - side;
    const int from = std::max(0, line.from - 2), to = std::min(map.width(), line.to + 2);
    if (closer < 0 || closer >= map.height() || to <= from) return start;
    std::vector<uint8_t> edge;
    for (int x = from; x < to; ++x) edge.push_back(map.at(x, closer));
    std::nth_element(edge.begin(), edge.begin() + edge.size() / 2, edge.end());
    return 2 * edge[edge.size() / 2] < kTickInk ? closer : start;
}

std::vector<TickMark> findTicks(const InkMap& map, const AxisLine& line, const std::vector<AxisLine>& crossing) {
    // A thin tick resampled between two columns leaves each only part of
    // its ink: the two together count.
    auto tickInk = [&](int x, int y) {
        const int ink = map.at(x, y);
        if (ink >= kTickInk) return true;
        const int beside = std::max(x > 0 ? map.at(x - 1, y) : 0, x + 1 < map.width() ? map.at(x + 1, y) : 0);
        return 2 * ink >= kTickInk && 2 * (ink + beside) >= 3 * kTickInk;
    };
    // A short tick resampled smaller fades at its end: one faint pixel
    // there still counts.
    auto runLength = [&](int x, int startRow, int direction) {
        int n = 0, y = startRow;
        for (; n < kMaxTickLength && y >= 0 && y < map.height(); y += direction, ++n)
            if (!tickInk(x, y)) break;
        if (n >= 1 && y >= 0 && y < map.height() && 2 * map.at(x, y) >= kTickInk) ++n;
        return n;
    };
    std::vector<TickMark> ticks;
    const int from = std::max(0, line.from - 2), to = std::min(map.width(), line.to + 2);
    for (int side : {-1, 1}) {
        const int start = tickStartRow(map, line, side);
        int groupStart = -1, groupLength = 0;
        for (int x = from; x <= to; ++x) {
            const int n = x < to ? runLength(x, start, side) : 0;
            if (n >= 2) {
                if (groupStart < 0) groupStart = x, groupLength = 0;
                groupLength = std::max(groupLength, n);
                continue;
            }
            if (groupStart < 0) continue;
            const int width = x - groupStart;
            if (width <= kMaxTickWidth) {
                // The centre: ink over the tick's rows, a column beyond it
                // either side for its blurred edges. Each row's own centre
                // must agree with it: a tick bent or smeared by resampling,
                // or touched by a curve, gives no precise centre line.
                double sum = 0, moment = 0, lowest = 1e9, highest = -1e9;
                const int rows = std::max(1, groupLength - 1);
                for (int k = 0; k < rows; ++k) {
                    double rowSum = 0, rowMoment = 0;
                    for (int cx = groupStart - 1; cx <= x; ++cx) {
                        const double ink = map.atClipped(cx, start + side * k);
                        rowSum += ink;
                        rowMoment += ink * (cx + 0.5);
                    }
                    sum += rowSum;
                    moment += rowMoment;
                    if (rowSum > 0) lowest = std::min(lowest, rowMoment / rowSum), highest = std::max(highest, rowMoment / rowSum);
                }
                if (sum > 0) ticks.push_back({moment / sum, groupLength, false, highest - lowest <= kMaxRowSpread, sum / rows});
            }
            groupStart = -1;
        }
    }
    // An axis's ticks are drawn alike: one with far more ink than most is
    // joined by something crossing it (a curve), which pulls its centre
    // line aside.
    std::vector<double> inks;
    for (const TickMark& t : ticks) inks.push_back(t.ink);
    if (!inks.empty()) {
        std::nth_element(inks.begin(), inks.begin() + inks.size() / 2, inks.end());
        const double usual = inks[inks.size() / 2];
        for (TickMark& t : ticks)
            if (t.ink > kMaxInkOverUsual * usual) t.precise = false;
    }
    for (const AxisLine& c : crossing)
        if (line.position >= c.from - 3 && line.position <= c.to + 3 && c.position >= from && c.position <= to)
            ticks.push_back({c.position, kMaxTickLength, true, true, 0});
    std::sort(ticks.begin(), ticks.end(), [](const TickMark& a, const TickMark& b) { return a.position < b.position; });
    // A tick on both sides, or one that is also a crossing line, is one.
    std::vector<TickMark> merged;
    for (const TickMark& t : ticks) {
        if (!merged.empty() && t.position - merged.back().position < 1.5) {
            // A tick beside a line is not told from it: the pair is a line.
            const bool onLine = t.onLine || merged.back().onLine, precise = t.precise && merged.back().precise;
            if (t.length > merged.back().length) merged.back() = t;
            merged.back().onLine = onLine;
            merged.back().precise = precise;
            continue;
        }
        merged.push_back(t);
    }
    return merged;
}

}  // namespace axes
