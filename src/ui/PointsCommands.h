#pragma once
// The chart's points as the main window offers them: Ctrl + click and drag
// on the picture, the "Points" submenu's commands, the markers in the view
// and the table window.
#include <cstdint>
#include <functional>
#include <memory>

#include "io/TextCells.h"
#include "platform/Forms.h"
#include "ui/ChartSession.h"
#include "ui/PointsWindow.h"
#include "view/KeptComposition.h"

namespace platform {
class NativeWindow;
}

namespace ui {

class TracingCommands;
class ViewPresenter;

// The same folder as the recent-files list: "PointsWindow.ini", the table
// window's place.
std::string pointsWindowPlacementPath();

class PointsCommands {
public:
    struct Actions {
        std::function<void()> requestRedraw;
        std::function<void(double step)> traceStepChosen;  // in the table's menu
        // Runs work of the table window as an event of its own: the view
        // redraws once it is done.
        std::function<void(const std::function<void()>& work)> asEvent;
    };
    PointsCommands(platform::NativeWindow& owner, ChartSession& session, const ViewPresenter& presenter,
                   const TracingCommands& tracing, Actions actions);
    ~PointsCommands();

    bool showPoints() const { return showPoints_; }
    void switchShowPoints();

    // A Ctrl + left press in the idle state, until its release; each returns
    // true when it took the event.
    bool press(platform::Point at, bool pointerIdle);
    bool move(platform::Point cursor);
    bool release();
    // A Ctrl + double click added its point with its first click: it neither
    // marks the point nor adds another with its second press.
    bool doubleClick();
    bool movingPoint() const { return gesture_.kind == Gesture::Kind::move; }
    bool gestureInProgress() const { return gesture_.kind != Gesture::Kind::none; }
    void followDrag(platform::Point cursor);  // the dragged marker under the pointer

    // A model::PointsChange, or PointsChanges as one undo step for all.
    template <class Change>
    void record(Change change) {
        session_.history.recordPoints(session_.document, std::move(change));
        session_.modified = true;
        changed();
    }
    void changed();       // the table and the view follow
    void refreshTable();  // after any change of the points, the series or the axes
    void forget();        // a new chart: no gesture in progress

    void addAt(RealPoint p);  // snapped to a stroke when the tool says so
    void newSeries();
    void deleteSelected();
    void clear();
    void copyValues();
    void exportCsv();
    // "Export at X values...": every series at the X values the user
    // gives, to the clipboard or a CSV file. Both axes must be defined.
    void exportGrid();
    // "Dates as day numbers", for every copy and export of this run.
    bool dayNumbers() const { return dayNumbers_; }
    void switchDayNumbers() { dayNumbers_ = !dayNumbers_; }
    void showTable();

    // The markers belong to the view's composition; without markers there
    // is no layer, so that a pan can move the bare composition.
    view::CompositionLayer markersLayer() const;

private:
    struct Gesture {
        enum class Kind : uint8_t { none, add, move, swallow } kind = Kind::none;
        size_t index = 0;          // move: the point
        RealPoint from, at;        // move: where it was; add: where the press was
        bool swallowNext = false;  // after a Ctrl + double click: its second press adds nothing
    };

    // How each axis's values are written for others.
    io::AxisCells cells() const;

    platform::NativeWindow& owner_;
    ChartSession& session_;
    const ViewPresenter& presenter_;
    const TracingCommands& tracing_;
    Actions actions_;
    bool showPoints_ = true;  // "Show points"
    bool dayNumbers_ = false;
    platform::GridExportForm gridForm_;  // as the user left it last
    Gesture gesture_;
    std::unique_ptr<PointsWindow> table_;  // made when first shown
};

}  // namespace ui
