// The pointer state machine of the main window's paint box: drawing the
// axes, cropping, marking points, editing values on their labels, panning
// and the context menu.
#include <cmath>

#include "platform/Menu.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "view/Viewport.h"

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

void TForm1::Mark1Click() {
    editState = esMarkXAxis;
    redrawView();
}

void TForm1::Mark2Click() {
    editState = esMarkYAxis;
    redrawView();
}

void TForm1::Cropchart1Click() { editState = esCropStart; }

void TForm1::PaintBox1MouseMove(bool shift, int X, int Y) {
    if (X != cursorX || Y != cursorY) {
        cursorX = X;
        cursorY = Y;
        mouseMoved = true;
    }
    RealPoint p = screenToImage(X, Y);
    window->setCursor(chart.showAxes && cursorOnAxisValue() ? platform::CursorShape::IBeam
                                                            : platform::CursorShape::Arrow);
    if (panning) panView(X, Y);
    switch (editState) {
        case esDrawXAxis:
            if (shift) p.y = xAxis.point[0].coordinates.y;  // keeps the axis horizontal
            xAxis.setPoint(1, p);
            redrawView();
            break;
        case esDrawYAxis:
            if (shift) p.x = yAxis.point[0].coordinates.x;  // keeps the axis vertical
            yAxis.setPoint(1, p);
            redrawView();
            break;
        case esCropDrag: {
            const platform::Point corner = cropCornerAt(viewState, X, Y);
            cropRect.Right = corner.x;
            cropRect.Bottom = corner.y;
            redrawView();
            break;
        }
        case esMarkXAxis:
        case esMarkYAxis:
            break;
        case esIdle:
        case esCropStart:
        case esSkipClick:
            if (chart.liveView) redrawView();
            break;
    }
}

void TForm1::startAxis(CalibrationAxis& axis, const CalibrationAxis& other, bool shift, TEditState drawState) {
    axis.undefineAxis();
    editState = drawState;
    const RealPoint q = screenToImage(cursorX, cursorY);
    if (shift && other.point[0].isSet) {
        // Snap onto the other axis's nearer end; on a tie, its second end.
        const RealPoint a = other.point[0].coordinates;
        const RealPoint b = other.point[1].coordinates;
        axis.setBothPoints(distance(a, q) < distance(b, q) ? a : b);
    } else {
        axis.setBothPoints(q);
    }
    axis.point[0].isSet = true;
    chartModified = true;
}

void TForm1::PaintBox1MouseDown(MouseButton button, bool shift, int X, int Y) {
    mouseMoved = false;
    if (button == MouseButton::Right) {
        panning = true;
        panAnchorX = X;
        panAnchorY = Y;
        return;
    }
    if (button != MouseButton::Left) return;
    switch (editState) {
        case esMarkXAxis:
            startAxis(xAxis, yAxis, shift, esDrawXAxis);
            break;
        case esMarkYAxis:
            startAxis(yAxis, xAxis, shift, esDrawYAxis);
            break;
        case esCropStart: {
            const platform::Point corner = cropCornerAt(viewState, X, Y);
            cropRect = TRect{corner.x, corner.y, corner.x, corner.y};
            editState = esCropDrag;
            chartModified = true;
            break;
        }
        case esSkipClick:
            editState = esIdle;
            break;
        default:
            break;
    }
}

void TForm1::finishAxis(CalibrationAxis& axis, TEditState markState) {
    const RealPoint a = axis.point[0].coordinates, b = axis.point[1].coordinates;
    if (!mouseMoved || (a.x == b.x && a.y == b.y)) {
        editState = markState;  // dropped; the next press starts it again
        chartModified = true;
        return;
    }
    axis.point[1].isSet = true;
    editState = esIdle;
    axis.defineAxis();
    redrawView();
    chartModified = true;
}

void TForm1::editValueAt(int X, int Y) {
    struct Label {
        CalibrationAxis* axis;
        uint8_t end;
    };
    const Label labels[] = {{&xAxis, 0}, {&xAxis, 1}, {&yAxis, 0}, {&yAxis, 1}};
    for (const Label& label : labels) {
        if (!label.axis->isPositionInBounds(X, Y, label.end)) continue;
        if (chart.showAxes && Form2) {
            const Extended v = Form2->inputValue(X, Y, label.axis->point[label.end].value);
            label.axis->setValue(label.end, v);
            chartModified = true;
        }
        break;
    }
    redrawView();
}

void TForm1::PaintBox1MouseUp(MouseButton button, bool, int X, int Y) {
    panning = false;
    if (button == MouseButton::Right && !mouseMoved) {
        const platform::Point at = platform::cursorScreenPosition();
        platform::popupMenu(*window, PopupMenu1, {at.x + 2, at.y + 2});
    }
    if (button != MouseButton::Left) return;
    switch (editState) {
        case esDrawXAxis:
            finishAxis(xAxis, esMarkXAxis);
            break;
        case esDrawYAxis:
            finishAxis(yAxis, esMarkYAxis);
            break;
        case esCropDrag:
            editState = esIdle;
            cropChart();
            clampOffsets();
            redrawView();
            chartModified = true;
            break;
        case esSkipClick:
            editState = esIdle;
            break;
        case esIdle:
        case esMarkXAxis:
        case esMarkYAxis:
        case esCropStart:
            editValueAt(X, Y);
            break;
    }
}

void TForm1::PaintBox1DblClick() {
    if (!bothAxesDefined(xAxis, yAxis)) return;
    chart.markedPoint = screenToImage(cursorX, cursorY);
    chartModified = true;
    chart.pointMarked = true;
    redrawView();
}

// The crop keeps everything where it was on the screen: the picture's new
// origin is the rectangle's corner, and the axes and the mark move with it.
// A rectangle dragged up or left is taken as the one it spans; what lies
// outside the picture is clipped away; an empty one changes nothing.
void TForm1::cropChart() {
    const platform::Bitmap& old = chart.picture.bitmap;
    const int L = std::max(std::min(cropRect.Left, cropRect.Right), 0);
    const int T = std::max(std::min(cropRect.Top, cropRect.Bottom), 0);
    const int R = std::min(std::max(cropRect.Left, cropRect.Right), old.width());
    const int B = std::min(std::max(cropRect.Top, cropRect.Bottom), old.height());
    if (R <= L || B <= T) return;
    platform::Bitmap cropped(R - L, B - T);
    for (int y = T; y < B; ++y) std::copy(old.row(y) + L, old.row(y) + R, cropped.row(y - T));
    chart.picture.replacePixels(std::move(cropped));
    viewState.offsetX += L;
    viewState.offsetY += T;
    xAxis.moveAxis(-L, -T);
    yAxis.moveAxis(-L, -T);
    if (chart.pointMarked) chart.markedPoint = RealPoint{chart.markedPoint.x - L, chart.markedPoint.y - T};
}
