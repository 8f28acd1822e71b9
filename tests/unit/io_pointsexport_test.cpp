// The points as text: tab-separated for a spreadsheet of the user's locale,
// and CSV whose values read back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

#include "io/PointsExport.h"
#include "model/Calendar.h"
#include "io_testing.h"
#include "model/valueMapping.h"

namespace {

// Maps x pixels to thirds and y pixels to -1e6 times their value, so a point above the origin has
// a positive y. The point {1, -2.5} becomes 0.333... and 2500000. The y axis gets no symbol or
// unit, which makes its heading fall back to "Y".
struct Calibrated {
    CalibrationAxis x{true}, y{false};
    Calibrated() {
        x.point[0] = {{0, 0}, 0, true};
        x.point[1] = {{3, 0}, 1, true};  // thirds: values that need every digit
        x.axisDefined = true;
        x.axisSymbol = "t";
        x.axisUnit = "s";
        y.point[0] = {{0, 0}, 0, true};
        y.point[1] = {{0, -1}, 1e6L, true};
        y.axisDefined = true;
    }
};

TEST(PointsExport, TabTextHasAHeaderAndTenDigitsInEitherLocale) {
    Calibrated c;
    model::PointsTable t;
    t.add({1, -2.5L});
    t.add({-6000, 0});
    EXPECT_EQ(io::pointsTabText(t, c.x, c.y, '.'),
              "Series\tt [s]\tY\r\nSeries 1\t0.3333333333\t2500000\r\nSeries 1\t-2000\t0\r\n");
    EXPECT_EQ(io::pointsTabText(t, c.x, c.y, ','),
              "Series\tt [s]\tY\r\nSeries 1\t0,3333333333\t2500000\r\nSeries 1\t-2000\t0\r\n");
    // Undefining y empties the x cell too: a position is turned into values only when both axes
    // are defined. The tabs remain, so the columns keep their places.
    c.y.undefineAxis();  // no values yet: empty cells
    EXPECT_EQ(io::pointsTabText(t, c.x, c.y, '.'), "Series\tt [s]\tY\r\nSeries 1\t\t\r\nSeries 1\t\t\r\n");
}

// A date axis's values as the text every spreadsheet reads as a date, or
// as its day numbers; the other axis's stay numbers.
TEST(PointsExport, DateAxisValuesAsDateTextOrDayNumbers) {
    Calibrated c;
    c.x.point[0].value = model::secondsAt({2024, 3, 1});
    c.x.point[1] = {{24, 0}, model::secondsAt({2024, 3, 2}), true};  // an hour a pixel
    model::PointsTable t;
    t.add({13.5L, -2.5L});
    io::AxisCells cells;
    cells.x.dateTime = true;
    EXPECT_EQ(io::pointsCsvText(t, c.x, c.y, cells), "series,t [s],y\r\nSeries 1,2024-03-01 13:30:00,2500000\r\n");
    cells.x.time = io::TimeCells::dayNumber;
    EXPECT_EQ(io::pointsTabText(t, c.x, c.y, ',', cells),
              "Series\tt [s]\tY\r\nSeries 1\t45352,5625\t2500000\r\n");
    EXPECT_EQ(io::pointsCsvText(t, c.x, c.y, cells), "series,t [s],y\r\nSeries 1,45352.5625,2500000\r\n");
}

TEST(PointsExport, CsvQuotesNamesThatNeedItAndKeepsOthersAsTheyAre) {
    Calibrated c;
    const struct {
        std::string name, field;
    } cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"Gr\xC3\xB6\xC3\x9F" "e \xE6\xB8\xA9\xE5\xBA\xA6", "Gr\xC3\xB6\xC3\x9F" "e \xE6\xB8\xA9\xE5\xBA\xA6"},
        {"", ""},
    };
    for (const auto& k : cases) {
        model::PointsTable t;
        t.rename(0, k.name);
        t.add({3, 0});
        EXPECT_EQ(io::pointsCsvText(t, c.x, c.y), "series,t [s],y\r\n" + k.field + ",1,0\r\n") << k.name;
    }
}

