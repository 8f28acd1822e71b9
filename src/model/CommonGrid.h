#pragma once
// Every series at the same X values: the grid's X values, from a start, a
// step and an end or from a list, and each series' Y at each of them,
// interpolated between the two neighbouring points of the series on the
// axes' own scales (linear; logarithmic in the logarithm; dates in time,
// which is linear in seconds). Outside a series' X range a cell is empty:
// nothing is extrapolated.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/PointsTable.h"
#include "model/chartAxis.h"

namespace model {

// More rows than any spreadsheet takes; a step typed too small is refused
// before it fills the memory.
inline constexpr size_t kMaxGridValues = 1000000;

// The grid's X values, or why there are none, in the words the user is shown.
struct GridValues {
    std::vector<Extended> x;
    std::string refusal;  // empty: x holds the grid
};

// start, start + step, start + 2 step, ... (each from the start, so that no
// error adds up) as long as they do not pass end; end itself where a step
// lands within a millionth of a step of it. step must lead from start
// towards end; start == end gives that one value.
GridValues gridFromRange(Extended start, Extended step, Extended end);

// A step on a date and time axis: seconds, or whole calendar months.
struct TimeStep {
    Extended seconds = 0;
    int64_t months = 0;
    bool operator==(const TimeStep&) const = default;
};

// "30 s", "15 min", "6 h", "1 d", "2 w", "1 month", "3 months", "1 y"
// (the words second(s), minute(s), hour(s), day(s), week(s), mo, year(s)
// too); a number alone counts days. The number has the locale's decimal
// separator and may be negative; months and years are whole.
std::optional<TimeStep> parseTimeStep(const std::string& text, char decimalSeparator);

// As gridFromRange in seconds; a step of months goes by addMonths from the
// start (2024-01-31, 2024-02-29, 2024-03-31, ...).
GridValues gridFromTimeStep(Extended start, const TimeStep& step, Extended end);

// A typed or pasted list: one value a line, or separated by tabs or
// semicolons (not commas: they are the decimal separator of many locales),
// blank items skipped; each read by readValue, in the order given.
GridValues gridFromList(const std::string& text,
                        const std::function<std::optional<Extended>(const std::string&)>& readValue);

// One series' Y at each X: its points as data values, in any order (sorted
// by X first; of points with the same X the first in the given order
// counts). A grid X equal to a point's X gives that point's Y as it is.
// On a logarithmic X axis a grid X of 0 or below gives an empty cell.
std::vector<std::optional<Extended>> seriesAtGrid(std::vector<RealPoint> points, const std::vector<Extended>& gridX,
                                                  bool xLogarithmic, bool yLogarithmic);

struct GridTable {
    std::vector<Extended> x;
    std::vector<std::vector<std::optional<Extended>>> y;  // per series of the table, per X
};

// Every series of the table on the grid, its values from the axes as they
// are now. Both axes must be defined.
GridTable gridTable(const PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis,
                    std::vector<Extended> gridX);

}  // namespace model
