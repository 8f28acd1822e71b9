/*
 * Keeps the points and their series, and turns each recorded edit into a change record that is run
 * through apply. Redoing a step therefore takes the same path as doing it the first time, and
 * revert is its mirror image. Records hold plain indices and old values, so they fit only the
 * state they were made in: they must be reverted newest first and applied again in their original
 * order. Selecting, shifting and assigning make no record but still give the table a new revision.
 */
#include "model/PointsTable.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace model {

namespace {

// Joins several lambdas into one callable, so that std::visit picks the one for the record's type.
// A new alternative in PointsChange without its lambda fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;  // clang does not deduce aggregates yet

// Counts capacity rather than size, because spare room is allocated memory too.
size_t bytesOf(const std::vector<IndexedPoint>& points) { return points.capacity() * sizeof(IndexedPoint); }

// Shared by all tables, so that no two different contents share a revision.
std::atomic<uint64_t> lastRevision{0};

}  // namespace

size_t bytesOf(const PointsChange& change) {
    const size_t own = sizeof(PointsChange);
    return own + std::visit(Overloaded{
                                [](const PointsInserted& c) { return bytesOf(c.points); },
                                [](const PointsRemoved& c) { return bytesOf(c.points); },
                                [](const PointMoved&) { return size_t{0}; },
                                [](const SeriesAdded& c) { return c.series.name.capacity(); },
                                [](const SeriesRenamed& c) { return c.from.capacity() + c.to.capacity(); },
                            },
                            change);
}

std::string defaultSeriesName(size_t number) { return "Series " + std::to_string(number); }

PointsTable::PointsTable() : series_{{defaultSeriesName(1), 0}} {}

// The atomic increment gives each call its own number, across threads as well. The first is 1, so
// 0 stays with freshly constructed tables, which all hold the same.
void PointsTable::touch() { revision_ = ++lastRevision; }

// Compares contents, not the revision: a table whose only point was added and then removed is
// default again.
bool PointsTable::isDefault() const {
    return points_.empty() && current_ == 0 && series_ == std::vector<PointSeries>{{defaultSeriesName(1), 0}};
}

PointsChange PointsTable::add(RealPoint at) {
    for (TablePoint& p : points_) p.selected = false;
    // The index is the current size, so insert appends the point. The deselection above is not in
    // the record, and reverting does not bring the former selection back.
    PointsChange change = PointsInserted{{{points_.size(), {at, current_, true}}}};
    apply(change);
    return change;
}

PointsChange PointsTable::move(size_t index, RealPoint to) {
    // at throws for a bad index here, before anything has changed.
    PointsChange change = PointMoved{index, points_.at(index).at, to};
    apply(change);
    return change;
}

// The upward scan yields the ascending indices that insert and erase rely on. With nothing
// selected the record is empty, yet it is still applied and returned.
PointsChange PointsTable::removeSelected() {
    PointsRemoved removed;
    for (size_t i = 0; i < points_.size(); ++i)
        if (points_[i].selected) removed.points.push_back({i, points_[i]});
    PointsChange change = std::move(removed);
    apply(change);
    return change;
}

PointsChange PointsTable::clear() {
    PointsRemoved removed;
    for (size_t i = 0; i < points_.size(); ++i) removed.points.push_back({i, points_[i]});
    PointsChange change = std::move(removed);
    apply(change);
    return change;
}

PointsChange PointsTable::newSeries() {
    // Colours wrap round: with 8 series present, the next is "Series 9" with colour 8 % 8 = 0.
    const auto number = series_.size() + 1;
    PointsChange change = SeriesAdded{{defaultSeriesName(number), static_cast<uint8_t>(series_.size() % kSeriesColourCount)},
                                      current_};
    apply(change);
    return change;
}

PointsChange PointsTable::rename(uint32_t series, std::string name) {
    PointsChange change = SeriesRenamed{series, series_.at(series).name, std::move(name)};
    apply(change);
    return change;
}

// Ascending order makes each index right when its turn comes. If B and D (1 and 3) were removed
// from A B C D, then A C becomes A B C and then A B C D. An index equal to the size appends.
void PointsTable::insert(const std::vector<IndexedPoint>& points) {
    for (const IndexedPoint& p : points) {
        if (p.index > points_.size()) throw std::out_of_range("point index");
        points_.insert(points_.begin() + static_cast<ptrdiff_t>(p.index), p.point);
    }
}

void PointsTable::erase(const std::vector<IndexedPoint>& points) {
    // Back to front, so that an erasure does not shift the points still to go: taking index 1 out
    // first would move the one at 3 to 2.
    for (auto p = points.rbegin(); p != points.rend(); ++p) {
        if (p->index >= points_.size()) throw std::out_of_range("point index");
        points_.erase(points_.begin() + static_cast<ptrdiff_t>(p->index));
    }
}

void PointsTable::apply(const PointsChange& change) {
    // Comes first, so the revision is new even if a bad index throws partway through the change.
    touch();
    std::visit(Overloaded{
                   [&](const PointsInserted& c) { insert(c.points); },
                   [&](const PointsRemoved& c) { erase(c.points); },
                   [&](const PointMoved& c) { points_.at(c.index).at = c.to; },
                   [&](const SeriesAdded& c) {
                       series_.push_back(c.series);
                       current_ = static_cast<uint32_t>(series_.size() - 1);
                   },
                   [&](const SeriesRenamed& c) { series_.at(c.series).name = c.to; },
               },
               change);
}

void PointsTable::revert(const PointsChange& change) {
    touch();
    std::visit(Overloaded{
                   [&](const PointsInserted& c) { erase(c.points); },
                   [&](const PointsRemoved& c) { insert(c.points); },
                   [&](const PointMoved& c) { points_.at(c.index).at = c.from; },
                   [&](const SeriesAdded& c) {
                       // Removes the right series only while the added one is still last, and
                       // points put into it must have been reverted before.
                       series_.pop_back();
                       current_ = c.previousCurrent;
                   },
                   [&](const SeriesRenamed& c) { series_.at(c.series).name = c.from; },
               },
               change);
}

void PointsTable::select(const std::vector<size_t>& indices) {
    touch();
    for (TablePoint& p : points_) p.selected = false;
    // Indices past the end are skipped, and repeated ones do no harm.
    for (size_t i : indices)
        if (i < points_.size()) points_[i].selected = true;
}

void PointsTable::selectAll() {
    touch();
    for (TablePoint& p : points_) p.selected = true;
}

std::vector<size_t> PointsTable::selectedIndices() const {
    std::vector<size_t> result;
    for (size_t i = 0; i < points_.size(); ++i)
        if (points_[i].selected) result.push_back(i);
    return result;
}

// Records made earlier keep their absolute positions, so the shift has to be undone before they
// are reverted.
void PointsTable::shift(Extended dx, Extended dy) {
    touch();
    for (TablePoint& p : points_) p.at = {p.at.x + dx, p.at.y + dy};
}

void PointsTable::assign(std::vector<PointSeries> series, uint32_t current, PointList points) {
    touch();
    series_ = std::move(series);
    current_ = current;
    points_ = std::move(points);
}

}  // namespace model
