#pragma once

namespace model {

// How a chart shows its calibration: kept in the chart file with the chart,
// and undone with its calibration.
struct DisplayOptions {
    bool showHelp = true;
    bool showAxes = true;
    bool transparentValues = false;  // "Transparent background of values"
    bool liveView = true;            // the values under the pointer follow it
    bool operator==(const DisplayOptions&) const = default;
};

}  // namespace model
