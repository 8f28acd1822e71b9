// The series on a common X grid: the grid's values, and each series' Y at
// them against closed forms on each kind of axis.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "model/Calendar.h"
#include "model/CommonGrid.h"
#include "model/TimeParsing.h"

using model::GridValues;
using model::TimeStep;
using Cells = std::vector<std::optional<Extended>>;

namespace {

Extended on(int64_t y, int m, int d, int hour = 0) { return model::secondsAt({y, m, d}, hour); }

// Values are compared as doubles, so differences finer than a double go unseen. Near 9
// neighbouring doubles lie about 1.8e-15 apart, so the default tolerance there demands the very
// same double. The ASSERT lines leave only this helper, not the calling test; the one on has_value
// keeps an empty cell from being dereferenced.
void expectCells(const Cells& got, const Cells& want, Extended tolerance = 1e-15L) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(got[i].has_value(), want[i].has_value());
        if (want[i]) {
            EXPECT_NEAR(static_cast<double>(*got[i]), static_cast<double>(*want[i]), static_cast<double>(tolerance));
        }
    }
}

}  // namespace

TEST(CommonGrid, RangesFromTheStartWithTheEndWhereAStepLandsOnIt) {
    struct Case {
        Extended start, step, end;
        std::vector<Extended> x;
    };
    // From 0 by 2 towards 5 the last value is 4, as 6 would pass the end. Where start and end are
    // equal the grid is that one value, whichever way the step points.
    const Case cases[] = {
        {0, 1, 3, {0, 1, 2, 3}},
        {0, 0.1L, 0.3L, {0, 0.1L, 0.2L, 0.3L}},  // 3 tenths are not 0.3: the end itself
        {3, -1, 0, {3, 2, 1, 0}},
        {0, 2, 5, {0, 2, 4}},
        {1, 1, 1, {1}},
        {1, -1, 1, {1}},
    };
    for (const Case& c : cases) {
        const GridValues g = model::gridFromRange(c.start, c.step, c.end);
        EXPECT_EQ(g.refusal, "");
        EXPECT_EQ(g.x, c.x);
    }
    EXPECT_EQ(model::gridFromRange(0, 0, 1).refusal, "The step cannot be zero.");
    EXPECT_EQ(model::gridFromRange(0, -1, 1).refusal, "The step must lead from the start towards the end.");
    const std::string tooMany = "That gives more than 1000000 X values: choose a larger step.";
    // Both ends count: 0 to 1e6 by 1 is 1000001 values, one too many, while 1 to 1e6 is exactly
    // the 1000000 allowed.
    EXPECT_EQ(model::gridFromRange(0, 1, 1e6L).refusal, tooMany);
    EXPECT_EQ(model::gridFromRange(1, 1, 1e6L).x.size(), 1000000u);
    // The quotient, 1e8000, is beyond the largest 80-bit number, so the count itself overflows;
    // the answer must still be the ordinary refusal.
    EXPECT_EQ(model::gridFromRange(0, 1e-4000L, 1e4000L).refusal, tooMany);
}

