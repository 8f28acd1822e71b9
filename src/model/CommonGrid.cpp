/*
 * Builds a list of X values and works out each series' Y at them. The gridFrom functions return
 * either the values or a refusal text; gridFromTimeStep takes what parseTimeStep read and hands a
 * step in seconds on to gridFromRange. gridTable takes the finished X values, turns the table's
 * image positions into data values with the current axes, and has seriesAtGrid fill one column per
 * series. Nothing is kept between calls, so after a recalibration the table has to be built again.
 */
#include "model/CommonGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "model/Calendar.h"
#include "model/valueMapping.h"
#include "platform/AsciiCase.h"

namespace model {

namespace {

const std::string kTooManyValues =
    "That gives more than " + std::to_string(kMaxGridValues) + " X values: choose a larger step.";

GridValues refused(std::string why) { return GridValues{{}, std::move(why)}; }

// Whether a step leads from start towards end at all.
std::string stepRefusal(bool zero, bool forward, Extended start, Extended end) {
    if (zero) return "The step cannot be zero.";
    // With start == end either direction passes, since the one value is reached before any step is
    // taken.
    if (start != end && forward != (end > start)) return "The step must lead from the start towards the end.";
    return {};
}

}  // namespace

GridValues gridFromRange(Extended start, Extended step, Extended end) {
    fpcheck::checked(start);
    fpcheck::checked(end);
    if (std::string why = stepRefusal(step == 0, step > 0, start, end); !why.empty()) return refused(why);
    const Extended steps = (end - start) / step;  // infinite for a step next to nothing
    // Rounding can leave a quotient that should be 10 at 9.9999999, and a bare floor would lose
    // the last value; with the allowance whole is 10 and the count 11.
    const Extended whole = std::floor(steps + 1e-6L);
    // Written as a negation so that NaN is refused along with infinity; it has to come before the
    // cast, which is undefined for either. The largest whole that passes, 999999, gives exactly
    // kMaxGridValues values.
    if (!(whole < kMaxGridValues)) return refused(kTooManyValues);
    GridValues grid;
    const size_t count = static_cast<size_t>(whole) + 1;
    grid.x.reserve(count);
    for (size_t i = 0; i < count; ++i) grid.x.push_back(start + static_cast<Extended>(i) * step);
    // The last product may miss end by a rounding error, or pass it slightly because of the
    // allowance above, so end itself is stored.
    if (std::fabs(steps - whole) <= 1e-6L) grid.x.back() = end;
    return grid;
}

// With a comma as separator, "-1,5 h" is collected as "-1.5", leaves the word "h" and gives -5400
// seconds; "2 y" gives 24 months. A second separator ends the number and falls into the word,
// which then matches no unit.
std::optional<TimeStep> parseTimeStep(const std::string& text, char decimalSeparator) {
    struct Unit {
        const char* names[3];
        Extended seconds;
        int64_t months;
    };
    // A unit has either seconds or months, the other being 0; months == 0 is what tells them apart
    // below. The day must stay at index 3, the unit of a bare number.
    static const Unit kUnits[] = {
        {{"s", "second", "seconds"}, 1, 0},     {{"min", "minute", "minutes"}, 60, 0},
        {{"h", "hour", "hours"}, 3600, 0},      {{"d", "day", "days"}, 86400, 0},
        {{"w", "week", "weeks"}, 604800, 0},    {{"mo", "month", "months"}, 0, 1},
        {{"y", "year", "years"}, 0, 12},
    };
    std::string_view t = text;
    const auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    t = trim(t);
    // The number: an optional sign, digits, at most one separator.
    size_t end = t.empty() || t[0] != '-' ? 0 : 1;
    bool digits = false, separator = false;
    std::string plain(t.substr(0, end));
    for (; end < t.size(); ++end) {
        if (t[end] >= '0' && t[end] <= '9') {
            digits = true;
            plain += t[end];
        } else if (t[end] == decimalSeparator && !separator) {
            separator = true;
            plain += '.';
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    const Extended amount = std::strtold(plain.c_str(), nullptr);
    const std::string_view word = trim(t.substr(end));
    const Unit* unit = word.empty() ? &kUnits[3] : nullptr;
    for (const Unit& u : kUnits)
        for (const char* name : u.names)
            if (platform::equalIgnoringAsciiCase(word, name)) unit = &u;
    // A long enough row of digits overflows to infinity, which is refused here.
    if (!unit || !std::isfinite(amount)) return std::nullopt;
    if (unit->months == 0) return TimeStep{amount * unit->seconds, 0};
    // Months have no fixed length, so a fraction is refused, even "1.5 y". The limit keeps the
    // cast and the product in range: at most 12 million months.
    if (amount != std::floor(amount) || std::fabs(amount) > 1e6L) return std::nullopt;
    return TimeStep{0, static_cast<int64_t>(amount) * unit->months};
}

GridValues gridFromTimeStep(Extended start, const TimeStep& step, Extended end) {
    if (step.months == 0) return gridFromRange(start, step.seconds, end);
    fpcheck::checked(start);
    fpcheck::checked(end);
    if (std::string why = stepRefusal(false, step.months > 0, start, end); !why.empty()) return refused(why);
    GridValues grid;
    for (int64_t i = 0;; ++i) {
        // Counted from the start each time: going on from 2024-02-29 would give 2024-03-29 instead
        // of 2024-03-31.
        const Extended x = addMonths(start, i * step.months);
        if (step.months > 0 ? x > end : x < end) break;
        // Tested only once a further value is known to belong to the grid, so exactly
        // kMaxGridValues values are still accepted.
        if (grid.x.size() == kMaxGridValues) return refused(kTooManyValues);
        grid.x.push_back(x);
    }
    return grid;
}

GridValues gridFromList(const std::string& text,
                        const std::function<std::optional<Extended>(const std::string&)>& readValue) {
    GridValues grid;
    size_t begin = 0;
    // begin may equal the size: text that ends in a separator then yields one last blank item,
    // which is skipped, as is the one between "\r" and "\n".
    while (begin <= text.size()) {
        size_t end = text.find_first_of("\r\n\t;", begin);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(begin, end - begin);
        begin = end + 1;
        if (item.find_first_not_of(' ') == std::string::npos) continue;
        const std::optional<Extended> x = readValue(item);
        if (!x) return refused("\"" + item + "\" cannot be read as an X value.");
        if (grid.x.size() == kMaxGridValues) return refused("The list holds more than " +
                                                            std::to_string(kMaxGridValues) + " X values.");
        grid.x.push_back(*x);
    }
    if (grid.x.empty()) return refused("The list holds no X values.");
    return grid;
}

namespace {

// Data values serve for sorting and exact matches, scale values for interpolating, so each
// logarithm is taken once per point and not per grid value.
struct SeriesPoint {
    Extended x, y;            // data values
    Extended scaleX, scaleY;  // on the axes' linear scales
};

}  // namespace

std::vector<std::optional<Extended>> seriesAtGrid(std::vector<RealPoint> points, const std::vector<Extended>& gridX,
                                                  bool xLogarithmic, bool yLogarithmic) {
    const auto onScale = [](Extended v, bool logarithmic) { return logarithmic ? fpcheck::ln(v) : v; };
    std::vector<SeriesPoint> series;
    series.reserve(points.size());
    for (const RealPoint& p : points)
        series.push_back({p.x, p.y, onScale(p.x, xLogarithmic), onScale(p.y, yLogarithmic)});
    // Stable, so that among equal X the first given stays in front, where lower_bound finds it.
    std::stable_sort(series.begin(), series.end(),
                     [](const SeriesPoint& a, const SeriesPoint& b) { return a.x < b.x; });
    std::vector<std::optional<Extended>> cells(gridX.size());
    for (size_t i = 0; i < gridX.size(); ++i) {
        const Extended x = gridX[i];
        // Has to come before onScale, as such an X has no logarithm; the cell stays empty.
        if (xLogarithmic && !(x > 0)) continue;
        const auto after = std::lower_bound(series.begin(), series.end(), x,
                                            [](const SeriesPoint& p, Extended v) { return p.x < v; });
        if (after != series.end() && after->x == x) {
            // Taken as stored, because going through ln and exp could change its last digits.
            cells[i] = after->y;
        } else if (after != series.begin() && after != series.end()) {
            const SeriesPoint& a = *(after - 1);
            const SeriesPoint& b = *after;
            // Here a.x < x < b.x. On a logarithmic X axis with points (1, 10) and (100, 20), x =
            // 10 gives t = 0.5, so Y is 15 on a linear Y axis.
            const Extended t = fpcheck::divide(onScale(x, xLogarithmic) - a.scaleX, b.scaleX - a.scaleX);
            const Extended y = fpcheck::checked(a.scaleY + t * (b.scaleY - a.scaleY));
            cells[i] = yLogarithmic ? fpcheck::exp(y) : y;
        }
    }
    return cells;
}

GridTable gridTable(const PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis,
                    std::vector<Extended> gridX) {
    const ValueMapper map(xAxis, yAxis);
    std::vector<std::vector<RealPoint>> values(table.series().size());
    // at() throws for a series index outside the table. A series without points keeps an empty
    // list and gets a column of empty cells.
    for (const TablePoint& p : table.points()) values.at(p.series).push_back(map.values(p.at));
    // gridX is moved from here, so the loop below must read grid.x.
    GridTable grid{std::move(gridX), {}};
    grid.y.reserve(values.size());
    for (std::vector<RealPoint>& series : values)
        grid.y.push_back(seriesAtGrid(std::move(series), grid.x, xAxis.isLogarithmic(), yAxis.isLogarithmic()));
    return grid;
}

}  // namespace model
