// The main window's points: Ctrl + click and drag on the picture, their keys
// and the "Points" submenu, the markers, the table window, and undo and
// redo of every change to the chart.
#include <utility>

#include "io/PointsExport.h"
#include "io/WindowPlacementFile.h"
#include "platform/ClipboardText.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Locale.h"
#include "platform/System.h"
#include "ui/EventEdge.h"
#include "ui/MainWindow.h"
#include "ui/VirtualKeys.h"
#include "view/PointMarkers.h"

namespace ui {

std::string pointsWindowPlacementPath() {
    std::string path = recentFilesListPath();
    return path.substr(0, path.find_last_of('\\') + 1) + "PointsWindow.ini";
}

void MainWindow::buildPointsMenu() {
    PointsMenu& m = contextMenu_.points;
    m.submenu = &contextMenu_.root.add("Points");
    m.showTable = &m.submenu->add("Show table", asUserAction([this] { showPointsTable(); }));
    m.showPoints = &m.submenu->add("Show points", asUserAction([this] { redrawView(); }));
    m.showPoints->autoCheck = true;
    m.showPoints->checked = true;
    m.newSeries = &m.submenu->add("New series", asUserAction([this] { recordPoints(chart_.document.points.newSeries()); }));
    m.copyValues = &m.submenu->add("Copy values", asUserAction([this] { copyPointValues(); }));
    m.exportCsv = &m.submenu->add("Export CSV...", asUserAction([this] { exportPointsCsv(); }));
    m.clearPoints = &m.submenu->add("Clear points", asUserAction([this] { clearPoints(); }));
    m.traceCurve = &m.submenu->add("Trace curve", asUserAction([this] { requestTrace(Tracing::Request::curve); }));
    m.traceMarkers =
        &m.submenu->add("Trace markers", asUserAction([this] { requestTrace(Tracing::Request::markers); }));
}

// A menu command's change to the calibration or the options becomes an undo
// step once it is done, as after every event.
void MainWindow::settleAfterEveryItem(platform::MenuItem& menu) {
    for (auto& item : menu.items) {
        if (item->onClick)
            item->onClick = [this, click = std::move(item->onClick)] {
                click();
                runShowingFailures([&] { settleHistory(); });
            };
        settleAfterEveryItem(*item);
    }
}

// --- Pointer ----------------------------------------------------------------

bool MainWindow::pressOnPoints(int x, int y) {
    const bool swallow = std::exchange(pointGesture_.swallowNext, false);
    if (pointer_.state != PointerState::idle || !platform::controlKeyHeld()) return false;
    PointGesture& g = pointGesture_;
    if (swallow) {
        g.kind = PointGesture::Kind::swallow;
        return true;
    }
    // Ctrl + click on a value label edits it, as a plain click does.
    if (chart_.document.showAxes)
        for (uint8_t end = 0; end < 2; ++end)
            if (xAxis().isPositionInBounds(x, y, end) || yAxis().isPositionInBounds(x, y, end)) return false;
    model::PointsTable& table = chart_.document.points;
    const auto hit = contextMenu_.points.showPoints->checked ? view::markerAt(table, view_.viewport, {x, y})
                                                             : std::nullopt;
    if (hit) {
        g.kind = PointGesture::Kind::move;
        g.index = *hit;
        g.from = table.points()[*hit].at;
        table.select({*hit});
        pointsChanged();
    } else {
        g.kind = PointGesture::Kind::add;
        g.at = snappedToStroke(screenToImage(x, y));
    }
    return true;
}

void MainWindow::followPointDrag() {
    chart_.document.points.setPosition(pointGesture_.index, screenToImage(pointer_.cursor.x, pointer_.cursor.y));
}

bool MainWindow::moveOnPoints(int, int) {
    if (!movingPoint()) return false;
    followPointDrag();
    redrawView();
    return true;
}

bool MainWindow::releaseOnPoints() {
    PointGesture& g = pointGesture_;
    const PointGesture::Kind kind = std::exchange(g.kind, PointGesture::Kind::none);
    model::PointsTable& table = chart_.document.points;
    switch (kind) {
        case PointGesture::Kind::none:
            return false;
        case PointGesture::Kind::add:
            recordPoints(table.add(g.at));
            break;
        case PointGesture::Kind::move: {
            const RealPoint to = table.points()[g.index].at;
            if (to.x != g.from.x || to.y != g.from.y) recordPoints(model::PointMoved{g.index, g.from, to});
            break;
        }
        case PointGesture::Kind::swallow:
            break;
    }
    return true;
}

// A Ctrl + double click added its point with its first click: it neither
// marks the point nor adds another with its second press.
bool MainWindow::doubleClickOnPoints() {
    if (!platform::controlKeyHeld()) return false;
    pointGesture_.swallowNext = true;
    return true;
}

// --- Keys -------------------------------------------------------------------

bool MainWindow::pointsKey(int virtualKey, bool shift, bool ctrl) {
    if (ctrl && (virtualKey == vk::kZ || virtualKey == vk::kY)) {
        undoChange(virtualKey == vk::kY || shift);
        return true;
    }
    if (ctrl && shift && virtualKey == vk::kC) {
        copyPointValues();
        return true;
    }
    if (ctrl) return false;
    if (virtualKey == vk::kEscape) return cancelTraceRequest();
    if (virtualKey == vk::kR) {
        requestTrace(Tracing::Request::curve);
        return true;
    }
    if (virtualKey == vk::kDelete) {
        deleteSelectedPoints();
        return true;
    }
    if (virtualKey == vk::kT) {
        showPointsTable();
        return true;
    }
    // The keyboard's Ctrl + click: the point under the pointer, as the
    // arrow keys placed it.
    if (virtualKey == vk::kInsert && pointer_.state == PointerState::idle && pointer_.inside) {
        recordPoints(chart_.document.points.add(snappedToStroke(screenToImage(pointer_.cursor.x, pointer_.cursor.y))));
        return true;
    }
    return false;
}

// --- Changes and their history ----------------------------------------------

// Only once the pointer lets go of an axis or a crop is there a change to
// record.
void MainWindow::settleHistory() {
    switch (pointer_.state) {
        case PointerState::drawXAxis:
        case PointerState::drawYAxis:
        case PointerState::cropDrag:
            return;
        default:
            break;
    }
    if (movingPoint()) return;
    history_.settle(chart_.document);
    if (pointsWindow_) pointsWindow_->refresh();  // values follow the axes
}

void MainWindow::startNewHistory() {
    history_.reset(chart_.document);
    pointGesture_ = {};
    tracing_.pending = Tracing::Request::none;
    tracing_.last.reset();
    if (pointsWindow_) pointsWindow_->refresh();
}

void MainWindow::undoChange(bool redo) {
    if (pointer_.state != PointerState::idle || pointGesture_.kind != PointGesture::Kind::none) return;
    const auto outcome = redo ? history_.redo(chart_.document) : history_.undo(chart_.document);
    if (!outcome) return;
    const io::ChartDocument& chart = chart_.document;
    if (outcome->shiftX || outcome->shiftY) {
        view_.viewport.offsetX += outcome->shiftX;
        view_.viewport.offsetY += outcome->shiftY;
        clampOffsets();
    }
    contextMenu_.showAxes->checked = chart.showAxes;
    contextMenu_.transparentValues->checked = chart.transparentValues;
    contextMenu_.liveView->checked = chart.liveView;
    contextMenu_.showHelp->checked = chart.showHelp;
    refreshLogScaleChecks();
    chart_.modified = true;
    pointsChanged();
}

void MainWindow::pointsChanged() {
    if (pointsWindow_) pointsWindow_->refresh();
    redrawView();
}

void MainWindow::deleteSelectedPoints() {
    if (chart_.document.points.selectedIndices().empty()) return;
    recordPoints(chart_.document.points.removeSelected());
}

void MainWindow::clearPoints() {
    if (chart_.document.points.empty() || !platform::confirm("Remove all points?")) return;
    recordPoints(chart_.document.points.clear());
}

// --- Views of the points ----------------------------------------------------

// The markers belong to the view's composition, so that a pointer move
// compares no markers at all; those near the axes and the marked point are
// drawn again over them (see drawOverlays). The table's revision tells when
// they changed. Without markers there is no layer, so that a pan can move
// the bare composition.
view::CompositionLayer MainWindow::pointMarkersLayer() const {
    const model::PointsTable& table = chart_.document.points;
    if (!contextMenu_.points.showPoints->checked || table.empty()) return {};
    return {table.revision(),
            [&table](platform::Bitmap& frame, const view::ViewState& view) { view::drawPointMarkers(frame, table, view); }};
}

void MainWindow::copyPointValues() {
    platform::copyTextToClipboard(
        io::pointsTabText(chart_.document.points, xAxis(), yAxis(), platform::decimalSeparator()));
}

void MainWindow::exportPointsCsv() {
    const auto fileName = platform::runSaveDialog({"CSV files (*.csv)|*.csv|Any file (*.*)|*.*", "", "csv"});
    if (!fileName) return;
    io::writePointsCsvFile(*fileName, chart_.document.points, xAxis(), yAxis());
}

void MainWindow::showPointsTable() {
    if (!pointsWindow_) {
        PlacementStore store{[] { return io::readWindowPlacement(pointsWindowPlacementPath()); },
                             [](const platform::Rect& b) { io::writeWindowPlacement(pointsWindowPlacementPath(), b); }};
        PointsWindow::Actions actions{
            [this] { redrawView(); },
            [this] { deleteSelectedPoints(); },
            [this](uint32_t series, std::string name) {
                recordPoints(chart_.document.points.rename(series, std::move(name)));
            },
            [this](double step) {
                userAction([&] {
                    setTraceStep(step);
                    settleHistory();
                });
            },
        };
        pointsWindow_ = std::make_unique<PointsWindow>(*window_, chart_.document, std::move(store), std::move(actions),
                                                       tracing_.stepScreenPixels);
    }
    pointsWindow_->show();
}

}  // namespace ui
