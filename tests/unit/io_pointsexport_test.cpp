// The points as text: tab-separated for a spreadsheet of the user's locale,
// and CSV whose values read back exactly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "io/PointsExport.h"
#include "model/valueMapping.h"

namespace {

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
    c.y.undefineAxis();  // no values yet: empty cells
    EXPECT_EQ(io::pointsTabText(t, c.x, c.y, '.'), "Series\tt [s]\tY\r\nSeries 1\t\t\r\nSeries 1\t\t\r\n");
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
        EXPECT_EQ(io::pointsCsvText(t, c.x, c.y), "series,x,y\r\n" + k.field + ",1,0\r\n") << k.name;
    }
}

TEST(PointsExport, EveryCsvValueReadsBackToTheSameDouble) {
    Calibrated c;
    model::PointsTable t;
    for (int i = -50; i < 50; ++i) t.add({Extended(i) / 7, Extended(i * i) * 1e-5L - 3});
    t.add({1e-300L, 1e300L});
    const std::string csv = io::pointsCsvText(t, c.x, c.y);
    size_t at = csv.find("\r\n") + 2;
    for (const model::TablePoint& p : t.points()) {
        RealPoint expected;
        pointToValues(c.x, c.y, p.at, expected);
        const size_t end = csv.find("\r\n", at);
        const std::string row = csv.substr(at, end - at);
        at = end + 2;
        const size_t a = row.find(','), b = row.find(',', a + 1);
        const std::string x = row.substr(a + 1, b - a - 1), y = row.substr(b + 1);
        EXPECT_EQ(std::strtod(x.c_str(), nullptr), double(expected.x)) << row;
        EXPECT_EQ(std::strtod(y.c_str(), nullptr), double(expected.y)) << row;
        EXPECT_EQ(x.find_first_not_of("0123456789.-e+"), std::string::npos) << row;
    }
    EXPECT_EQ(at, csv.size());
}

}  // namespace
