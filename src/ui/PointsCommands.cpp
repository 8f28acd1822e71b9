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
    m.showTable = addItem(*m.submenu, "Show table", Command::showTable);
    m.showPoints = addCheckItem(*m.submenu, "Show points", Command::showPoints);
    m.newSeries = addItem(*m.submenu, "New series", Command::newSeries);
    m.copyValues = addItem(*m.submenu, "Copy values", Command::copyValues);
    m.exportCsv = addItem(*m.submenu, "Export CSV...", Command::exportCsv);
    m.clearPoints = addItem(*m.submenu, "Clear points", Command::clearPoints);
    m.traceCurve = addItem(*m.submenu, "Trace curve", Command::traceCurve);
    m.traceMarkers = addItem(*m.submenu, "Trace markers", Command::traceMarkers);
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
    if (session_.document.display.showAxes && presenter_->labelAreas().containsAny(x, y)) return false;
    model::PointsTable& table = session_.document.points;
    const auto hit = showPoints_ ? view::markerAt(table, presenter_->viewport(), {x, y}) : std::nullopt;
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
    session_.document.points.setPosition(pointGesture_.index, screenToImage(pointer_.cursor.x, pointer_.cursor.y));
}

bool MainWindow::moveOnPoints(int, int) {
    if (!movingPoint()) return false;
    followPointDrag();
    requestRedraw();
    return true;
}

bool MainWindow::releaseOnPoints() {
    PointGesture& g = pointGesture_;
    const PointGesture::Kind kind = std::exchange(g.kind, PointGesture::Kind::none);
    model::PointsTable& table = session_.document.points;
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

// The keyboard's Ctrl + click: the point under the pointer, as the arrow
// keys placed it.
void MainWindow::addPointAtPointer() {
    if (pointer_.state != PointerState::idle || !pointer_.inside) return;
    recordPoints(session_.document.points.add(snappedToStroke(screenToImage(pointer_.cursor.x, pointer_.cursor.y))));
}

// --- Tracing ----------------------------------------------------------------

void MainWindow::requestTrace(TracingCommands::Request request) {
    if (tracing_->request(request)) pointer_.state = PointerState::idle;
}

bool MainWindow::pressForTrace(int x, int y) {
    if (tracing_->pending() == TracingCommands::Request::none) return false;
    pointer_.state = PointerState::skipClick;
    return tracing_->takeClick(screenToImage(x, y));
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
    session_.history.settle(session_.document);
    if (pointsWindow_) pointsWindow_->refresh();  // values follow the axes
}

void MainWindow::startNewHistory() {
    session_.history.reset(session_.document);
    pointGesture_ = {};
    tracing_->forget();
    if (pointsWindow_) pointsWindow_->refresh();
}

void MainWindow::undoChange(bool redo) {
    if (pointer_.state != PointerState::idle || pointGesture_.kind != PointGesture::Kind::none) return;
    const auto outcome = redo ? session_.history.redo(session_.document) : session_.history.undo(session_.document);
    if (!outcome) return;
    if (outcome->shiftX || outcome->shiftY) {
        presenter_->viewport().offsetX += outcome->shiftX;
        presenter_->viewport().offsetY += outcome->shiftY;
        clampOffsets();
    }
    session_.modified = true;
    pointsChanged();
}

void MainWindow::pointsChanged() {
    if (pointsWindow_) pointsWindow_->refresh();
    requestRedraw();
}

void MainWindow::deleteSelectedPoints() {
    if (session_.document.points.selectedIndices().empty()) return;
    recordPoints(session_.document.points.removeSelected());
}

void MainWindow::clearPoints() {
    if (session_.document.points.empty() || !platform::confirm("Remove all points?")) return;
    recordPoints(session_.document.points.clear());
}

// --- Views of the points ----------------------------------------------------

// The markers belong to the view's composition, so that a pointer move
// compares no markers at all; those near the axes and the marked point are
// drawn again over them (see drawOverlays). The table's revision tells when
// they changed. Without markers there is no layer, so that a pan can move
// the bare composition.
view::CompositionLayer MainWindow::pointMarkersLayer() const {
    const model::PointsTable& table = session_.document.points;
    if (!showPoints_ || table.empty()) return {};
    return {table.revision(),
            [&table](platform::Bitmap& frame, const view::ViewState& view) { view::drawPointMarkers(frame, table, view); }};
}

void MainWindow::copyPointValues() {
    platform::copyTextToClipboard(
        io::pointsTabText(session_.document.points, xAxis(), yAxis(), platform::decimalSeparator()));
}

void MainWindow::exportPointsCsv() {
    const auto fileName = platform::runSaveDialog({"CSV files (*.csv)|*.csv|Any file (*.*)|*.*", "", "csv"});
    if (!fileName) return;
    io::writePointsCsvFile(*fileName, session_.document.points, xAxis(), yAxis());
}

void MainWindow::showPointsTable() {
    if (!pointsWindow_) {
        PlacementStore store{[] { return io::readWindowPlacement(pointsWindowPlacementPath()); },
                             [](const platform::Rect& b) { io::writeWindowPlacement(pointsWindowPlacementPath(), b); }};
        PointsWindow::Actions actions{
            [this] { atEventEdge([this] { requestRedraw(); }); },
            [this] { atEventEdge([this] { deleteSelectedPoints(); }); },
            [this](uint32_t series, std::string name) {
                atEventEdge([&] { recordPoints(session_.document.points.rename(series, std::move(name))); });
            },
            [this](double step) {
                userAction([&] {
                    tracing_->setStep(step);
                    settleHistory();
                });
            },
        };
        pointsWindow_ = std::make_unique<PointsWindow>(*window_, session_.document, std::move(store), std::move(actions),
                                                       tracing_->step());
    }
    pointsWindow_->show();
}

}  // namespace ui
