// What is drawn over the picture: the axes with their value labels, the
// marked and the live point with their values, the crop frame and the help
// box. Each redraw lists them all afresh as overlay steps; the kept view
// composition then draws again only what changed.
#include <optional>

#include "model/ReadingResolution.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "ui/MainWindowParts.h"
#include "ui/PointValueText.h"
#include "view/Overlays.h"
#include "view/Raster.h"
#include "view/Viewport.h"
#include "view/AxisValueText.h"

namespace ui {

// The view and the loupe show the same overlays, each through its own view
// state; what depends on the pointer is decided once, on the view.
DrawnLabels MainWindow::drawOverlays(const OverlayTarget& target) {
    const io::ChartDocument& chart = session_->document;
    DrawnLabels labels;
    drawAxes(target, labels);
    const bool both = bothAxesDefined(xAxis(), yAxis());
    if (both && chart.pointMarked) drawPointValues(target, chart.markedPoint, labels);
    // The markers belong after the marked point: the composition holds them
    // under everything, so those near what is drawn so far come again.
    if (points_->showPoints() && !chart.points.empty())
        target.markersOver.add(target.list, chart.points, target.viewState, target.markersDrawn);
    // The labels of this pass are where the pointer finds them from now on.
    LabelAreas labelAreas = presenter_->labelAreas();
    if (target.isView) labelAreas.takeDrawn(labels);
    const platform::Point c = pointer().cursor;
    if (both && chart.display.liveView && !(chart.display.showAxes && labelAreas.containsAny(c.x, c.y))) {
        const RealPoint live = screenToImage(pointer().cursor.x, pointer().cursor.y);
        const bool onMark = chart.pointMarked && live.x == chart.markedPoint.x && live.y == chart.markedPoint.y;
        if (!onMark) drawPointValues(target, live, labels);
    }
    if (pointer().state == PointerState::cropDrag) drawCropFrame(target);
    return labels;
}

platform::Rect MainWindow::drawAxisLabel(const OverlayTarget& target, const CalibrationAxis& axis,
                                         const model::AxisKind& kind, int end, platform::Point at, bool xAxisLabel,
                                         bool firstSide) {
    const io::ChartDocument& chart = session_->document;
    const std::string text = axisValueText(axis.point[end].value, kind);
    const platform::Size extent = target.list.textExtent(chart.labelFont, text);
    const platform::Rect r = xAxisLabel ? view::xAxisLabelRect(at, extent, firstSide) : view::yAxisLabelRect(at, extent, firstSide);
    if (target.isView) target.list.text(r.left, r.top, text, chart.labelFont, !chart.display.transparentValues);
    return r;
}

void MainWindow::drawAxes(const OverlayTarget& target, DrawnLabels& labels) {
    if (!session_->document.display.showAxes && pointer().state == PointerState::idle) return;
    const view::LabelSides sides = view::labelSides(xAxis(), yAxis());
    const model::AxisKinds& kinds = session_->document.axisKinds;
    struct AxisDrawing {
        const CalibrationAxis& axis;
        Axis which;
        PointerState drawState;
        bool isX;
        bool firstSide;  // X: above; Y: left
    };
    const AxisDrawing axes[] = {{xAxis(), Axis::x, PointerState::drawXAxis, true, sides.xAbove},
                                {yAxis(), Axis::y, PointerState::drawYAxis, false, sides.yLeft}};
    for (const AxisDrawing& d : axes) {
        auto& drawn = labels.at[d.which == Axis::x ? 0 : 1];
        const platform::Point a = view::imageToScreen(target.viewState, d.axis.point[0].coordinates);
        const model::AxisKind& kind = d.which == Axis::x ? kinds.x : kinds.y;
        if (d.axis.axisDefined) drawn[0] = drawAxisLabel(target, d.axis, kind, 0, a, d.isX, d.firstSide);
        if (!d.axis.axisDefined && pointer().state != d.drawState) continue;
        const platform::Point b = view::imageToScreen(target.viewState, d.axis.point[1].coordinates);
        target.list.invertLine(a, b);
        if (d.axis.axisDefined) drawn[1] = drawAxisLabel(target, d.axis, kind, 1, b, d.isX, d.firstSide);
    }
}

// The loupe shows the cross alone: texts enlarged and cut there would read
// as other numbers.
void MainWindow::drawPointValues(const OverlayTarget& target, RealPoint p, DrawnLabels& labels) {
    const platform::Point s = view::imageToScreen(target.viewState, p);
    const view::Cross cross = view::pointCross(s);
    target.list.invertLine(cross.horizontalFrom, cross.horizontalTo);
    target.list.invertLine(cross.verticalFrom, cross.verticalTo);
    if (!target.isView) return;
    RealPoint values;
    pointToValues(xAxis(), yAxis(), p, values);
    std::optional<RealPoint> resolution;
    if (tools_.showResolution) resolution = readingResolution(xAxis(), yAxis(), p);
    const platform::Font& font = session_->document.labelFont;
    const bool opaque = !session_->document.display.transparentValues;
    const model::AxisKinds& kinds = session_->document.axisKinds;
    const std::string t1 = pointValueText(xAxis(), values.x,
                                          resolution ? std::optional<Extended>(resolution->x) : std::nullopt, kinds.x);
    const std::string t2 = pointValueText(yAxis(), values.y,
                                          resolution ? std::optional<Extended>(resolution->y) : std::nullopt, kinds.y);
    const platform::Size e1 = target.list.textExtent(font, t1), e2 = target.list.textExtent(font, t2);
    const view::PointValuePositions at = view::pointValuePositions(s, e1.height);
    target.list.text(at.first.x, at.first.y, t1, font, opaque);
    target.list.text(at.second.x, at.second.y, t2, font, opaque);
    labels.pointValues.push_back(platform::Rect::withSize(at.first.x, at.first.y, e1.width, e1.height));
    labels.pointValues.push_back(platform::Rect::withSize(at.second.x, at.second.y, e2.width, e2.height));
}

void MainWindow::drawCropFrame(const OverlayTarget& target) {
    // On the picture's corner grid, like the picture's own edges, so the
    // frame shows exactly the pixels the crop keeps.
    const platform::Rect& crop = pointer().cropRect;
    const platform::Point a = view::imageToScreenCorner(
        target.viewState, {static_cast<Extended>(crop.left), static_cast<Extended>(crop.top)});
    const platform::Point b = view::imageToScreenCorner(
        target.viewState, {static_cast<Extended>(crop.right), static_cast<Extended>(crop.bottom)});
    target.list.invertDashedRect(a, b);
}

std::optional<std::vector<std::string>> MainWindow::helpLines() const {
    // Long work shows its progress even while the help is hidden.
    const auto& progress = longWork_->progressText();
    const TracingCommands::Request pending = tracing_->pending();
    // So does a trace that stopped short, while a Shift + click continues it.
    std::vector<std::string> stopNotes;
    if (!progress && (pointer().state == PointerState::idle || pointer().state == PointerState::skipClick))
        stopNotes = tracing_->stopNotes();
    if (!session_->document.display.showHelp && !progress && stopNotes.empty()) return std::nullopt;
    std::vector<std::string> lines;
    auto add = [&](const char* text) { lines.push_back(text); };
    if (!stopNotes.empty()) {
        lines = std::move(stopNotes);
        if (session_->document.display.showHelp) addPointerHelp(lines);
    } else if (progress) {
        add(progress->c_str());
    } else if (pending != TracingCommands::Request::none) {
        add(pending == TracingCommands::Request::curve ? "Left mouse button click on a curve - trace it"
                                                        : "Left mouse button click on a marker - find all like it");
        add("Esc - cancel");
    } else {
        addPointerHelp(lines);
    }
    return lines;
}

// The lines of the pointer's state: what its buttons and the keys do next.
void MainWindow::addPointerHelp(std::vector<std::string>& helpLines) const {
    auto add = [&](const char* text) { helpLines.push_back(text); };
    const PointerState state = pointer().state;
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
                add(session_->document.display.showAxes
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
}

}  // namespace ui
