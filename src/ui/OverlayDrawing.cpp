// What is drawn over the picture: the axes with their value labels, the
// marked and the live point with their values, the crop frame and the help
// box. Each redraw lists them all afresh in `overlays`; the kept view
// composition then draws again only what changed.
#include "platform/Screen.h"
#include "platform/Strings.h"
#include "platform/Text.h"
#include "ui/Unit1.h"
#include "view/Overlays.h"
#include "view/Raster.h"
#include "view/formatValue.h"

bool TForm1::cursorOnAxisValue() const {
    return xAxis.isPositionInBounds(cursorX, cursorY, 0) || xAxis.isPositionInBounds(cursorX, cursorY, 1) ||
           yAxis.isPositionInBounds(cursorX, cursorY, 0) || yAxis.isPositionInBounds(cursorX, cursorY, 1);
}

void TForm1::drawOverlays() {
    drawAxes();
    const bool both = bothAxesDefined(xAxis, yAxis);
    if (both && chart.pointMarked) drawPointValues(chart.markedPoint);
    if (both && chart.liveView && !(chart.showAxes && cursorOnAxisValue())) {
        const RealPoint live = screenToImage(cursorX, cursorY);
        const bool onMark = chart.pointMarked && live.x == chart.markedPoint.x && live.y == chart.markedPoint.y;
        if (!onMark) drawPointValues(live);
    }
    if (editState == esCropDrag) drawCropFrame();
}

void TForm1::drawAxisLabel(CalibrationAxis& axis, int end, platform::Point at, bool xAxisLabel, bool firstSide) {
    const std::string text = formatValue(axis.point[end].value);
    const platform::Size extent = overlays.textExtent(chart.labelFont, text);
    const TRect r = xAxisLabel ? view::xAxisLabelRect(at, extent, firstSide) : view::yAxisLabelRect(at, extent, firstSide);
    axis.textBounds[end] = r;
    overlays.text(r.Left, r.Top, text, chart.labelFont, !chart.transparentValues);
}

void TForm1::drawAxes() {
    if (!chart.showAxes && editState == esIdle) return;
    const view::LabelSides sides = view::labelSides(xAxis, yAxis);
    struct AxisDrawing {
        CalibrationAxis& axis;
        TEditState drawState;
        bool isX;
        bool firstSide;  // X: above; Y: left
    };
    AxisDrawing axes[] = {{xAxis, esDrawXAxis, true, sides.xAbove}, {yAxis, esDrawYAxis, false, sides.yLeft}};
    for (AxisDrawing& d : axes) {
        const platform::Point a = imageToScreen(d.axis.point[0].coordinates);
        if (d.axis.axisDefined) drawAxisLabel(d.axis, 0, a, d.isX, d.firstSide);
        if (!d.axis.axisDefined && editState != d.drawState) continue;
        const platform::Point b = imageToScreen(d.axis.point[1].coordinates);
        overlays.invertLine(a, b);
        if (d.axis.axisDefined) drawAxisLabel(d.axis, 1, b, d.isX, d.firstSide);
    }
}

void TForm1::drawPointValues(RealPoint p) {
    const platform::Point s = imageToScreen(p);
    const view::Cross cross = view::pointCross(s);
    overlays.invertLine(cross.horizontalFrom, cross.horizontalTo);
    overlays.invertLine(cross.verticalFrom, cross.verticalTo);
    RealPoint values;
    pointToValues(xAxis, yAxis, p, values);
    const bool opaque = !chart.transparentValues;
    const std::string t1 = platform::ansiToUtf8(xAxis.axisSymbol + ": ") + formatValue(values.x) + " " +
                           platform::ansiToUtf8(xAxis.axisUnit);
    const std::string t2 = platform::ansiToUtf8(yAxis.axisSymbol + ": ") + formatValue(values.y) + " " +
                           platform::ansiToUtf8(yAxis.axisUnit);
    const view::PointValuePositions at =
        view::pointValuePositions(s, overlays.textExtent(chart.labelFont, t1).height);
    overlays.text(at.first.x, at.first.y, t1, chart.labelFont, opaque);
    overlays.text(at.second.x, at.second.y, t2, chart.labelFont, opaque);
}

void TForm1::drawCropFrame() {
    const platform::Point a = imageToScreen({static_cast<Extended>(cropRect.Left), static_cast<Extended>(cropRect.Top)});
    const platform::Point b =
        imageToScreen({static_cast<Extended>(cropRect.Right), static_cast<Extended>(cropRect.Bottom)});
    overlays.invertDashedRect(a, b);
}

void TForm1::addHelpLine(const std::string& text) { helpLines.push_back(text); }

void TForm1::drawHelp() {
    if (!chart.showHelp) return;
    helpLines.clear();
    auto add = [&](const char* text) { addHelpLine(text); };
    switch (editState) {
        case esMarkXAxis:
        case esMarkYAxis:
            add("Press and hold left mouse button - start drawing axis");
            if (editState == esMarkXAxis && yAxis.axisDefined)
                add("Press and hold left mouse button with SHIFT pressed - start drawing axis in begin or end of Y axis");
            if (editState == esMarkYAxis && xAxis.axisDefined)
                add("Press and hold left mouse button with SHIFT pressed - start drawing axis in begin or end of X axis");
            break;
        case esDrawXAxis:
        case esDrawYAxis:
            add("Drag mouse - set axis");
            add(editState == esDrawXAxis ? "Drag mouse with SHIFT presses - draw horizontal axis"
                                         : "Drag mouse with SHIFT presses - draw vertical axis");
            add("Release left mouse button - end drawing axis");
            break;
        case esIdle:
        case esCropStart:
        case esCropDrag:
        case esSkipClick:
            if (xAxis.axisDefined || yAxis.axisDefined) {
                if (bothAxesDefined(xAxis, yAxis)) add("Left mouse button double click - mark point");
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
    for (const std::string& line : helpLines) extents.push_back(overlays.textExtent(chart.labelFont, line));
    const view::HelpBoxLayout layout = view::layoutHelpBox(extents);
    overlays.helpBox(layout.box);
    for (size_t i = 0; i < helpLines.size(); ++i)
        overlays.text(layout.lineAt[i].x, layout.lineAt[i].y, helpLines[i], chart.labelFont, true);
}
