#pragma once
// The points the user reads off a chart, in series. Only image positions are
// kept: data values always come from the current axes, so a recalibration
// moves every value at once. Each change returns a record of itself that
// can be reverted and applied again (the undo history keeps these).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "model/chartAxis.h"

namespace model {

inline constexpr uint8_t kSeriesColourCount = 8;

struct PointSeries {
    std::string name;    // UTF-8, any text
    uint8_t colour = 0;  // index into the marker palette, below kSeriesColourCount
    bool operator==(const PointSeries&) const = default;
};

struct TablePoint {
    RealPoint at;         // image coordinates
    uint32_t series = 0;  // index into the series
    bool selected = false;
};

using PointList = std::vector<TablePoint>;

struct IndexedPoint {
    size_t index;  // in the table
    TablePoint point;
};

// The change records. Indices of several points are ascending.
struct PointsInserted {
    std::vector<IndexedPoint> points;  // their indices once inserted
};
struct PointsRemoved {
    std::vector<IndexedPoint> points;  // their indices before the removal
};
struct PointMoved {
    size_t index;
    RealPoint from, to;
};
struct SeriesAdded {
    PointSeries series;
    uint32_t previousCurrent;
};
struct SeriesRenamed {
    uint32_t series;
    std::string from, to;
};
using PointsChange = std::variant<PointsInserted, PointsRemoved, PointMoved, SeriesAdded, SeriesRenamed>;

// The record's own heap and inline bytes, for the history's account.
size_t bytesOf(const PointsChange& change);

// "Series 1", "Series 2", ...
std::string defaultSeriesName(size_t number);

class PointsTable {
public:
    PointsTable();  // one series, "Series 1", current; no points

    const std::vector<PointSeries>& series() const { return series_; }
    const PointList& points() const { return points_; }
    uint32_t currentSeries() const { return current_; }
    bool empty() const { return points_.empty(); }
    // Nothing beyond what a fresh table holds: the chart file stores no block.
    bool isDefault() const;
    // Changes with every change of the table's contents, selection included;
    // a copy carries its original's. Two tables with the same revision hold
    // the same, so whatever is drawn from a table needs drawing again only
    // when it changes.
    uint64_t revision() const { return revision_; }

    // The changes; each is applied before it is returned.
    PointsChange add(RealPoint at);  // to the current series, as the only selected point
    PointsChange move(size_t index, RealPoint to);
    PointsChange removeSelected();
    PointsChange clear();
    PointsChange newSeries();  // the next default name and colour; becomes current
    PointsChange rename(uint32_t series, std::string name);

    void apply(const PointsChange& change);
    void revert(const PointsChange& change);

    // Neither of these is a change of the chart.
    void setPosition(size_t index, RealPoint at) {
        points_.at(index).at = at;
        touch();
    }
    void select(const std::vector<size_t>& indices);  // exactly these
    void selectAll();
    std::vector<size_t> selectedIndices() const;

    // Everything moves by (dx, dy) image pixels, as a crop moves the axes.
    void shift(Extended dx, Extended dy);

    // A table read from a file; the caller has checked every index.
    void assign(std::vector<PointSeries> series, uint32_t current, PointList points);

private:
    void touch();
    void insert(const std::vector<IndexedPoint>& points);
    void erase(const std::vector<IndexedPoint>& points);

    std::vector<PointSeries> series_;
    PointList points_;
    uint32_t current_ = 0;
    uint64_t revision_ = 0;
};

}  // namespace model
