// The pointer state machine of the main window's paint box: drawing the
// axes, cropping, marking points, editing values on their labels, panning
// and the context menu.
#include <cmath>

#include "platform/Menu.h"
#include "ui/MainWindowParts.h"
#include "ui/ValueEditor.h"
#include "view/Viewport.h"

namespace ui {

using platform::MouseButton;

namespace {

// The crop cuts between picture pixels: the picture corner nearest to the
// top-left corner of the pointer's pixel, so that at zoom 1 the pressed
// pixel is the crop's first and the released one lies just beyond it.
platform::Point cropCornerAt(const view::ViewState& view, int X, int Y) {
    const RealPoint p = view::screenCornerToImage(view, X, Y);
    return {view::roundHalfEven(p.x), view::roundHalfEven(p.y)};
}

}  // namespace

void MainWindow::startMarking(Axis which) {
    pointer_->state = which == Axis::x ? PointerState::markXAxis : PointerState::markYAxis;
    requestRedraw();
}

void MainWindow::startCropping() { pointer_->state = PointerState::cropStart; }

void MainWindow::handleMove(bool shift, int X, int Y) {
    const platform::Size client = window_->clientSize();
    pointer_->inside = X >= 0 && Y >= 0 && X < client.width && Y < client.height;
    if (X != pointer_->cursor.x || Y != pointer_->cursor.y) {
        pointer_->cursor = {X, Y};
        pointer_->moved = true;
        if (!onNudgePath(pointer_->cursor)) pointer_->nudges.clear();  // the mouse took it
    }
    RealPoint p = screenToImage(X, Y);
    window_->setCursor(session_->document.display.showAxes && cursorOnAxisValue() ? platform::CursorShape::IBeam
                                                                       : platform::CursorShape::Arrow);
    if (pointer_->panning) panView(X, Y);
    if (points_->move(pointer_->cursor)) return;
    // The loupe follows the pointer in every state, and goes when it leaves.
    bool redraw = tools_.magnifier;
    switch (pointer_->state) {
        case PointerState::drawXAxis:
            if (shift) p.y = xAxis().point[0].coordinates.y;  // keeps the axis horizontal
            xAxis().setPoint(1, p);
            redraw = true;
            break;
        case PointerState::drawYAxis:
            if (shift) p.x = yAxis().point[0].coordinates.x;  // keeps the axis vertical
            yAxis().setPoint(1, p);
            redraw = true;
            break;
        case PointerState::cropDrag: {
            const platform::Point corner = cropCornerAt(presenter_->viewport(), X, Y);
            pointer_->cropRect.right = corner.x;
            pointer_->cropRect.bottom = corner.y;
            redraw = true;
            break;
        }
        case PointerState::markXAxis:
        case PointerState::markYAxis:
            break;
        case PointerState::idle:
        case PointerState::cropStart:
        case PointerState::skipClick:
            if (session_->document.display.liveView) redraw = true;
            break;
    }
    if (redraw) requestRedraw();
}

void MainWindow::startAxis(CalibrationAxis& axis, const CalibrationAxis& other, bool shift, PointerState drawState) {
    axis.undefineAxis();
    pointer_->state = drawState;
    const RealPoint q = screenToImage(pointer_->cursor.x, pointer_->cursor.y);
    if (shift && other.point[0].isSet) {
        // Snap onto the other axis's nearer end; on a tie, its second end.
        const RealPoint a = other.point[0].coordinates;
        const RealPoint b = other.point[1].coordinates;
        axis.setBothPoints(distance(a, q) < distance(b, q) ? a : b);
    } else {
        axis.setBothPoints(q);
    }
    axis.point[0].isSet = true;
    session_->modified = true;
}

void MainWindow::handlePress(MouseButton button, bool shift, int X, int Y) {
    pointer_->moved = false;
    if (button == MouseButton::Right) {
        pointer_->panning = true;
        pointer_->panAnchor = {X, Y};
        return;
    }
    if (button != MouseButton::Left) return;
    if (pressForTrace(X, Y) || points_->press({X, Y}, pointer_->state == PointerState::idle)) return;
    switch (pointer_->state) {
        case PointerState::markXAxis:
            startAxis(xAxis(), yAxis(), shift, PointerState::drawXAxis);
            break;
        case PointerState::markYAxis:
            startAxis(yAxis(), xAxis(), shift, PointerState::drawYAxis);
            break;
        case PointerState::cropStart: {
            const platform::Point corner = cropCornerAt(presenter_->viewport(), X, Y);
            pointer_->cropRect = platform::Rect{corner.x, corner.y, corner.x, corner.y};
            pointer_->state = PointerState::cropDrag;
            session_->modified = true;
            break;
        }
        case PointerState::skipClick:
            pointer_->state = PointerState::idle;
            break;
        default:
            break;
    }
}

void MainWindow::finishAxis(CalibrationAxis& axis, PointerState markState) {
    const RealPoint a = axis.point[0].coordinates, b = axis.point[1].coordinates;
    if (!pointer_->moved || (a.x == b.x && a.y == b.y)) {
        pointer_->state = markState;  // dropped; the next press starts it again
        session_->modified = true;
        return;
    }
    axis.point[1].isSet = true;
    pointer_->state = PointerState::idle;
    axis.defineAxis();
    requestRedraw();
    session_->modified = true;
}

void MainWindow::editValueAt(int X, int Y) {
    struct Label {
        Axis axis;
        uint8_t end;
    };
    const Label labels[] = {{Axis::x, 0}, {Axis::x, 1}, {Axis::y, 0}, {Axis::y, 1}};
    for (const Label& label : labels) {
        if (!presenter_->labelAreas().contains(label.axis, label.end, X, Y)) continue;
        if (session_->document.display.showAxes) {
            CalibrationAxis& a = axis(label.axis);
            const Extended v = inputValue(*window_, X, Y, a.point[label.end].value);
            showRefusal(a.setValue(label.end, v));
            session_->modified = true;
        }
        break;
    }
    requestRedraw();
}

void MainWindow::handleRelease(MouseButton button, int X, int Y) {
    pointer_->panning = false;
    if (button == MouseButton::Right && !pointer_->moved) {
        const platform::Point at = platform::cursorScreenPosition();
        platform::popupMenu(*window_, contextMenu_.root, {at.x + 2, at.y + 2});
    }
    if (button != MouseButton::Left) return;
    if (points_->release()) return;
    switch (pointer_->state) {
        case PointerState::drawXAxis:
            finishAxis(xAxis(), PointerState::markXAxis);
            break;
        case PointerState::drawYAxis:
            finishAxis(yAxis(), PointerState::markYAxis);
            break;
        case PointerState::cropDrag:
            pointer_->state = PointerState::idle;
            cropChart();
            clampOffsets();
            requestRedraw();
            session_->modified = true;
            break;
        case PointerState::skipClick:
            pointer_->state = PointerState::idle;
            break;
        case PointerState::idle:
        case PointerState::markXAxis:
        case PointerState::markYAxis:
        case PointerState::cropStart:
            editValueAt(X, Y);
            break;
    }
}

void MainWindow::markPointUnderCursor() {
    if (!bothAxesDefined(xAxis(), yAxis())) return;
    session_->document.markedPoint = snappedToStroke(screenToImage(pointer_->cursor.x, pointer_->cursor.y));
    session_->modified = true;
    session_->document.pointMarked = true;
    requestRedraw();
}

// The crop keeps everything where it was on the screen: the picture's new
// origin is the rectangle's corner, and the axes and the mark move with it.
// A rectangle dragged up or left is taken as the one it spans; what lies
// outside the picture is clipped away; an empty one changes nothing.
void MainWindow::cropChart() {
    io::ChartDocument& chart = session_->document;
    const platform::Rect& crop = pointer_->cropRect;
    const platform::Bitmap& old = chart.picture.bitmap;
    const int L = std::max(std::min(crop.left, crop.right), 0);
    const int T = std::max(std::min(crop.top, crop.bottom), 0);
    const int R = std::min(std::max(crop.left, crop.right), old.width());
    const int B = std::min(std::max(crop.top, crop.bottom), old.height());
    if (R <= L || B <= T) return;
    ChartHistory::CropStart undoable = ChartHistory::beginCrop(chart);
    platform::Bitmap cropped(R - L, B - T);
    for (int y = T; y < B; ++y) std::copy(old.row(y) + L, old.row(y) + R, cropped.row(y - T));
    chart.picture.replacePixels(std::move(cropped));
    presenter_->viewport().offsetX += L;
    presenter_->viewport().offsetY += T;
    chart.xAxis.moveAxis(-L, -T);
    chart.yAxis.moveAxis(-L, -T);
    if (chart.pointMarked) chart.markedPoint = RealPoint{chart.markedPoint.x - L, chart.markedPoint.y - T};
    chart.points.shift(-L, -T);
    session_->history.finishCrop(std::move(undoable), chart, L, T);
}

}  // namespace ui
