#include "platform/Dialogs.h"
#include "trace/MarkerSearch.h"
#include "trace/StrokeCentre.h"
#include "ui/TracingCommands.h"
#include "ui/TracedSeries.h"

namespace ui {

namespace {

constexpr const char* kNoLineMessage = "No line was found at the click.";
constexpr const char* kNoMarkerMessage = "No marker was found at the click.";

bool insidePicture(const platform::Bitmap& picture, RealPoint p) {
    return p.x >= 0 && p.y >= 0 && p.x < picture.width() && p.y < picture.height();
}

}  // namespace

bool TracingCommands::request(Request request) {
    if (session_.document.picture.bitmap.empty()) return false;
    pending_ = request;
    actions_.requestRedraw();
    return true;
}

bool TracingCommands::cancelRequest() {
    if (pending_ == Request::none) return false;
    pending_ = Request::none;
    actions_.requestRedraw();
    return true;
}

bool TracingCommands::takeClick(RealPoint click) {
    const Request request = std::exchange(pending_, Request::none);
    if (request == Request::none) return false;
    if (!insidePicture(session_.document.picture.bitmap, click))
        actions_.requestRedraw();
    else if (request == Request::curve)
        traceCurveAt(click);
    else
        traceMarkersAt(click);
    return true;
}

void TracingCommands::forget() {
    pending_ = Request::none;
    last_.reset();
}

void TracingCommands::traceCurveAt(RealPoint click) {
    trace::TracedCurve curve;
    longWork_.run("Tracing the curve", [&](const trace::WorkHooks& hooks) {
        curve = trace::traceCurve(session_.document.picture.bitmap, click, hooks);
    });
    if (curve.path.empty()) return reportNothingFound(curve.cancelled, kNoLineMessage);
    model::PointsTable& table = session_.document.points;
    std::string name = nextNumberedName(table, "Trace");
    PointsChanges changes = addSeriesOfPoints(table, name, sampledTrace(curve));
    last_ = Kept{std::move(curve), table.currentSeries(), std::move(name)};
    actions_.recordPoints(std::move(changes));
}

void TracingCommands::traceMarkersAt(RealPoint click) {
    trace::FoundMarkers found;
    longWork_.run("Finding the markers", [&](const trace::WorkHooks& hooks) {
        found = trace::findMarkers(session_.document.picture.bitmap, click, hooks);
    });
    if (found.centres.empty()) return reportNothingFound(found.cancelled, kNoMarkerMessage);
    model::PointsTable& table = session_.document.points;
    actions_.recordPoints(addSeriesOfPoints(table, nextNumberedName(table, "Markers"), found.centres));
}

// The view drops the progress before the message box, which it stays
// behind; only a search that ran to its end says it found nothing.
void TracingCommands::reportNothingFound(bool cancelled, const char* message) {
    actions_.redrawNow();
    if (!cancelled) platform::showErrorMessage(message);
}

// The step is screen pixels at the zoom of the moment.
std::vector<RealPoint> TracingCommands::sampledTrace(const trace::TracedCurve& curve) const {
    return trace::resampleCurve(curve, stepScreenPixels_ / static_cast<double>(viewport_.zoom));
}

// The last trace, if its series is still the one it made (an undo may have
// taken it away), takes the new step at once, as one undo step.
void TracingCommands::setStep(double screenPixels) {
    stepScreenPixels_ = screenPixels;
    if (!last_) return;
    const Kept& last = *last_;
    model::PointsTable& table = session_.document.points;
    if (last.series >= table.series().size() || table.series()[last.series].name != last.seriesName) return;
    actions_.recordPoints(replaceSeriesPoints(table, last.series, sampledTrace(last.curve)));
}

RealPoint TracingCommands::snappedToStroke(RealPoint p) const {
    const platform::Bitmap& picture = session_.document.picture.bitmap;
    if (!tools_.snapToStrokes || !insidePicture(picture, p)) return p;
    return trace::snapToStroke(picture, p).value_or(p);
}

}  // namespace ui
