/*
 * Shows the chart's points as rows of a list window and passes on what the user does there.
 * refresh() gives the list only headers, a row count and the selection; cellText() works out a
 * cell's text when the list asks for it. Selections go straight into the chart's points, while
 * deleting, renaming and step changes go out through actions_.
 */
#include "ui/PointsWindow.h"

#include "io/PointsExport.h"
#include "model/valueMapping.h"
#include "platform/Forms.h"
#include "platform/Screen.h"
#include "platform/WindowPlacement.h"
#include "platform/Window.h"
#include "ui/EventEdge.h"
#include "view/AxisValueText.h"

namespace ui {

namespace {

// The order is that of the headers in refresh(), since a column is known by its position.
enum Column : size_t { kNumber, kSeries, kX, kY };

// The cast drops the decimals that to_string would add: 10 reads "10", not "10.000000".
std::string traceStepCaption(double step) {
    return "Trace step: " + std::to_string(static_cast<int>(step)) + " screen pixels";
}

}  // namespace

PointsWindow::PointsWindow(platform::NativeWindow& owner, io::ChartDocument& chart, PlacementStore store,
                           Actions actions, double traceStep)
    : chart_(chart), store_(std::move(store)), actions_(std::move(actions)) {
    for (const double step : kTraceSteps)
        traceStepMenu_.add(traceStepCaption(step), [this, step] {
            checkTraceStep(step);
            runShowingFailures([&] { actions_.traceStepChosen(step); });
        });
    checkTraceStep(traceStep);
    list_ = platform::createListWindow(owner, kPointsWindowCaption, *this);
    list_->setContextMenu(&traceStepMenu_);
    list_->setEmptyText(kEmptyPointsText);
    list_->setHints(kPointsHints);
    if (store_.load)
        if (const auto placed = store_.load())
            list_->setBounds(platform::reachablePlacement(*placed, platform::monitorWorkAreas(), owner.bounds()));
    refresh();
}

void PointsWindow::show() {
    refresh();
    list_->show();
}

void PointsWindow::refresh() {
    list_->setColumns({"#", "Series", io::axisHeader(chart_.xAxis), io::axisHeader(chart_.yAxis)});
    list_->setRowCount(chart_.points.points().size());
    // Set after the row count, so that the indices name rows the list already has.
    list_->setSelection(chart_.points.selectedIndices());
}

std::string PointsWindow::cellText(size_t row, size_t column) {
    const auto& points = chart_.points.points();
    if (row >= points.size()) return {};
    const model::TablePoint& p = points[row];
    switch (column) {
        case kNumber: return std::to_string(row + 1);
        case kSeries: return chart_.points.series().at(p.series).name;
        default: break;
    }
    // The mapping takes both axes, so while either is undefined the X and the Y cell both stay
    // empty.
    if (!bothAxesDefined(chart_.xAxis, chart_.yAxis)) return {};
    RealPoint values;
    try {
        pointToValues(chart_.xAxis, chart_.yAxis, p.at, values);
        const model::AxisKinds& kinds = chart_.axisKinds;
        return column == kX ? axisValueText(values.x, kinds.x) : axisValueText(values.y, kinds.y);
    } catch (const std::exception&) {
        return {};  // a cell is asked for inside a native callback: nothing may escape
    }
}

void PointsWindow::onSelectionChanged(const std::vector<size_t>& rows) {
    chart_.points.select(rows);
    runShowingFailures([&] { actions_.selectionChanged(); });
}

void PointsWindow::onDeleteKey() {
    runShowingFailures([&] { actions_.deleteSelected(); });
}

void PointsWindow::onSelectAll() {
    chart_.points.selectAll();
    // Here the list copies the chart's selection; in onSelectionChanged() it is the other way
    // round.
    list_->setSelection(chart_.points.selectedIndices());
    runShowingFailures([&] { actions_.selectionChanged(); });
}

void PointsWindow::onCellDoubleClick(size_t row, size_t column) {
    if (column != kSeries || row >= chart_.points.points().size()) return;
    runShowingFailures([&] {
        const uint32_t series = chart_.points.points()[row].series;
        const auto name = platform::runValueEditor(list_->cellScreenPosition(row, column),
                                                   chart_.points.series()[series].name);
        // No name back, or the same one, leaves the series alone without a renameSeries call.
        if (name && *name != chart_.points.series()[series].name) actions_.renameSeries(series, *name);
    });
}

void PointsWindow::onPlacementChanged(const platform::Rect& outer) {
    if (store_.save) runShowingFailures([&] { store_.save(outer); });
}

void PointsWindow::checkTraceStep(double step) {
    // The constructor made item i from kTraceSteps[i], so the indices match; a step outside that
    // table leaves every item unchecked.
    for (size_t i = 0; i < traceStepMenu_.items.size(); ++i) traceStepMenu_.items[i]->checked = kTraceSteps[i] == step;
}

}  // namespace ui
