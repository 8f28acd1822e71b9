#pragma once
// The pointer over the paint box and what its buttons do next: drawing the
// axes, cropping, marking points, editing values on their labels, panning,
// the context menu, and placing the pointer from the keyboard.
#include <functional>

#include "platform/Window.h"
#include "ui/ChartSession.h"
#include "ui/LabelAreas.h"
#include "ui/PointerState.h"
#include "ui/ToolSettings.h"

namespace ui {

class PointsCommands;
class TracingCommands;
class ViewPresenter;
enum class TraceRequest : uint8_t;

class PointerController {
public:
    struct Actions {
        std::function<void()> requestRedraw;
        std::function<void()> showContextMenu;  // a right click that did not pan
    };
    PointerController(platform::NativeWindow& window, ChartSession& session, ViewPresenter& presenter,
                      PointsCommands& points, TracingCommands& tracing, const ToolSettings& tools, Actions actions);

    PointerTracking& tracking() { return tracking_; }
    const PointerTracking& tracking() const { return tracking_; }

    void press(platform::MouseButton button, bool shift, int x, int y);
    void move(bool shift, int x, int y);
    void release(platform::MouseButton button, int x, int y);

    void startMarking(Axis which);
    void startCropping() { tracking_.state = PointerState::cropStart; }
    void requestTrace(TraceRequest request);
    void markPointUnderCursor();
    // Enter: the point under the pointer, where the arrow keys put it.
    void markPointAtPointer(bool shift);
    // The keyboard's Ctrl + click.
    void addPointAtPointer();
    void nudge(int stepsX, int stepsY);

    bool cursorOnAxisValue() const;

private:
    CalibrationAxis& axis(Axis which) { return which == Axis::x ? session_.document.xAxis : session_.document.yAxis; }
    bool pressForTrace(bool shift, int x, int y);
    void startAxis(CalibrationAxis& axis, const CalibrationAxis& other, bool shift, PointerState drawState);
    void finishAxis(CalibrationAxis& axis, PointerState markState);
    void editValueAt(int x, int y);
    void editTimeAt(CalibrationAxis& axis, model::AxisKind& kind, uint8_t end, int x, int y);
    void cropChart();
    void catchUpWithNudge(bool shift);
    bool onNudgePath(platform::Point p) const;
    platform::Point systemPointer() const;  // paint-box pixels

    platform::NativeWindow& window_;
    ChartSession& session_;
    ViewPresenter& presenter_;
    PointsCommands& points_;
    TracingCommands& tracing_;
    const ToolSettings& tools_;
    Actions actions_;
    PointerTracking tracking_;
};

}  // namespace ui
