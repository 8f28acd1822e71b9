#pragma once
// The points table as text for others: tab-separated for the clipboard (a
// spreadsheet of the user's locale reads the numbers) and RFC 4180 CSV for
// files. Values come from the axes as they are now; while either axis is
// undefined the value cells stay empty, and so does a value that cannot be
// computed (the other values and points are given all the same). A NUL in
// a text cell becomes a space, as a tab or line break in a tab cell does.
#include <string>

#include "io/TextCells.h"
#include "model/PointsTable.h"
#include "model/chartAxis.h"

namespace io {

// "symbol [unit]", or the symbol alone without a unit; UTF-8.
std::string axisHeader(const CalibrationAxis& axis);

// A header row (Series, the X header, the Y header), then one row per point
// in table order, each value with 10 significant digits and decimalSeparator;
// rows end in CR LF. A date and time axis's values are written as valueCells
// says (see TextCells.h).
std::string pointsTabText(const model::PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis,
                          char decimalSeparator, const AxisCells& valueCells = {});

// "series", then the X and the Y column named as on the clipboard, but "x"
// and "y" for an axis with no unit whose symbol is empty or the new axis's
// ("X", "Y"), so that a chart without symbols gives "series,x,y"; then one
// row per point; each value the shortest decimal text
// that reads back to the same double, with '.'; names quoted where they
// hold a comma, a quote or a line break; rows end in CR LF; UTF-8. Date and
// time values as in pointsTabText.
std::string pointsCsvText(const model::PointsTable& table, const CalibrationAxis& xAxis, const CalibrationAxis& yAxis,
                          const AxisCells& valueCells = {});
void writePointsCsvFile(const std::string& fileName, const model::PointsTable& table, const CalibrationAxis& xAxis,
                        const CalibrationAxis& yAxis, const AxisCells& valueCells = {});

}  // namespace io
