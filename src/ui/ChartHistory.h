#pragma once
// The chart's undo history: point changes as the points table records them,
// calibration and display-option changes as the small state before and
// after, and crops with the strips they cut off.
#include <memory>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

#include "io/ChartFile.h"
#include "model/PointsTable.h"
#include "model/UndoHistory.h"
#include "ui/CropStrips.h"

namespace ui {

// Everything of a chart that a calibration or option change touches: a few
// hundred bytes. Its fields have the chart's names, and fields() lists them
// once for the snapshot, the restore and the comparison.
struct CalibrationState {
    CalibrationAxis xAxis{true}, yAxis{false};
    RealPoint markedPoint;
    bool pointMarked = false;
    model::DisplayOptions display;
    model::AxisKinds axisKinds;

    template <class State>  // a CalibrationState or an io::ChartDocument
    static auto fields(State& s) {
        return std::tie(s.xAxis, s.yAxis, s.markedPoint, s.pointMarked, s.display, s.axisKinds);
    }

    static CalibrationState of(const io::ChartDocument& chart);
    void restoreInto(io::ChartDocument& chart) const;
    // The label rectangles an axis keeps for the file are left out.
    bool sameAs(const CalibrationState& other) const;
};

struct CalibrationStep {
    CalibrationState before, after;
};
struct CropStep {
    CalibrationState before, after;
    CropStrips strips;  // while the crop is applied; its kept rectangle's corner is the crop's origin
};
// Several point changes that the user made as one (a traced curve: its
// series and all its points), applied in order and reverted backwards.
struct PointsChanges {
    std::vector<model::PointsChange> changes;
};
using ChartStep = std::variant<model::PointsChange, PointsChanges, CalibrationStep, CropStep>;
size_t bytesOf(const ChartStep& step);
// What a crop step keeps of the picture (its strips and any BMP bytes); 0 for others.
size_t pictureBytesOf(const ChartStep& step);

class ChartHistory {
public:
    static constexpr size_t kCapacity = 200;
    // What crops cut off is kept up to this many bytes, the oldest going
    // first: sixteen crops that each cut away nearly all of a 4K capture.
    // The picture shown is not in the history, so it never goes.
    static constexpr size_t kPictureBudget = size_t(512) << 20;
    explicit ChartHistory(size_t pictureBudget = kPictureBudget) : steps_{kCapacity, pictureBudget, &pictureBytesOf} {}

    // A new chart (capture or load): nothing to undo.
    void reset(const io::ChartDocument& chart);
    // Once an event has ended: a calibration or options that differ from the
    // last recorded ones become one step.
    void settle(const io::ChartDocument& chart);
    void recordPoints(const io::ChartDocument& chart, model::PointsChange change);
    void recordPoints(const io::ChartDocument& chart, PointsChanges changes);
    // A crop: the calibration it is about to change is kept first, and the
    // step is made once the strips were cut and the crop moved everything by
    // (-left, -top) of the kept rectangle.
    struct CropStart {
        CalibrationState calibration;
    };
    static CropStart beginCrop(const io::ChartDocument& chart);
    void finishCrop(CropStart&& before, const io::ChartDocument& chart, CropStrips&& strips);

    // What an undo or redo did, for the window to follow.
    struct Outcome {
        bool pointsChanged = false;
        bool optionsChanged = false;
        int shiftX = 0, shiftY = 0;  // a crop moved the picture's origin by this (image pixels)
    };
    std::optional<Outcome> undo(io::ChartDocument& chart);
    std::optional<Outcome> redo(io::ChartDocument& chart);

    size_t byteCount() const { return steps_.byteCount(); }
    size_t pictureBytes() const { return steps_.heldBytes(); }
    size_t size() const { return steps_.size(); }

private:
    Outcome apply(ChartStep& step, io::ChartDocument& chart, bool forward);

    model::UndoHistory<ChartStep> steps_;
    CalibrationState settled_;
};

}  // namespace ui
