/*
 * Applies each edit to the points table as it is built and hands back the applied changes in that
 * order, for the caller to record rather than apply again.
 */
#include "ui/TracedSeries.h"

#include <algorithm>

namespace ui {

namespace {

model::PointsChange appended(model::PointsTable& table, uint32_t series, const std::vector<RealPoint>& points) {
    model::PointsInserted inserted;
    const size_t first = table.points().size();
    inserted.points.reserve(points.size());
    // Each point carries its final index: with 5 points in the table, three new ones get 5, 6 and
    // 7.
    for (size_t i = 0; i < points.size(); ++i) inserted.points.push_back({first + i, {points[i], series, false}});
    model::PointsChange change = std::move(inserted);
    table.apply(change);
    return change;
}

}  // namespace

std::string nextNumberedName(const model::PointsTable& table, const std::string& prefix) {
    const auto& series = table.series();
    for (size_t number = 1;; ++number) {
        std::string name = prefix + " " + std::to_string(number);
        if (std::none_of(series.begin(), series.end(), [&](const model::PointSeries& s) { return s.name == name; }))
            return name;
    }
}

PointsChanges addSeriesOfPoints(model::PointsTable& table, std::string name, const std::vector<RealPoint>& points) {
    // Counted before the series is added, so the first series gets colour 0 and the colours start
    // over after kSeriesColourCount series.
    const auto colour = static_cast<uint8_t>(table.series().size() % model::kSeriesColourCount);
    model::PointsChange added = model::SeriesAdded{{std::move(name), colour}, table.currentSeries()};
    table.apply(added);
    PointsChanges changes;
    changes.changes.push_back(std::move(added));
    // Applying SeriesAdded has made the new series the current one, so currentSeries names it
    // here.
    changes.changes.push_back(appended(table, table.currentSeries(), points));
    return changes;
}

PointsChanges replaceSeriesPoints(model::PointsTable& table, uint32_t series, const std::vector<RealPoint>& points) {
    model::PointsRemoved removed;
    const auto& all = table.points();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].series == series) removed.points.push_back({i, all[i]});
    PointsChanges changes;
    if (!removed.points.empty()) {
        model::PointsChange change = std::move(removed);
        table.apply(change);
        changes.changes.push_back(std::move(change));
    }
    // Must follow the removal, as appended counts from the table's size: 10 points less 4 removed
    // put the first new one at index 6.
    changes.changes.push_back(appended(table, series, points));
    return changes;
}

}  // namespace ui
