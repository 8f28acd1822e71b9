// What is drawn over the picture: the axes with their value labels, the
// marked and the live point with their values, the crop frame and the help
// box. Each redraw lists them all afresh in `overlays`; the kept view
// composition then draws again only what changed.
#include "platform/Screen.h"
#include "platform/Strings.h"
#include "platform/Text.h"
#include "ui/MainWindow.h"
#include "view/Overlays.h"
#include "view/Raster.h"
#include "view/Viewport.h"
#include "view/formatValue.h"

namespace ui {

bool MainWindow::cursorOnAxisValue() const {
    const platform::Point c = pointer_.cursor;
    return xAxis().isPositionInBounds(c.x, c.y, 0) || xAxis().isPositionInBounds(c.x, c.y, 1) ||
           yAxis().isPositionInBounds(c.x, c.y, 0) || yAxis().isPositionInBounds(c.x, c.y, 1);
}

void MainWindow::drawOverlays() {
    const io::ChartDocument& chart = chart_.document;
    drawAxes();
    const bool both = bothAxesDefined(xAxis(), yAxis());
    if (both && chart.pointMarked) drawPointValues(chart.markedPoint);
    drawPointMarkers();
    if (both && chart.liveView && !(chart.showAxes && cursorOnAxisValue())) {
        const RealPoint live = screenToImage(pointer_.cursor.x, pointer_.cursor.y);
        const bool onMark = chart.pointMarked && live.x == chart.markedPoint.x && live.y == chart.markedPoint.y;
        if (!onMark) drawPointValues(live);
    }
    if (pointer_.state == PointerState::cropDrag) drawCropFrame();
}

void MainWindow::drawAxisLabel(CalibrationAxis& axis, int end, platform::Point at, bool xAxisLabel, bool firstSide) {
    const io::ChartDocument& chart = chart_.document;
    const std::string text = formatValue(axis.point[end].value);
    const platform::Size extent = view_.overlays.textExtent(chart.labelFont, text);
    const TRect r = xAxisLabel ? view::xAxisLabelRect(at, extent, firstSide) : view::yAxisLabelRect(at, extent, firstSide);
    axis.textBounds[end] = r;
    view_.overlays.text(r.Left, r.Top, text, chart.labelFont, !chart.transparentValues);
}

void MainWindow::drawAxes() {
    if (!chart_.document.showAxes && pointer_.state == PointerState::idle) return;
    const view::LabelSides sides = view::labelSides(xAxis(), yAxis());
    struct AxisDrawing {
        CalibrationAxis& axis;
        PointerState drawState;
        bool isX;
        bool firstSide;  // X: above; Y: left
    };
    AxisDrawing axes[] = {{xAxis(), PointerState::drawXAxis, true, sides.xAbove},
                          {yAxis(), PointerState::drawYAxis, false, sides.yLeft}};
    for (AxisDrawing& d : axes) {
        const platform::Point a = imageToScreen(d.axis.point[0].coordinates);
        if (d.axis.axisDefined) drawAxisLabel(d.axis, 0, a, d.isX, d.firstSide);
        if (!d.axis.axisDefined && pointer_.state != d.drawState) continue;
        const platform::Point b = imageToScreen(d.axis.point[1].coordinates);
        view_.overlays.invertLine(a, b);
        if (d.axis.axisDefined) drawAxisLabel(d.axis, 1, b, d.isX, d.firstSide);
    }
}

void MainWindow::drawPointValues(RealPoint p) {
    const platform::Point s = imageToScreen(p);
    const view::Cross cross = view::pointCross(s);
    view_.overlays.invertLine(cross.horizontalFrom, cross.horizontalTo);
    view_.overlays.invertLine(cross.verticalFrom, cross.verticalTo);
    RealPoint values;
    pointToValues(xAxis(), yAxis(), p, values);
    const platform::Font& font = chart_.document.labelFont;
    const bool opaque = !chart_.document.transparentValues;
    const std::string t1 = platform::ansiToUtf8(xAxis().axisSymbol + ": ") + formatValue(values.x) + " " +
                           platform::ansiToUtf8(xAxis().axisUnit);
    const std::string t2 = platform::ansiToUtf8(yAxis().axisSymbol + ": ") + formatValue(values.y) + " " +
                           platform::ansiToUtf8(yAxis().axisUnit);
    const view::PointValuePositions at =
        view::pointValuePositions(s, view_.overlays.textExtent(font, t1).height);
    view_.overlays.text(at.first.x, at.first.y, t1, font, opaque);
    view_.overlays.text(at.second.x, at.second.y, t2, font, opaque);
}

void MainWindow::drawCropFrame() {
    // On the picture's corner grid, like the picture's own edges, so the
    // frame shows exactly the pixels the crop keeps.
    const TRect& crop = pointer_.cropRect;
    const view::ViewState& viewport = view_.viewport;
    const platform::Point a =
        view::imageToScreenCorner(viewport, {static_cast<Extended>(crop.Left), static_cast<Extended>(crop.Top)});
    const platform::Point b =
        view::imageToScreenCorner(viewport, {static_cast<Extended>(crop.Right), static_cast<Extended>(crop.Bottom)});
    view_.overlays.invertDashedRect(a, b);
}

void MainWindow::drawHelp() {
    const io::ChartDocument& chart = chart_.document;
    if (!chart.showHelp) return;
    std::vector<std::string>& helpLines = view_.helpLines;
    helpLines.clear();
    auto add = [&](const char* text) { helpLines.push_back(text); };
    const PointerState state = pointer_.state;
    switch (state) {
        case PointerState::markXAxis:
        case PointerState::markYAxis:
            add("Press and hold left mouse button - start drawing axis");
            if (state == PointerState::markXAxis && yAxis().axisDefined)
                add("Press and hold left mouse button with SHIFT pressed - start drawing axis in begin or end of Y axis");
            if (state == PointerState::markYAxis && xAxis().axisDefined)
                add("Press and hold left mouse button with SHIFT pressed - start drawing axis in begin or end of X axis");
            break;
        case PointerState::drawXAxis:
        case PointerState::drawYAxis:
            add("Drag mouse - set axis");
            add(state == PointerState::drawXAxis ? "Drag mouse with SHIFT presses - draw horizontal axis"
                                                 : "Drag mouse with SHIFT presses - draw vertical axis");
            add("Release left mouse button - end drawing axis");
            break;
        case PointerState::idle:
        case PointerState::cropStart:
        case PointerState::cropDrag:
        case PointerState::skipClick:
            if (xAxis().axisDefined || yAxis().axisDefined) {
                if (bothAxesDefined(xAxis(), yAxis())) add("Left mouse button double click - mark point");
                add(chart.showAxes
                        ? "Left mouse button click on axis value - edit value"
                        : "To change axis value you have to show axes (right button click and select - Show axes)");
            }
            add("Right mouse button click - show menu");
            add("Right mouse button press and drag - move screen");
            add("Mouse wheel up and down - zoom screen");
            if (platform::monitors().size() > 1) add("S - Capture screen on other monitor");
            add("Esc - exit");
            break;
    }
    std::vector<platform::Size> extents;
    for (const std::string& line : helpLines) extents.push_back(view_.overlays.textExtent(chart.labelFont, line));
    const view::HelpBoxLayout layout = view::layoutHelpBox(extents);
    view_.overlays.helpBox(layout.box);
    for (size_t i = 0; i < helpLines.size(); ++i)
        view_.overlays.text(layout.lineAt[i].x, layout.lineAt[i].y, helpLines[i], chart.labelFont, true);
}

}  // namespace ui