// The CSV names its columns as the clipboard does, but an axis that keeps
// the new axis's symbol and has no unit is "x" or "y", as it always was.
TEST(PointsExport, CsvHeaderNamesTheColumnsAsTheClipboardDoes) {
    const struct {
        std::string symbol, unit, column;
    } cases[] = {
        {"X", "", "x"},           {"", "", "x"},           {"t", "s", "t [s]"},
        {"X", "mm", "X [mm]"},    {"", "V", "x [V]"},      {"a,b", "", "\"a,b\""},
        {"t", "", "t"},
    };
    for (const auto& k : cases) {
        Calibrated c;
        c.x.axisSymbol = k.symbol;
        c.x.axisUnit = k.unit;
        model::PointsTable t;
        t.add({3, 0});
        const std::string csv = io::pointsCsvText(t, c.x, c.y);
        EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "series," + k.column + ",y") << k.symbol << "|" << k.unit;
        const iotest::TempFolder folder;
        io::writePointsCsvFile(folder.file("p.csv"), t, c.x, c.y);
        const auto bytes = iotest::readBytes(folder.file("p.csv"));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), csv) << "the file holds the same text";
    }
}

// A point beyond what a step of the mapping can hold (finite in 80 bits,
// its square not) gives an empty cell; every other value and point is
// exported.
TEST(PointsExport, AValueThatCannotBeComputedIsAnEmptyCell) {
    Calibrated c;
    model::PointsTable t;
    t.add({3, -1});
    t.add({std::ldexp(Extended(1), 13300), -1});
    t.add({6, -2});
    EXPECT_EQ(io::pointsTabText(t, c.x, c.y, '.'),
              "Series\tt [s]\tY\r\nSeries 1\t1\t1000000\r\nSeries 1\t\t1000000\r\nSeries 1\t2\t2000000\r\n");
    EXPECT_EQ(io::pointsCsvText(t, c.x, c.y),
              "series,t [s],y\r\nSeries 1,1,1e+06\r\nSeries 1,,1e+06\r\nSeries 1,2,2e+06\r\n");
}

// Every reader of the text stops at a NUL: in a series name or a header it
// becomes a space.
TEST(PointsExport, ANulInATextCellIsASpace) {
    Calibrated c;
    c.x.axisSymbol = std::string("t\0", 2);
    model::PointsTable t;
    t.rename(0, std::string("a\0b", 3));
    t.add({3, -1});
    EXPECT_EQ(io::pointsTabText(t, c.x, c.y, '.'), "Series\tt  [s]\tY\r\na b\t1\t1000000\r\n");
    EXPECT_EQ(io::pointsCsvText(t, c.x, c.y), "series,t  [s],y\r\na b,1,1e+06\r\n");
}

TEST(PointsExport, EveryCsvValueReadsBackToTheSameDouble) {
    Calibrated c;
    model::PointsTable t;
    for (int i = -50; i < 50; ++i) t.add({Extended(i) / 7, Extended(i * i) * 1e-5L - 3});
    // The y value becomes -1e306, still within the range of a double.
    t.add({1e-300L, 1e300L});
    const std::string csv = io::pointsCsvText(t, c.x, c.y);
    size_t at = csv.find("\r\n") + 2;
    for (const model::TablePoint& p : t.points()) {
        RealPoint expected;
        pointToValues(c.x, c.y, p.at, expected);
        const size_t end = csv.find("\r\n", at);
        const std::string row = csv.substr(at, end - at);
        at = end + 2;
        // Splitting at the first two commas works because the default series name contains none.
        const size_t a = row.find(','), b = row.find(',', a + 1);
        const std::string x = row.substr(a + 1, b - a - 1), y = row.substr(b + 1);
        // Equality without tolerance: the text must hold enough digits to give back the very
        // double that the extended value rounds to.
        EXPECT_EQ(std::strtod(x.c_str(), nullptr), double(expected.x)) << row;
        EXPECT_EQ(std::strtod(y.c_str(), nullptr), double(expected.y)) << row;
        // Rules out "inf", "nan" and a decimal comma, whatever the locale.
        EXPECT_EQ(x.find_first_not_of("0123456789.-e+"), std::string::npos) << row;
    }
    // The last row ends the text, with no blank line or extra row after it.
    EXPECT_EQ(at, csv.size());
}

