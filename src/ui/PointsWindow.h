#pragma once
// The "Points" tool window: the table's rows with their values as the
// labels show them, its selection shared with the markers, Delete, Ctrl+A
// and renaming a series by a double click on its cell.
#include <functional>
#include <memory>
#include <optional>

#include "io/ChartFile.h"
#include "platform/ListWindow.h"
#include "platform/Window.h"

namespace ui {

inline constexpr const char* kPointsWindowCaption = "Points";
inline constexpr const char* kEmptyPointsText = "No points yet. Ctrl + click on the chart adds one.";
inline constexpr const char* kPointsHints =
    "Ctrl + click - add point; Ctrl + drag a marker - move it; Delete - remove selected; "
    "Ctrl+Z / Ctrl+Y - undo / redo; Ctrl+Shift+C - copy values; double click a series - rename";

// Where the window's place is kept; the main window points it at a file.
struct PlacementStore {
    std::function<std::optional<platform::Bounds>()> load;
    std::function<void(const platform::Bounds&)> save;
};

class PointsWindow final : private platform::ListWindowEvents {
public:
    struct Actions {
        std::function<void()> selectionChanged;  // the markers show it
        std::function<void()> deleteSelected;
        std::function<void(uint32_t series, std::string name)> renameSeries;
    };
    PointsWindow(platform::NativeWindow& owner, io::ChartDocument& chart, PlacementStore store, Actions actions);

    void show();
    bool visible() const { return list_->visible(); }
    // After any change of the points, the series or the axes.
    void refresh();

private:
    std::string cellText(size_t row, size_t column) override;
    void onSelectionChanged(const std::vector<size_t>& rows) override;
    void onDeleteKey() override;
    void onSelectAll() override;
    void onCellDoubleClick(size_t row, size_t column) override;
    void onPlacementChanged(const platform::Bounds& outer) override;

    io::ChartDocument& chart_;
    PlacementStore store_;
    Actions actions_;
    std::unique_ptr<platform::ListWindow> list_;
};

}  // namespace ui
