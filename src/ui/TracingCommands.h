#pragma once
// Reading a whole curve or a whole scatter series from one click, and
// snapping marked and added points onto the stroke under the pointer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "trace/CurveTracer.h"
#include "ui/ChartSession.h"
#include "ui/LongWork.h"
#include "ui/PointsWindow.h"
#include "ui/ToolSettings.h"
#include "view/Viewport.h"

namespace ui {

// What the next click traces.
enum class TraceRequest : uint8_t { none, curve, markers };

class TracingCommands {
public:
    using Request = TraceRequest;
    struct Actions {
        std::function<void(PointsChanges)> recordPoints;  // one undo step; the view follows
        std::function<void()> requestRedraw;
        std::function<void()> redrawNow;  // before a message, without the progress of the trace
    };
    TracingCommands(ChartSession& session, const view::ViewState& viewport, const ToolSettings& tools,
                    LongWork& longWork, Actions actions)
        : session_(session), viewport_(viewport), tools_(tools), longWork_(longWork), actions_(std::move(actions)) {}

    // The next click traces; false without a picture.
    bool request(Request request);
    Request pending() const { return pending_; }
    // Escape while a trace waits for its click drops the request, and only that.
    bool cancelRequest();
    // The click that a trace waited for is the trace's alone: true when it
    // took this one.
    bool takeClick(RealPoint click);
    // A new chart: no request, no trace to re-sample.
    void forget();

    double step() const { return stepScreenPixels_; }
    void setStep(double screenPixels);
    RealPoint snappedToStroke(RealPoint p) const;

    // While the last trace stopped short of the plot's frame at an end and
    // its series still holds what a trace made: a Shift + click continues
    // it (nothing is pending then), and the help box says where and why it
    // stopped, a line for each such end and one for the Shift + click.
    bool canContinue() const;
    std::vector<std::string> stopNotes() const;
    // A Shift + click: the curve continued from there in its series, as one
    // undo step; false, and nothing done, when no continuation is possible.
    bool continueAt(RealPoint click);

private:
    void traceCurveAt(RealPoint click);
    void traceMarkersAt(RealPoint click);
    void reportNothingFound(bool cancelled, const char* message);
    std::vector<RealPoint> sampledTrace(const trace::TracedCurve& curve) const;

    ChartSession& session_;
    const view::ViewState& viewport_;
    const ToolSettings& tools_;
    LongWork& longWork_;
    Actions actions_;
    Request pending_ = Request::none;  // what the next click traces
    // The last traced curve, until the next trace: another step re-samples
    // it into its series, and a Shift + click continues it, while that series
    // is still there. Each re-sampling and continuation is a version of its
    // own, so that after an undo the version the series holds again is found.
    struct Version {
        trace::TracedCurve curve;
        std::vector<RealPoint> sampled;  // what the series got from it
    };
    struct Kept {
        std::vector<Version> versions;
        uint32_t series = 0;
        std::string seriesName;
    };
    const Version* lastTrace() const;
    void replaceLastTrace(trace::TracedCurve curve);
    std::optional<Kept> last_;
    double stepScreenPixels_ = kDefaultTraceStep;
};

}  // namespace ui
