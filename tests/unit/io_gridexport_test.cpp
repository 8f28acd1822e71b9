// The grid as text: wide and long, for the clipboard and CSV, with numbers
// and names as the points export writes them.
#include <gtest/gtest.h>

#include <string>

#include "io/GridExport.h"
#include "io/PointsExport.h"
#include "io_testing.h"
#include "model/Calendar.h"

namespace {

// Checks the grid's text in both layouts: one column per series, or one row per series and x
// value. One fixture serves most tests: two series over two x values, each with one gap, and names
// holding characters that cells must quote or replace. The clipboard text takes its headings from
// the axes and its decimal sign from the caller, while the CSV text has fixed headings and a
// decimal point.
struct TwoSeries {
    CalibrationAxis x{true}, y{false};
    model::PointsTable table;
    model::GridTable grid;
    TwoSeries() {
        x.axisSymbol = "t";
        x.axisUnit = "s";
        y.axisSymbol = "v";
        table.rename(0, "a,\"b\"");
        table.newSeries();
        // The length is given because the name holds U+0000, where a plain literal would end.
        table.rename(1, std::string("tab\there\0nul", 12));
        grid.x = {0, 1.0L / 3};
        grid.y = {{std::nullopt, 2.5L}, {-1e6L, std::nullopt}};
    }
};

}  // namespace

// A third shows the two precisions: ten digits for the clipboard, sixteen in the CSV. A missing
// value is an empty cell, not 0.
TEST(GridExport, WideAndLongForTheClipboardAndCsv) {
    TwoSeries s;
    io::GridTextOptions wide;
    EXPECT_EQ(io::gridTabText(s.grid, s.table, s.x, s.y, wide, ','),
              "t [s]\ta,\"b\"\ttab here nul\r\n"
              "0\t\t-1000000\r\n"
              "0,3333333333\t2,5\t\r\n");
    EXPECT_EQ(io::gridCsvText(s.grid, s.table, wide),
              "x,\"a,\"\"b\"\"\",tab\there nul\r\n"
              "0,,-1e+06\r\n"
              "0.3333333333333333,2.5,\r\n");
    io::GridTextOptions longForm;
    longForm.longForm = true;
    EXPECT_EQ(io::gridTabText(s.grid, s.table, s.x, s.y, longForm, '.'),
              "Series\tt [s]\tv\r\n"
              "a,\"b\"\t0\t\r\n"
              "a,\"b\"\t0.3333333333\t2.5\r\n"
              "tab here nul\t0\t-1000000\r\n"
              "tab here nul\t0.3333333333\t\r\n");
    EXPECT_EQ(io::gridCsvText(s.grid, s.table, longForm),
              "series,x,y\r\n"
              "\"a,\"\"b\"\"\",0,\r\n"
              "\"a,\"\"b\"\"\",0.3333333333333333,2.5\r\n"
              "tab\there nul,0,-1e+06\r\n"
              "tab\there nul,0.3333333333333333,\r\n");
}

TEST(GridExport, DateCellsAsTextOrDayNumbers) {
    TwoSeries s;
    s.grid.x = {model::secondsAt({2024, 3, 1}, 12, 30, 45), model::secondsAt({1900, 1, 1}, 18)};
    io::GridTextOptions options;
    options.cells.x.dateTime = true;
    EXPECT_EQ(io::gridCsvText(s.grid, s.table, options),
              "x,\"a,\"\"b\"\"\",tab\there nul\r\n"
              "2024-03-01 12:30:45,,-1e+06\r\n"
              "1900-01-01 18:00:00,2.5,\r\n");
    // 12:30:45 is 45045 of 86400 seconds, so the first cell is day 45352 and 0.52135 of a day; day
    // 1 is 1 January 1900, whose 18:00 gives 1.75.
    options.cells.x.time = io::TimeCells::dayNumber;
    EXPECT_EQ(io::gridTabText(s.grid, s.table, s.x, s.y, options, ','),
              "t [s]\ta,\"b\"\ttab here nul\r\n"
              "45352,52135\t\t-1000000\r\n"
              "1,75\t2,5\t\r\n");
    // Beyond the spreadsheets' years the text would not read as a date.
    EXPECT_EQ(io::csvValue(model::secondsAt({10000, 1, 1}), {true, io::TimeCells::dateTimeText}), "2958466");
}

TEST(GridExport, TheCsvFileHoldsTheCsvText) {
    iotest::TempFolder folder;
    TwoSeries s;
    io::writeGridCsvFile(folder.file("grid.csv"), s.grid, s.table, {});
    const std::string text = io::gridCsvText(s.grid, s.table, {});
    // Equal bytes also mean that nothing is put before the text and its line ends are not
    // translated.
    EXPECT_EQ(iotest::readBytes(folder.file("grid.csv")), std::vector<uint8_t>(text.begin(), text.end()));
}

// The points' own export keeps U+0000 out of its cells too.
TEST(GridExport, NoCellHoldsUPlus0000) {
    EXPECT_EQ(io::tabCell(std::string("a\0b\tc", 5)), "a b c");
    EXPECT_EQ(io::csvField(std::string("a\0b,c", 5)), "\"a b,c\"");
    model::PointsTable table;
    table.rename(0, std::string("x\0y", 3));
    table.add({0, 0});
    const CalibrationAxis x(true), y(false);
    // The axes are left as constructed: the point still gets its row, with both value cells empty.
    EXPECT_EQ(io::pointsCsvText(table, x, y), "series,x,y\r\nx y,,\r\n");
    EXPECT_EQ(io::pointsTabText(table, x, y, '.'), "Series\tX\tY\r\nx y\t\t\r\n");
}