// The values and the text of one point after the other, the plain way: the
// lines, feet and scales worked out anew for each point, the numbers from
// std::to_chars.
RealPoint referenceValues(const CalibrationAxis& x, const CalibrationAxis& y, RealPoint p) {
    const Line xLine = lineThrough(x.point[0].coordinates, x.point[1].coordinates);
    const Line yLine = lineThrough(y.point[0].coordinates, y.point[1].coordinates);
    // The foot is found along a parallel to the other axis, not at a right angle, so axes drawn
    // askew still give the right coordinates.
    const RealPoint footX = intersectLines(xLine, parallelThrough(yLine, p));
    const RealPoint footY = intersectLines(yLine, parallelThrough(xLine, p));
    auto scale = [](const CalibrationAxis& axis, RealPoint foot) {
        // On a logarithmic axis the interpolation runs between the logarithms of the end values,
        // and the result goes through exp at the end.
        auto end = [&](int i) { return axis.logarithmic ? fpcheck::ln(axis.point[i].value) : axis.point[i].value; };
        const RealPoint first = axis.point[0].coordinates;
        const Extended perPixel = fpcheck::divide(end(1) - end(0), distance(axis.point[1].coordinates, first));
        // A distance has no sign, so the dot product supplies it: negative means the foot lies on
        // the far side of the first point. For x = -6000 on the Calibrated axis, the distance 6000
        // times -1/3 gives -2000.
        const Extended k =
            dotProduct(vectorBetween(first, axis.point[1].coordinates), vectorBetween(first, foot)) < 0 ? -perPixel
                                                                                                       : perPixel;
        return fpcheck::checked(end(0) + distance(first, foot) * k);
    };
    const Extended sx = scale(x, footX), sy = scale(y, footY);
    return {x.logarithmic ? fpcheck::exp(sx) : sx, y.logarithmic ? fpcheck::exp(sy) : sy};
}

std::string referenceText(const model::PointsTable& t, const CalibrationAxis& x, const CalibrationAxis& y, bool csv,
                          char separator) {
    auto number = [&](Extended v) {
        char buf[64];
        // CSV takes the shortest digits that read back to the same double, tab text at most ten
        // significant digits. std::to_chars ignores the locale, so the separator is put in
        // afterwards.
        char* end = csv ? std::to_chars(buf, buf + sizeof buf, double(v)).ptr
                        : std::to_chars(buf, buf + sizeof buf, double(v), std::chars_format::general, 10).ptr;
        std::string text(buf, end);
        for (char& c : text)
            if (c == '.' && !csv) c = separator;
        return text;
    };
    std::string out = csv ? "series,x,y\r\n" : "Series\t" + io::axisHeader(x) + "\t" + io::axisHeader(y) + "\r\n";
    const char cellEnd = csv ? ',' : '\t';
    for (const model::TablePoint& p : t.points()) {
        std::string name = t.series()[p.series].name;
        if (csv && name.find_first_of(",\"\r\n") != std::string::npos) {
            // CSV doubles inner quotes and wraps the field: say "hi" becomes "say ""hi""".
            std::string quoted = "\"";
            for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            name = quoted + "\"";
        }
        // Tab text has no quoting, so characters that would break a cell or row become spaces, one
        // for one: "\r\n" turns into two.
        if (!csv)
            for (char& c : name)
                if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        out += name + cellEnd;
        if (x.axisDefined && y.axisDefined) {
            const RealPoint v = referenceValues(x, y, p.at);
            out += number(v.x) + cellEnd + number(v.y);
        } else {
            // The name already ended with a separator; this second one leaves two empty cells.
            out += cellEnd;
        }
        out += "\r\n";
    }
    return out;
}