TEST(CommonGrid, TimeStepsInSecondsOrCalendarMonths) {
    struct Case {
        const char* text;
        char separator;
        std::optional<TimeStep> step;
    };
    // A TimeStep holds seconds first and calendar months second. A bare number counts days, so "7"
    // is 7 * 86400 seconds, and a year is 12 months. Fractions work for units of fixed length but
    // not for months, and only with the given decimal separator.
    const Case cases[] = {
        {"30 s", '.', TimeStep{30, 0}},       {"15 min", '.', TimeStep{900, 0}},
        {"6 h", '.', TimeStep{21600, 0}},     {"1,5 h", ',', TimeStep{5400, 0}},
        {"1 d", '.', TimeStep{86400, 0}},     {"7", '.', TimeStep{7 * 86400, 0}},
        {"2 Weeks", '.', TimeStep{1209600, 0}}, {"-1 day", '.', TimeStep{-86400, 0}},
        {"1 month", '.', TimeStep{0, 1}},     {"3 months", '.', TimeStep{0, 3}},
        {"1 y", '.', TimeStep{0, 12}},        {"2years", '.', TimeStep{0, 24}},
        {"1.5 month", '.', std::nullopt},     {"1,5 h", '.', std::nullopt},
        {"", '.', std::nullopt},              {"h", '.', std::nullopt},
        {"5 parsecs", '.', std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(model::parseTimeStep(c.text, c.separator), c.step) << c.text;

    // Each date is counted from the start, not from the date before it: the 31st is cut to 29
    // February, yet March is back on the 31st. Stepping from the shortened date would stay on the
    // 29th.
    const GridValues months = model::gridFromTimeStep(on(2024, 1, 31, 6), {0, 1}, on(2024, 5, 31, 6));
    EXPECT_EQ(months.x, (std::vector<Extended>{on(2024, 1, 31, 6), on(2024, 2, 29, 6), on(2024, 3, 31, 6),
                                               on(2024, 4, 30, 6), on(2024, 5, 31, 6)}));
    // Twelve months back from 28 February 2025 is the 28th in leap years too, not the last day of
    // the month. The next step, 28 February 2019, would pass the end, so 2020 is the last.
    const GridValues backwards = model::gridFromTimeStep(on(2025, 2, 28), {0, -12}, on(2020, 1, 1));
    EXPECT_EQ(backwards.x, (std::vector<Extended>{on(2025, 2, 28), on(2024, 2, 28), on(2023, 2, 28), on(2022, 2, 28),
                                                  on(2021, 2, 28), on(2020, 2, 28)}));
    const GridValues acrossMidnight = model::gridFromTimeStep(on(2024, 2, 28, 18), {21600, 0}, on(2024, 2, 29, 12));
    EXPECT_EQ(acrossMidnight.x,
              (std::vector<Extended>{on(2024, 2, 28, 18), on(2024, 2, 29), on(2024, 2, 29, 6), on(2024, 2, 29, 12)}));
    EXPECT_EQ(model::gridFromTimeStep(on(2024, 1, 1), {0, 1}, on(2023, 1, 1)).refusal,
              "The step must lead from the start towards the end.");
}

TEST(CommonGrid, ListsByLineTabOrSemicolon) {
    // The whole item must be a number: strtold stops at the x of "2x", and the leftover text makes
    // the item unreadable. A carriage return left on "2" would fail the same way, so the list has
    // to strip it before calling this.
    const auto number = [](const std::string& s) -> std::optional<Extended> {
        char* end = nullptr;
        const Extended v = std::strtold(s.c_str(), &end);
        if (end == s.c_str() || *end != '\0') return std::nullopt;
        return v;
    };
    EXPECT_EQ(model::gridFromList("1\n2\r\n3\r\n", number).x, (std::vector<Extended>{1, 2, 3}));
    // Blank items between separators are dropped, and the values keep the order of the list
    // instead of being sorted.
    EXPECT_EQ(model::gridFromList("5\t4;\t;  \n3", number).x, (std::vector<Extended>{5, 4, 3}));
    EXPECT_EQ(model::gridFromList("1\n2x\n3", number).refusal, "\"2x\" cannot be read as an X value.");
    EXPECT_EQ(model::gridFromList(" \r\n\t", number).refusal, "The list holds no X values.");
    // Dates read as the value editor reads them.
    const model::DateLocale us;
    // The second and third items name the same day, once month first and once as a day number; the
    // grid keeps both, so repeated X values are not merged.
    const GridValues dates = model::gridFromList("2024-03-01\n3/2/2024\n45353 ", [&](const std::string& s) {
        const std::optional<model::TimeReading> r = model::parseTime(s, us);
        return r ? std::optional<Extended>(r->seconds) : std::nullopt;
    });
    EXPECT_EQ(dates.x, (std::vector<Extended>{on(2024, 3, 1), on(2024, 3, 2), on(2024, 3, 2)}));
}

// Unordered points of y = 2x + 1: in range the line, outside nothing.
TEST(CommonGrid, LinearAxesInterpolateBetweenNeighboursAndNeverExtrapolate) {
    const std::vector<RealPoint> points{{3, 7}, {0, 1}, {1, 3}};
    // At 2.75 the neighbours by X are (1, 3) and (3, 7), giving 3 + 1.75 * 2 = 6.5, although they
    // are not adjacent in the list. The first and last X belong to the range.
    expectCells(model::seriesAtGrid(points, {-1, 0, 0.5L, 2, 2.75L, 3, 3.5L}, false, false),
                {std::nullopt, 1, 2, 5, 6.5L, 7, std::nullopt});
    expectCells(model::seriesAtGrid({}, {0, 1}, false, false), {std::nullopt, std::nullopt});
    // A single point has no neighbour to interpolate with, so it answers only at its own X.
    expectCells(model::seriesAtGrid({{2, 9}}, {1, 2, 3}, false, false), {std::nullopt, 9, std::nullopt});
}

// Straight lines on each scale: y = 3 log10 x on a log X axis, y = 10^x on
// a log Y axis, y = x^2 on both.
TEST(CommonGrid, LogarithmicAxesInterpolateInTheLogarithm) {
    // 0 and -5 have no logarithm and give empty cells, not an error. 10 lies one decade into
    // three, so its Y is 9 / 3 = 3.
    expectCells(model::seriesAtGrid({{1, 0}, {1000, 9}}, {0, -5, 1, 10, 100, 1000}, true, false),
                {std::nullopt, std::nullopt, 0, 3, 6, 9}, 1e-15L);
    // The logarithm of Y runs from 0 to 3 as X does, so at 0.5 it is 0.5 and Y is the square root
    // of 10.
    expectCells(model::seriesAtGrid({{0, 1}, {3, 1000}}, {0.5L, 1, 2}, false, true),
                {std::sqrt(10.0L), 10, 100}, 1e-13L);
    expectCells(model::seriesAtGrid({{10, 100}, {1, 1}}, {2, 3, 5}, true, true), {4, 9, 25}, 1e-14L);
}

// Time is linear in seconds, a leap day included.
TEST(CommonGrid, DateAxesInterpolateInTime) {
    const std::vector<RealPoint> points{{on(2024, 2, 28), 0}, {on(2024, 3, 1), 2}};
    // The leap day makes the span two days, so Y equals the days since 28 February: 18:00 on the
    // 29th is 1.75.
    expectCells(model::seriesAtGrid(points, {on(2024, 2, 28, 12), on(2024, 2, 29), on(2024, 2, 29, 18)}, false, false),
                {0.5L, 1, 1.75L}, 1e-15L);
}

// A grid X on a point gives that point's Y exactly, even where the
// logarithm and back would not; of points with one X the first counts.
TEST(CommonGrid, AGridPointOnASeriesPointGivesItsY) {
    const Extended third = 1.0L / 3, pi = 3.14159265358979323846L;
    for (bool logarithmic : {false, true}) {
        // The comparison below has no tolerance, so a Y taken through the logarithm and back could
        // miss by its last digit.
        const Cells cells = model::seriesAtGrid({{2, 5}, {third, pi}, {0.25L, 1}}, {third}, logarithmic, logarithmic);
        EXPECT_EQ(cells[0], pi);
    }
    EXPECT_EQ(model::seriesAtGrid({{0, 0}, {1, 5}, {1, 7}, {2, 0}}, {1}, false, false)[0], 5);
}

TEST(CommonGrid, EverySeriesOfTheTableOnOneGrid) {
    CalibrationAxis x(true), y(false);
    x.point[0] = {{0, 100}, 0, true};
    x.point[1] = {{100, 100}, 10, true};
    x.axisDefined = true;
    y.point[0] = {{0, 100}, 0, true};
    y.point[1] = {{0, 0}, 100, true};
    y.axisDefined = true;
    model::PointsTable table;  // image points; values: x = px / 10, y = 100 - py
    table.add({10, 90});       // (1, 10)
    table.add({50, 50});       // (5, 50)
    table.newSeries();
    table.add({80, 20});  // (8, 80)
    table.add({40, 60});  // (4, 40): before the other, a series not in X order
    table.newSeries();    // no points
    // The first series covers X from 1 to 5, so 6 and 8 stay empty; the second covers 4 to 8, so 0
    // and 2 do. At 4.5 both give 45.
    const model::GridTable grid = model::gridTable(table, x, y, {0, 2, 4.5L, 6, 8});
    EXPECT_EQ(grid.x, (std::vector<Extended>{0, 2, 4.5L, 6, 8}));
    ASSERT_EQ(grid.y.size(), 3u);
    expectCells(grid.y[0], {std::nullopt, 20, 45, std::nullopt, std::nullopt}, 1e-12L);
    expectCells(grid.y[1], {std::nullopt, std::nullopt, 45, 60, 80}, 1e-12L);
    // A series without points keeps its column, here five empty cells, so columns still match the
    // table's series by index.
    expectCells(grid.y[2], Cells(5));
}
