/*
 * Builds a grid's text in one shared routine that handles both layouts, while the callers supply
 * the separator, the ready-made headers and the functions that write names and values. The tab
 * version and the CSV version differ only in those arguments. The file writer saves the same
 * string the CSV function returns.
 */
#include "io/GridExport.h"

#include "io/PointsExport.h"
#include "io/SafeSave.h"

namespace io {

namespace {

// The text of either export: each cell made by name(std::string) and
// value(double, const ValueCells&), separated by separator.
template <class Name, class Value>
std::string gridText(const model::GridTable& grid, const model::PointsTable& table, const GridTextOptions& options,
                     const std::string& wideHeader, const std::string& longHeader, char separator, Name name,
                     Value value) {
    std::string text;
    const auto endRow = [&] { text += "\r\n"; };
    if (options.longForm) {
        text = longHeader;
        endRow();
        for (size_t s = 0; s < grid.y.size(); ++s) {
            // Columns and series are matched by index alone; at() throws if the grid has more
            // columns than the table has series.
            const std::string seriesCell = name(table.series().at(s).name);
            for (size_t i = 0; i < grid.x.size(); ++i) {
                text += seriesCell + separator + value(grid.x[i], options.cells.x) + separator;
                // The separator is already written, so a missing Y still leaves its column in
                // place.
                if (grid.y[s][i]) text += value(*grid.y[s][i], options.cells.y);
                endRow();
            }
        }
        return text;
    }
    text = wideHeader;
    // Names come from the table but the cells below from grid.y, so both need the same order and
    // count to line up.
    for (const model::PointSeries& s : table.series()) text += separator + name(s.name);
    endRow();
    for (size_t i = 0; i < grid.x.size(); ++i) {
        text += value(grid.x[i], options.cells.x);
        for (const auto& column : grid.y) {
            text += separator;
            // With X 1, Y 5 in the first series and none in the second, the CSV row is "1,5,".
            if (column[i]) text += value(*column[i], options.cells.y);
        }
        endRow();
    }
    return text;
}

}  // namespace

std::string gridTabText(const model::GridTable& grid, const model::PointsTable& table, const CalibrationAxis& xAxis,
                        const CalibrationAxis& yAxis, const GridTextOptions& options, char decimalSeparator) {
    // Headers go into the text as given, so they are made into cells here.
    const std::string xHeader = tabCell(axisHeader(xAxis));
    return gridText(grid, table, options, xHeader, "Series\t" + xHeader + "\t" + tabCell(axisHeader(yAxis)), '\t',
                    tabCell, [=](double v, const ValueCells& cells) { return tabValue(v, cells, decimalSeparator); });
}

std::string gridCsvText(const model::GridTable& grid, const model::PointsTable& table,
                        const GridTextOptions& options) {
    return gridText(grid, table, options, "x", "series,x,y", ',', csvField, csvValue);
}

void writeGridCsvFile(const std::string& fileName, const model::GridTable& grid, const model::PointsTable& table,
                      const GridTextOptions& options) {
    // The text is complete before saving starts, so an exception while making it means
    // saveFileSafely is never called.
    const std::string text = gridCsvText(grid, table, options);
    saveFileSafely(fileName, [&](ByteSink& sink) { sink.write(text.data(), text.size()); });
}

}  // namespace io
