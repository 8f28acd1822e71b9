/*
 * Turns one click on the picture into a series of points. request() arms the next click,
 * takeClick() uses it up and runs the search through longWork_, and the resulting changes go to
 * actions_.recordPoints. A traced curve is also kept in last_ with the samples its series
 * received. setStep(), canContinue() and continueAt() start from lastTrace(), which checks that
 * record against the points table, so they have no effect on a series that no longer holds what a
 * trace put there.
 */
#include <algorithm>

#include "platform/Dialogs.h"
#include "trace/MarkerSearch.h"
#include "trace/StrokeCentre.h"
#include "ui/TracingCommands.h"
#include "ui/TracedSeries.h"

namespace ui {

namespace {

constexpr const char* kNoLineMessage = "No line was found at the click.";
constexpr const char* kNoMarkerMessage = "No marker was found at the click.";
constexpr const char* kNothingFurtherMessage = "No more of the curve was found at the click.";
constexpr const char* kContinueNote = "Shift + click further along the curve to continue it.";

bool insidePicture(const platform::Bitmap& picture, RealPoint p) {
    // The upper bounds are exclusive: in a picture 800 wide, x = 799.5 is inside and x = 800 is
    // not.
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
    // Cleared before any work, so a request serves one click even when that click misses the
    // picture or finds nothing.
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
    // Only an empty path counts as nothing found: a trace cancelled with part of a path still
    // becomes a series.
    if (curve.path.empty()) return reportNothingFound(curve.cancelled, kNoLineMessage);
    model::PointsTable& table = session_.document.points;
    std::string name = nextNumberedName(table, "Trace");
    std::vector<RealPoint> sampled = sampledTrace(curve);
    PointsChanges changes = addSeriesOfPoints(table, name, sampled);
    // Read after the series was added, which made it the current one. The name is kept beside the
    // index because after an undo another series can come to stand at that index.
    last_ = Kept{{}, table.currentSeries(), std::move(name)};
    last_->versions.push_back({std::move(curve), std::move(sampled)});
    actions_.recordPoints(std::move(changes));
}

// Collects the points the kept series holds now, in table order, and looks for the version whose
// samples equal them exactly. A point moved, added or deleted by hand matches no version and gives
// null. The result points into last_->versions, so it must not be used after a version is added.
const TracingCommands::Version* TracingCommands::lastTrace() const {
    if (!last_) return nullptr;
    const model::PointsTable& table = session_.document.points;
    if (last_->series >= table.series().size() || table.series()[last_->series].name != last_->seriesName)
        return nullptr;
    std::vector<RealPoint> held;
    for (const model::TablePoint& p : table.points())
        if (p.series == last_->series) held.push_back(p.at);
    const auto same = [&](const Version& v) {
        return std::equal(held.begin(), held.end(), v.sampled.begin(), v.sampled.end(),
                          [](RealPoint a, RealPoint b) { return a.x == b.x && a.y == b.y; });
    };
    // Newest first, so that of two versions with equal samples the later curve is taken.
    for (auto v = last_->versions.rbegin(); v != last_->versions.rend(); ++v)
        if (same(*v)) return &*v;
    return nullptr;
}

// The series takes the curve's points at the present step, as one undo step.
void TracingCommands::replaceLastTrace(trace::TracedCurve curve) {
    // Sampled before curve is moved from below. last_ is read here without a test, so callers go
    // through lastTrace() first.
    std::vector<RealPoint> sampled = sampledTrace(curve);
    PointsChanges changes = replaceSeriesPoints(session_.document.points, last_->series, sampled);
    last_->versions.push_back({std::move(curve), std::move(sampled)});
    actions_.recordPoints(std::move(changes));
}

bool TracingCommands::canContinue() const {
    if (pending_ != Request::none) return false;
    const Version* last = lastTrace();
    return last && (trace::stoppedEarly(last->curve.ends[0]) || trace::stoppedEarly(last->curve.ends[1]));
}

std::vector<std::string> TracingCommands::stopNotes() const {
    if (!canContinue()) return {};
    std::vector<std::string> notes;
    for (const trace::TraceEnd& end : lastTrace()->curve.ends)
        if (trace::stoppedEarly(end)) notes.push_back(trace::describeStop(end));
    notes.push_back(kContinueNote);
    return notes;
}

bool TracingCommands::continueAt(RealPoint click) {
    if (!canContinue()) return false;
    const platform::Bitmap& picture = session_.document.picture.bitmap;
    // A click beside the picture is still taken, though it changes nothing; false is kept for when
    // there is no trace to continue.
    if (!insidePicture(picture, click)) return true;
    trace::TracedCurve previous = lastTrace()->curve, joined;
    longWork_.run("Tracing the curve", [&](const trace::WorkHooks& hooks) {
        joined = trace::continueTrace(picture, previous, click, hooks);
    });
    // A path with as many points as before means that the continuation added nothing.
    if (joined.cancelled || joined.path.size() == previous.path.size()) {
        reportNothingFound(joined.cancelled, kNothingFurtherMessage);
        return true;
    }
    replaceLastTrace(std::move(joined));
    return true;
}

// Where the picture shows no frame around the click, the markers are those
// within the part of the picture the calibration axes span, when the click
// is there: a marker clicked beyond it shows the axes do not bound the plot.
void TracingCommands::traceMarkersAt(RealPoint click) {
    trace::MarkerSearchLimits limits;
    const io::ChartDocument& chart = session_.document;
    if (chart.xAxis.axisDefined && chart.yAxis.axisDefined) {
        // Starts inside out, so that the first axis end replaces all four bounds. An X axis from
        // (100, 500) to (900, 500) and a Y axis from (100, 500) to (100, 50) give x from 100 to
        // 900 and y from 50 to 500.
        trace::PlotArea area{1e300, 1e300, -1e300, -1e300};
        for (const CalibrationAxis* axis : {&chart.xAxis, &chart.yAxis})
            for (const AxisEnd& end : axis->point) {
                const double x = double(end.coordinates.x), y = double(end.coordinates.y);
                area = {std::min(area.x0, x), std::min(area.y0, y), std::max(area.x1, x), std::max(area.y1, y)};
            }
        if (area.contains(click)) limits.calibrated = area;
    }
    trace::FoundMarkers found;
    longWork_.run("Finding the markers", [&](const trace::WorkHooks& hooks) {
        found = trace::findMarkers(session_.document.picture.bitmap, click, hooks, limits);
    });
    // Tested before the centres, and passed on as not cancelled so that the message is shown.
    if (found.tooMany) return reportNothingFound(false, trace::kTooManyMarkersMessage);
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
    // Dividing by the zoom gives picture pixels: a step of 10 at zoom 2 becomes 5.
    return trace::resampleCurve(curve, stepScreenPixels_ / static_cast<double>(viewport_.zoom));
}

// The last trace, if its series is still the one it made (an undo may have
// taken it away), takes the new step at once, as one undo step.
void TracingCommands::setStep(double screenPixels) {
    // Stored first because replaceLastTrace() samples with it; without a usable last trace it
    // simply waits for the next one.
    stepScreenPixels_ = screenPixels;
    // The curve is passed by value: last points into the versions, and adding one there may move
    // them.
    if (const Version* last = lastTrace()) replaceLastTrace(last->curve);
}

RealPoint TracingCommands::snappedToStroke(RealPoint p) const {
    const platform::Bitmap& picture = session_.document.picture.bitmap;
    if (!tools_.snapToStrokes || !insidePicture(picture, p)) return p;
    // Without a stroke to snap to, the point stays where it was.
    return trace::snapToStroke(picture, p).value_or(p);
}

}  // namespace ui
