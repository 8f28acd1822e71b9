#pragma once
// Traced points as the points table takes them: a whole new series at once,
// or a series' points replaced, each as the list of changes that makes one
// undo step.
#include <string>
#include <vector>

#include "model/PointsTable.h"
#include "ui/ChartHistory.h"

namespace ui {

// "Trace 1", "Trace 2", ...: prefix and the lowest number from 1 up that no
// series of the table is named with yet.
std::string nextNumberedName(const model::PointsTable& table, const std::string& prefix);

// A new current series of the next colour, holding these points in their
// order after every point there is; none of them selected.
PointsChanges addSeriesOfPoints(model::PointsTable& table, std::string name, const std::vector<RealPoint>& points);

// The series' points, wherever they are in the table, give way to these,
// added after every point there is.
PointsChanges replaceSeriesPoints(model::PointsTable& table, uint32_t series, const std::vector<RealPoint>& points);

}  // namespace ui
