/*
 * Turns edits of a chart into steps that can be undone and redone. Point changes arrive as ready
 * records, calibration and option changes are found by comparing the chart with settled_, and a
 * crop is bracketed by beginCrop and finishCrop. Calibration changes still pending are settled
 * into a step of their own before points are recorded or an undo runs, which keeps the steps in
 * the order the changes were made. Undo and redo share apply, which changes the chart and then
 * takes settled_ from it afresh.
 */
#include "ui/ChartHistory.h"

#include <utility>

namespace ui {

namespace {

// Fields with an == of their own are compared here; for a RealPoint or a CalibrationAxis, overload
// resolution prefers the plain functions below.
template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}

bool same(const RealPoint& a, const RealPoint& b) { return a.x == b.x && a.y == b.y; }

bool same(const CalibrationAxis& a, const CalibrationAxis& b) {
    for (int i = 0; i < 2; ++i) {
        const AxisEnd &p = a.point[i], &q = b.point[i];
        if (!same(p.coordinates, q.coordinates) || !(p.value == q.value) || p.isSet != q.isSet) return false;
    }
    return a.logarithmic == b.logarithmic && a.axisDefined == b.axisDefined && a.axisSymbol == b.axisSymbol &&
           a.axisUnit == b.axisUnit;
}

// Counts only what the strings reserve, since the axes themselves lie inside the step and
// sizeof(ChartStep) covers them.
size_t axisBytes(const CalibrationAxis& a) { return a.axisSymbol.capacity() + a.axisUnit.capacity(); }
size_t stateBytes(const CalibrationState& s) { return axisBytes(s.xAxis) + axisBytes(s.yAxis); }

}  // namespace

CalibrationState CalibrationState::of(const io::ChartDocument& chart) {
    CalibrationState state;
    // std::tie gives tuples of references, so this assigns each chart field through to the
    // matching member of state. A member left out of fields() would be neither saved, restored nor
    // compared.
    fields(state) = fields(chart);
    return state;
}

void CalibrationState::restoreInto(io::ChartDocument& chart) const { fields(chart) = fields(*this); }

bool CalibrationState::sameAs(const CalibrationState& o) const {
    // The outer apply unpacks this state's fields and the inner one the other's; the fold then
    // compares them pairwise and stops at the first difference.
    return std::apply(
        [&](const auto&... mine) {
            return std::apply([&](const auto&... theirs) { return (same(mine, theirs) && ...); }, fields(o));
        },
        fields(*this));
}

size_t bytesOf(const ChartStep& step) {
    if (const auto* points = std::get_if<model::PointsChange>(&step)) return model::bytesOf(*points);
    if (const auto* group = std::get_if<PointsChanges>(&step)) {
        size_t bytes = sizeof(ChartStep);
        for (const model::PointsChange& change : group->changes) bytes += model::bytesOf(change);
        return bytes;
    }
    if (const auto* c = std::get_if<CalibrationStep>(&step)) return sizeof(ChartStep) + stateBytes(c->before) + stateBytes(c->after);
    // A crop's picture is counted apart from the history's own bytes.
    const auto& crop = std::get<CropStep>(step);
    return sizeof(ChartStep) + stateBytes(crop.before) + stateBytes(crop.after);
}

size_t pictureBytesOf(const ChartStep& step) {
    const auto* crop = std::get_if<CropStep>(&step);
    return crop ? crop->strips.bytes() : 0;
}

void ChartHistory::reset(const io::ChartDocument& chart) {
    steps_.clear();
    // Without a fresh baseline, the next settle would record the difference between the old chart
    // and the new one as a step.
    settled_ = CalibrationState::of(chart);
}

void ChartHistory::settle(const io::ChartDocument& chart) {
    CalibrationState now = CalibrationState::of(chart);
    if (now.sameAs(settled_)) return;
    steps_.push(CalibrationStep{settled_, now});
    settled_ = std::move(now);
}

void ChartHistory::recordPoints(const io::ChartDocument& chart, model::PointsChange change) {
    settle(chart);
    steps_.push(std::move(change));
}

void ChartHistory::recordPoints(const io::ChartDocument& chart, PointsChanges changes) {
    settle(chart);
    steps_.push(std::move(changes));
}

ChartHistory::CropStart ChartHistory::beginCrop(const io::ChartDocument& chart) {
    return {CalibrationState::of(chart)};
}

void ChartHistory::finishCrop(CropStart&& before, const io::ChartDocument& chart, CropStrips&& strips) {
    // What changed before the crop began is a step of its own.
    if (!before.calibration.sameAs(settled_)) steps_.push(CalibrationStep{settled_, before.calibration});
    // Must come before the push, which uses settled_ as the crop's after state.
    settled_ = CalibrationState::of(chart);
    steps_.push(CropStep{std::move(before.calibration), settled_, std::move(strips)});
}

ChartHistory::Outcome ChartHistory::apply(ChartStep& step, io::ChartDocument& chart, bool forward) {
    Outcome outcome;
    if (auto* points = std::get_if<model::PointsChange>(&step)) {
        if (forward)
            chart.points.apply(*points);
        else
            chart.points.revert(*points);
        outcome.pointsChanged = true;
    } else if (auto* group = std::get_if<PointsChanges>(&step)) {
        if (forward)
            for (const model::PointsChange& change : group->changes) chart.points.apply(change);
        else
            for (auto it = group->changes.rbegin(); it != group->changes.rend(); ++it) chart.points.revert(*it);
        outcome.pointsChanged = true;
    } else if (auto* c = std::get_if<CalibrationStep>(&step)) {
        (forward ? c->after : c->before).restoreInto(chart);
        outcome.optionsChanged = true;
    } else {
        auto& crop = std::get<CropStep>(step);
        (forward ? crop.after : crop.before).restoreInto(chart);
        if (forward)
            crop.strips.cut(chart.picture);
        else
            crop.strips.putBack(chart.picture);
        const int sign = forward ? 1 : -1, left = crop.strips.kept().left, top = crop.strips.kept().top;
        // The calibration comes back from a snapshot, but the points are in none, so they are
        // moved instead. With a kept corner at (30, 20), a redo shifts them by (-30, -20) and
        // reports (30, 20); an undo shifts them by (30, 20) and reports (-30, -20).
        chart.points.shift(-sign * left, -sign * top);
        outcome = {true, true, sign * left, sign * top};
    }
    // Otherwise the next settle would take the calibration just restored for a new edit and push a
    // step for it.
    settled_ = CalibrationState::of(chart);
    return outcome;
}

std::optional<ChartHistory::Outcome> ChartHistory::undo(io::ChartDocument& chart) {
    // A change not yet recorded becomes a step first, so that it can be undone too.
    settle(chart);
    ChartStep* step = steps_.undo();
    if (!step) return std::nullopt;
    return apply(*step, chart, false);
}

std::optional<ChartHistory::Outcome> ChartHistory::redo(io::ChartDocument& chart) {
    ChartStep* step = steps_.redo();
    if (!step) return std::nullopt;
    return apply(*step, chart, true);
}

}  // namespace ui
