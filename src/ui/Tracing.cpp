// Reading a whole curve or a whole scatter series from one click, and
// snapping marked and added points onto the stroke under the pointer.
#include <chrono>

#include "platform/Dialogs.h"
#include "platform/LongWork.h"
#include "trace/MarkerSearch.h"
#include "trace/StrokeCentre.h"
#include "ui/MainWindow.h"
#include "ui/TracedSeries.h"

namespace ui {

namespace {

using Clock = std::chrono::steady_clock;

// Work that ends sooner shows no progress at all; once shown, the progress
// is redrawn at most this often.
constexpr auto kQuietTime = std::chrono::milliseconds(100);
constexpr auto kProgressInterval = std::chrono::milliseconds(50);

constexpr const char* kNoLineMessage = "No line was found at the click.";
constexpr const char* kNoMarkerMessage = "No marker was found at the click.";

bool insidePicture(const platform::Bitmap& picture, RealPoint p) {
    return p.x >= 0 && p.y >= 0 && p.x < picture.width() && p.y < picture.height();
}

}  // namespace

void MainWindow::requestTrace(Tracing::Request request) {
    if (session_.document.picture.bitmap.empty()) return;
    pointer_.state = PointerState::idle;
    tracing_.pending = request;
    requestRedraw();
}

// Escape while a trace waits for its click drops the request, and only that.
bool MainWindow::cancelTraceRequest() {
    if (tracing_.pending == Tracing::Request::none) return false;
    tracing_.pending = Tracing::Request::none;
    requestRedraw();
    return true;
}

// The click that a trace waited for is the trace's alone: its release ends
// nothing else.
bool MainWindow::pressForTrace(int x, int y) {
    const Tracing::Request request = std::exchange(tracing_.pending, Tracing::Request::none);
    if (request == Tracing::Request::none) return false;
    pointer_.state = PointerState::skipClick;
    const RealPoint click = screenToImage(x, y);
    if (!insidePicture(session_.document.picture.bitmap, click)) {
        requestRedraw();
        return true;
    }
    if (request == Tracing::Request::curve)
        traceCurveAt(click);
    else
        traceMarkersAt(click);
    return true;
}

void MainWindow::traceCurveAt(RealPoint click) {
    trace::TracedCurve curve;
    runLongWork("Tracing the curve", [&](const trace::WorkHooks& hooks) {
        curve = trace::traceCurve(session_.document.picture.bitmap, click, hooks);
    });
    if (curve.path.empty()) return reportNothingFound(curve.cancelled, kNoLineMessage);
    model::PointsTable& table = session_.document.points;
    std::string name = nextNumberedName(table, "Trace");
    PointsChanges changes = addSeriesOfPoints(table, name, sampledTrace(curve));
    tracing_.last = Tracing::Kept{std::move(curve), table.currentSeries(), std::move(name)};
    recordPoints(std::move(changes));
}

void MainWindow::traceMarkersAt(RealPoint click) {
    trace::FoundMarkers found;
    runLongWork("Finding the markers", [&](const trace::WorkHooks& hooks) {
        found = trace::findMarkers(session_.document.picture.bitmap, click, hooks);
    });
    if (found.centres.empty()) return reportNothingFound(found.cancelled, kNoMarkerMessage);
    model::PointsTable& table = session_.document.points;
    recordPoints(addSeriesOfPoints(table, nextNumberedName(table, "Markers"), found.centres));
}

// The view drops the progress; only a search that ran to its end says it
// found nothing.
void MainWindow::reportNothingFound(bool cancelled, const char* message) {
    redrawView();  // before the message box, which the view stays behind
    if (!cancelled) platform::showErrorMessage(message);
}

// The step is screen pixels at the zoom of the moment.
std::vector<RealPoint> MainWindow::sampledTrace(const trace::TracedCurve& curve) const {
    return trace::resampleCurve(curve, tracing_.stepScreenPixels / static_cast<double>(presenter_->viewport().zoom));
}

// The last trace, if its series is still the one it made (an undo may have
// taken it away), takes the new step at once, as one undo step.
void MainWindow::setTraceStep(double screenPixels) {
    tracing_.stepScreenPixels = screenPixels;
    if (!tracing_.last) return;
    const Tracing::Kept& last = *tracing_.last;
    model::PointsTable& table = session_.document.points;
    if (last.series >= table.series().size() || table.series()[last.series].name != last.seriesName) return;
    session_.history.recordPoints(session_.document, replaceSeriesPoints(table, last.series, sampledTrace(last.curve)));
    session_.modified = true;
    pointsChanged();
}

RealPoint MainWindow::snappedToStroke(RealPoint p) const {
    const platform::Bitmap& picture = session_.document.picture.bitmap;
    if (!tools_.snapToStrokes || !insidePicture(picture, p)) return p;
    return trace::snapToStroke(picture, p).value_or(p);
}

// The work runs on this thread. Once it has taken longer than a glance, the
// help box shows how far it got and the cursor shows it is busy; Escape
// stops it. Input that came in meanwhile is dropped either way.
void MainWindow::runLongWork(const char* what, const std::function<void(const trace::WorkHooks&)>& work) {
    const Clock::time_point start = Clock::now();
    Clock::time_point shown{};
    trace::WorkHooks hooks;
    hooks.shouldStop = [] { return platform::escapeKeyDown(); };
    hooks.progress = [&](double fraction) {
        const Clock::time_point now = Clock::now();
        if (now - start < kQuietTime || (tracing_.progressText && now - shown < kProgressInterval)) return;
        if (!tracing_.progressText) window_->setCursor(platform::CursorShape::Wait);
        shown = now;
        tracing_.progressText = std::string(what) + "... " + std::to_string(static_cast<int>(fraction * 100)) +
                                "% (Esc - stop)";
        redrawView();  // the progress, while the event goes on
        platform::keepWindowsPainted();
    };
    struct Done {
        MainWindow& w;
        ~Done() {
            if (w.tracing_.progressText) {
                w.tracing_.progressText.reset();
                w.window_->setCursor(platform::CursorShape::Arrow);
            }
            platform::keepWindowsPainted();
        }
    } done{*this};
    work(hooks);
}

}  // namespace ui
