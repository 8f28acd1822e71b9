// The pointer state machine of the main window's paint box.
#include "ui/PointerController.h"

#include <algorithm>
#include <cmath>

#include "model/DateAxis.h"
#include "model/valueMapping.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Menu.h"
#include "ui/PointsCommands.h"
#include "ui/TracingCommands.h"
#include "ui/ValueEditor.h"
#include "ui/ViewPresenter.h"
#include "view/Nudge.h"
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

PointerController::PointerController(platform::NativeWindow& window, ChartSession& session, ViewPresenter& presenter,
                                     PointsCommands& points, TracingCommands& tracing, const ToolSettings& tools,
                                     Actions actions)
    : window_(window),
      session_(session),
      presenter_(presenter),
      points_(points),
      tracing_(tracing),
      tools_(tools),
      actions_(std::move(actions)) {}

bool PointerController::cursorOnAxisValue() const {
    return presenter_.labelAreas().containsAny(tracking_.cursor.x, tracking_.cursor.y);
}

void PointerController::requestTrace(TraceRequest request) {
    if (tracing_.request(request)) tracking_.state = PointerState::idle;
}

// Shift + press continues the last trace only while nothing else is under
// way (after "Mark" it starts the axis on the other axis's end) and not on
// an axis value, which a click edits.
bool PointerController::pressForTrace(bool shift, int x, int y) {
    const RealPoint at = presenter_.screenToImage(x, y);
    const bool onValue = session_.document.display.showAxes && presenter_.labelAreas().containsAny(x, y);
    const bool continues = shift && tracking_.state == PointerState::idle && !platform::controlKeyHeld() &&
                           !onValue && tracing_.canContinue();
    if (tracing_.pending() == TraceRequest::none && !continues) return false;
    tracking_.state = PointerState::skipClick;
    return continues ? tracing_.continueAt(at) : tracing_.takeClick(at);
}

void PointerController::markPointAtPointer(bool shift) {
    catchUpWithNudge(shift);
    markPointUnderCursor();
}

void PointerController::addPointAtPointer() {
    if (tracking_.state != PointerState::idle || !tracking_.inside) return;
    points_.addAt(presenter_.screenToImage(tracking_.cursor.x, tracking_.cursor.y));
}

void PointerController::startMarking(Axis which) {
    tracking_.state = which == Axis::x ? PointerState::markXAxis : PointerState::markYAxis;
    actions_.requestRedraw();
}

void PointerController::move(bool shift, int X, int Y) {
    const platform::Size client = window_.clientSize();
    tracking_.inside = X >= 0 && Y >= 0 && X < client.width && Y < client.height;
    if (X != tracking_.cursor.x || Y != tracking_.cursor.y) {
        tracking_.cursor = {X, Y};
        tracking_.moved = true;
        if (!onNudgePath(tracking_.cursor)) tracking_.nudges.clear();  // the mouse took it
    }
    RealPoint p = presenter_.screenToImage(X, Y);
    window_.setCursor(session_.document.display.showAxes && cursorOnAxisValue() ? platform::CursorShape::IBeam
                                                                       : platform::CursorShape::Arrow);
    if (tracking_.panning) {
        presenter_.pan(tracking_.panAnchor, {X, Y});
        actions_.requestRedraw();
    }
    if (points_.move(tracking_.cursor)) return;
    // The loupe follows the pointer in every state, and goes when it leaves.
    bool redraw = tools_.magnifier;
    switch (tracking_.state) {
        case PointerState::drawXAxis:
            if (shift) p.y = session_.document.xAxis.point[0].coordinates.y;  // keeps the axis horizontal
            session_.document.xAxis.setPoint(1, p);
            redraw = true;
            break;
        case PointerState::drawYAxis:
            if (shift) p.x = session_.document.yAxis.point[0].coordinates.x;  // keeps the axis vertical
            session_.document.yAxis.setPoint(1, p);
            redraw = true;
            break;
        case PointerState::cropDrag: {
            const platform::Point corner = cropCornerAt(presenter_.viewport(), X, Y);
            tracking_.cropRect.right = corner.x;
            tracking_.cropRect.bottom = corner.y;
            redraw = true;
            break;
        }
        case PointerState::markXAxis:
        case PointerState::markYAxis:
            break;
        case PointerState::idle:
        case PointerState::cropStart:
        case PointerState::skipClick:
            if (session_.document.display.liveView) redraw = true;
            break;
    }
    if (redraw) actions_.requestRedraw();
}