// Axes that make the mapping work hard: logarithmic, drawn askew and right
// to left, values from 1e-300 to 1e300.
std::vector<std::pair<CalibrationAxis, CalibrationAxis>> awkwardAxes() {
    std::vector<std::pair<CalibrationAxis, CalibrationAxis>> all;
    // Takes two pixel positions, the values at them and the logarithmic flag, first for x and then
    // for y.
    auto add = [&](RealPoint x0, RealPoint x1, Extended v0, Extended v1, bool xLog, RealPoint y0, RealPoint y1,
                   Extended w0, Extended w1, bool yLog) {
        CalibrationAxis x{true}, y{false};
        x.point[0] = {x0, v0, true};
        x.point[1] = {x1, v1, true};
        x.logarithmic = xLog;
        x.axisDefined = true;
        y.point[0] = {y0, w0, true};
        y.point[1] = {y1, w1, true};
        y.logarithmic = yLog;
        y.axisDefined = true;
        all.emplace_back(x, y);
    };
    add({100, 1000}, {1800, 1000}, 0, 12.5L, false, {100, 1000}, {100, 50}, 1, 1e4L, true);
    // Here x runs from right to left and neither axis is quite straight, so the signs and the
    // slanted feet both matter.
    add({1700, 20}, {30, 35}, -3.75L, 1e6L, false, {40, 900}, {61, 3}, 1e-7L, 3e5L, true);
    // Far points fall below the smallest double and beyond the largest.
    add({0, 0}, {3000, 0}, 1e-300L, 1e300L, true, {0, 0}, {0, -1}, 1e300L, -1e300L, false);
    add({10, 10}, {900, 250}, 2, 2.5L, true, {15, 700}, {-200, 20}, -1e-9L, 1e-9L, false);
    return all;
}

// Gives count + 1 points over three series, whose names cover non-ASCII letters, characters that
// need quoting and the default name. The fixed seed makes a failure repeatable.
model::PointsTable awkwardPoints(size_t count) {
    model::PointsTable t;
    t.rename(0, "Gr\xC3\xB6\xC3\x9F" "e \xE6\xB8\xA9\xE5\xBA\xA6");
    t.newSeries();
    t.rename(1, "a,\"b\"\tc\r\nd");
    t.newSeries();
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-3000, 3000);
    model::PointList points;
    for (size_t i = 0; i < count; ++i) {
        // Every 97th point sits at a small whole x with y = 0, among random positions within about
        // 1000 pixels across and 430 down.
        const RealPoint at = i % 97 == 0 ? RealPoint{Extended(i % 5), 0} : RealPoint{spread(random) / 3, spread(random) / 7};
        points.push_back({at, static_cast<uint32_t>(i % 3), false});
    }
    points.push_back({{1e-300L, 1e300L}, 0, false});
    t.assign(t.series(), 0, points);
    return t;
}

// Long enough that the rows are formatted in several chunks at once, and
// that the file takes each while the later ones are still formatted.
TEST(PointsExport, FastTextIsByteForByteThePlainPerPointText) {
    const model::PointsTable t = awkwardPoints(30000);
    const iotest::TempFolder folder;
    // The axes are copied out of the pair, since y is undefined at the end of each round. The
    // upper x value in the failure message tells which pair of axes was in use.
    for (auto [x, y] : awkwardAxes()) {
        io::writePointsCsvFile(folder.file("points.csv"), t, x, y);
        const std::vector<uint8_t> file = iotest::readBytes(folder.file("points.csv"));
        EXPECT_EQ(std::string(file.begin(), file.end()), referenceText(t, x, y, true, '.')) << x.point[1].value;
        EXPECT_EQ(io::pointsTabText(t, x, y, ','), referenceText(t, x, y, false, ',')) << x.point[1].value;
        EXPECT_EQ(io::pointsTabText(t, x, y, '.'), referenceText(t, x, y, false, '.')) << x.point[1].value;
        EXPECT_EQ(io::pointsCsvText(t, x, y), referenceText(t, x, y, true, '.')) << x.point[1].value;
        y.undefineAxis();  // points before the axes exist: empty cells
        EXPECT_EQ(io::pointsTabText(t, x, y, ','), referenceText(t, x, y, false, ','));
        EXPECT_EQ(io::pointsCsvText(t, x, y), referenceText(t, x, y, true, '.'));
    }
}

}  // namespace
