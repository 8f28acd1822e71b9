#pragma once
// The "Points" tool window: the table's rows with their values as the
// labels show them, its selection shared with the markers, Delete, Ctrl+A
// and renaming a series by a double click on its cell; its right-click menu
// sets the step of traced curves. The caption names the current series
// ("Points - Trace 2"), whose rows stand out.
#include <functional>
#include <memory>
#include <optional>

#include "io/ChartFile.h"
#include "platform/ListWindow.h"
#include "platform/Menu.h"
#include "platform/Window.h"

namespace ui {

inline constexpr const char* kPointsWindowCaption = "Points";
inline constexpr const char* kEmptyPointsText = "No points yet. Ctrl + click on the chart adds one.";
inline constexpr const char* kPointsHints =
    "Ctrl + click - add point; Ctrl + drag a marker - move it; Delete - remove selected; "
    "Ctrl+Z / Ctrl+Y - undo / redo; Ctrl+Shift+C - copy values; double click a series - rename; "
    "right click - trace step";

// The steps along a traced curve that the table's menu offers, in screen
// pixels of arc length at the zoom of the trace.
inline constexpr double kTraceSteps[] = {2, 5, 10, 20, 50};
inline constexpr double kDefaultTraceStep = 10;

// Where the window's place is kept; the main window points it at a file.
struct PlacementStore {
    std::function<std::optional<platform::Rect>()> load;
    std::function<void(const platform::Rect&)> save;
};

class PointsWindow final : private platform::ListWindowEvents {
public:
    struct Actions {
        std::function<void()> selectionChanged;  // the markers show it
        std::function<void()> deleteSelected;
        std::function<void(uint32_t series, std::string name)> renameSeries;
        std::function<void(double step)> traceStepChosen;  // one of kTraceSteps
    };
    PointsWindow(platform::NativeWindow& owner, io::ChartDocument& chart, PlacementStore store, Actions actions,
                 double traceStep);

    void show();  // in front of every other window
    void hide() { list_->hide(); }
    bool visible() const { return list_->visible(); }
    bool inFront() const { return list_->inFront(); }
    // After any change of the points, the series or the axes.
    void refresh();

private:
    std::string cellText(size_t row, size_t column) override;
    void onSelectionChanged(const std::vector<size_t>& rows) override;
    void onDeleteKey() override;
    void onSelectAll() override;
    void onCellDoubleClick(size_t row, size_t column) override;
    void onPlacementChanged(const platform::Rect& outer) override;
    bool isRowMarked(size_t row) override;
    void checkTraceStep(double step);

    io::ChartDocument& chart_;
    PlacementStore store_;
    Actions actions_;
    platform::MenuItem traceStepMenu_;  // outlives the list that opens it
    std::unique_ptr<platform::ListWindow> list_;
};

}  // namespace ui