void PointerController::startAxis(CalibrationAxis& axis, const CalibrationAxis& other, bool shift, PointerState drawState) {
    axis.undefineAxis();
    tracking_.state = drawState;
    const RealPoint q = presenter_.screenToImage(tracking_.cursor.x, tracking_.cursor.y);
    if (shift && other.point[0].isSet) {
        // Snap onto the other axis's nearer end; on a tie, its second end.
        const RealPoint a = other.point[0].coordinates;
        const RealPoint b = other.point[1].coordinates;
        axis.setBothPoints(distance(a, q) < distance(b, q) ? a : b);
    } else {
        axis.setBothPoints(q);
    }
    axis.point[0].isSet = true;
    session_.modified = true;
}

void PointerController::press(MouseButton button, bool shift, int X, int Y) {
    tracking_.moved = false;
    if (button == MouseButton::Right) {
        tracking_.panning = true;
        tracking_.panAnchor = {X, Y};
        return;
    }
    if (button != MouseButton::Left) return;
    if (pressForTrace(shift, X, Y) || points_.press({X, Y}, tracking_.state == PointerState::idle)) return;
    switch (tracking_.state) {
        case PointerState::markXAxis:
            startAxis(session_.document.xAxis, session_.document.yAxis, shift, PointerState::drawXAxis);
            break;
        case PointerState::markYAxis:
            startAxis(session_.document.yAxis, session_.document.xAxis, shift, PointerState::drawYAxis);
            break;
        case PointerState::cropStart: {
            const platform::Point corner = cropCornerAt(presenter_.viewport(), X, Y);
            tracking_.cropRect = platform::Rect{corner.x, corner.y, corner.x, corner.y};
            tracking_.state = PointerState::cropDrag;
            session_.modified = true;
            break;
        }
        case PointerState::skipClick:
            tracking_.state = PointerState::idle;
            break;
        default:
            break;
    }
}

void PointerController::finishAxis(CalibrationAxis& axis, PointerState markState) {
    const RealPoint a = axis.point[0].coordinates, b = axis.point[1].coordinates;
    if (!tracking_.moved || (a.x == b.x && a.y == b.y)) {
        tracking_.state = markState;  // dropped; the next press starts it again
        session_.modified = true;
        return;
    }
    axis.point[1].isSet = true;
    tracking_.state = PointerState::idle;
    axis.defineAxis();
    actions_.requestRedraw();
    session_.modified = true;
}

// A moment typed at a date and time axis's end shows the axis down to the
// finest unit typed at either end.
void PointerController::editTimeAt(CalibrationAxis& a, model::AxisKind& kind, uint8_t end, int X, int Y) {
    const auto reading = inputTime(window_, X, Y, a.point[end].value, kind.display);
    if (!reading || !a.axisDefined) return;
    if (const AxisRefusal refusal = a.setValue(end, reading->seconds)) {
        platform::showErrorMessage(refusal.message);
        return;
    }
    kind.display = model::displayAfterTyping(a, end, reading->display, kind.display);
}

void PointerController::editValueAt(int X, int Y) {
    struct Label {
        Axis axis;
        uint8_t end;
    };
    const Label labels[] = {{Axis::x, 0}, {Axis::x, 1}, {Axis::y, 0}, {Axis::y, 1}};
    for (const Label& label : labels) {
        if (!presenter_.labelAreas().contains(label.axis, label.end, X, Y)) continue;
        if (session_.document.display.showAxes) {
            CalibrationAxis& a = axis(label.axis);
            model::AxisKinds& kinds = session_.document.axisKinds;
            model::AxisKind& kind = label.axis == Axis::x ? kinds.x : kinds.y;
            if (kind.dateTime) {
                editTimeAt(a, kind, label.end, X, Y);
            } else {
                const Extended v = inputValue(window_, X, Y, a.point[label.end].value);
                if (const AxisRefusal refusal = a.setValue(label.end, v)) platform::showErrorMessage(refusal.message);
            }
            session_.modified = true;
        }
        break;
    }
    actions_.requestRedraw();
}

void PointerController::release(MouseButton button, int X, int Y) {
    tracking_.panning = false;
    if (button == MouseButton::Right && !tracking_.moved) {
        actions_.showContextMenu();
    }
    if (button != MouseButton::Left) return;
    if (points_.release()) return;
    switch (tracking_.state) {
        case PointerState::drawXAxis:
            finishAxis(session_.document.xAxis, PointerState::markXAxis);
            break;
        case PointerState::drawYAxis:
            finishAxis(session_.document.yAxis, PointerState::markYAxis);
            break;
        case PointerState::cropDrag:
            tracking_.state = PointerState::idle;
            cropChart();
            presenter_.clampOffsets();
            actions_.requestRedraw();
            session_.modified = true;
            break;
        case PointerState::skipClick:
            tracking_.state = PointerState::idle;
            break;
        case PointerState::idle:
        case PointerState::markXAxis:
        case PointerState::markYAxis:
        case PointerState::cropStart:
            editValueAt(X, Y);
            break;
    }
}

