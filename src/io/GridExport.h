#pragma once
// The series on a common X grid (see CommonGrid.h) as text for others:
// tab-separated for the clipboard, CSV for files, numbers and names as the
// points export writes them (TextCells.h), rows ending in CR LF, UTF-8.
//   wide: a header row (the X header, then each series' name), then one
//         row per X: the X value, then each series' Y at it;
//   long: a header row (Series, the X header, the Y header, as the points
//         export), then for each series in turn one row per X.
// An empty cell (the X outside the series' range) stays empty in both.
// The clipboard's X header is the axis's "symbol [unit]"; the CSV's are
// "x", and "series,x,y" for the long form, as the points' CSV.
#include <string>

#include "io/TextCells.h"
#include "model/CommonGrid.h"
#include "model/PointsTable.h"
#include "model/chartAxis.h"

namespace io {

struct GridTextOptions {
    AxisCells cells;  // how each axis's values are written
    bool longForm = false;
};

// grid is model::gridTable of table: a column for each of its series.
std::string gridTabText(const model::GridTable& grid, const model::PointsTable& table, const CalibrationAxis& xAxis,
                        const CalibrationAxis& yAxis, const GridTextOptions& options, char decimalSeparator);
std::string gridCsvText(const model::GridTable& grid, const model::PointsTable& table,
                        const GridTextOptions& options);
void writeGridCsvFile(const std::string& fileName, const model::GridTable& grid, const model::PointsTable& table,
                      const GridTextOptions& options);

}  // namespace io