void PointerController::markPointUnderCursor() {
    if (!bothAxesDefined(session_.document.xAxis, session_.document.yAxis)) return;
    session_.document.markedPoint = tracing_.snappedToStroke(presenter_.screenToImage(tracking_.cursor.x, tracking_.cursor.y));
    session_.modified = true;
    session_.document.pointMarked = true;
    actions_.requestRedraw();
}

// The crop keeps everything where it was on the screen: the picture's new
// origin is the rectangle's corner, and the axes and the mark move with it.
// A rectangle dragged up or left is taken as the one it spans; what lies
// outside the picture is clipped away; an empty one changes nothing.
void PointerController::cropChart() {
    io::ChartDocument& chart = session_.document;
    const platform::Rect& crop = tracking_.cropRect;
    const platform::Bitmap& old = chart.picture.bitmap;
    const int L = std::max(std::min(crop.left, crop.right), 0);
    const int T = std::max(std::min(crop.top, crop.bottom), 0);
    const int R = std::min(std::max(crop.left, crop.right), old.width());
    const int B = std::min(std::max(crop.top, crop.bottom), old.height());
    if (R <= L || B <= T) return;
    ChartHistory::CropStart undoable = ChartHistory::beginCrop(chart);
    CropStrips strips({old.width(), old.height()}, {L, T, R, B});
    strips.cut(chart.picture);  // old goes
    presenter_.viewport().offsetX += L;
    presenter_.viewport().offsetY += T;
    chart.xAxis.moveAxis(-L, -T);
    chart.yAxis.moveAxis(-L, -T);
    if (chart.pointMarked) chart.markedPoint = RealPoint{chart.markedPoint.x - L, chart.markedPoint.y - T};
    chart.points.shift(-L, -T);
    session_.history.finishCrop(std::move(undoable), chart, std::move(strips));
}

// The keys move the system pointer, and its move does the rest, as a move
// of the mouse would. They start from where the system has the pointer, but
// a system that still shows it at one of the places the keys took it from
// or to has not caught up yet (keys pressed in quick succession, under Wine,
// where moves also come back late from the display): they go on from the
// last key's target. The pointer stays over the paint box, and keys pressed
// while it is elsewhere leave it there.
void PointerController::nudge(int stepsX, int stepsY) {
    const platform::Size client = window_.clientSize();
    platform::Point at = systemPointer();
    auto& path = tracking_.nudges;
    if (onNudgePath(at))
        at = path.back();
    else
        path.assign(1, at);
    if (at.x < 0 || at.y < 0 || at.x >= client.width || at.y >= client.height) return;
    const platform::Point aim = view::nudgedPointer(presenter_.viewport(), at, stepsX, stepsY);
    const platform::Point to{std::clamp(aim.x, 0, client.width - 1), std::clamp(aim.y, 0, client.height - 1)};
    // A held key repeats: the oldest places are let go.
    constexpr size_t kPlacesKept = 256;
    if (path.size() >= kPlacesKept) path.erase(path.begin(), path.begin() + kPlacesKept / 2);
    path.push_back(to);
    window_.movePointer(to);
}

bool PointerController::onNudgePath(platform::Point p) const {
    return std::find(tracking_.nudges.begin(), tracking_.nudges.end(), p) != tracking_.nudges.end();
}

// A key that acts on the point under the pointer can come before the mouse
// move of the arrow key pressed just before it (under Wine the system sends
// that move later): the system already has the pointer there, and so does
// the user's eye, so the key takes the move first.
void PointerController::catchUpWithNudge(bool shift) {
    if (tracking_.nudges.empty()) return;
    const platform::Point target = tracking_.nudges.back();
    if (tracking_.cursor == target || systemPointer() != target) return;
    move(shift, target.x, target.y);
}

platform::Point PointerController::systemPointer() const {
    const platform::Point screen = platform::cursorScreenPosition();
    const platform::Point origin = window_.clientToScreen({0, 0});
    return {screen.x - origin.x, screen.y - origin.y};
}

}  // namespace ui
