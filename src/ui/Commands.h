#pragma once
// What the user can ask of the main window by a menu item or a key: one
// list of commands, and one table that binds keys to them.
#include <cstdint>
#include <functional>
#include <optional>

namespace ui {

enum class Command : uint8_t {
    // The context menu, in its order.
    markXAxis, switchXLogScale, editXSymbolAndUnit, switchXDateTime,
    markYAxis, switchYLogScale, editYSymbolAndUnit, switchYDateTime, findAxes,
    setFont, showHelp, showAxes, transparentValues, liveView, about, cropChart, saveChart, saveAs,
    fullScreen, exportView, copyImage,
    showTable, showPoints, newSeries, copyValues, exportCsv, clearPoints, traceCurve, traceMarkers, exportGrid,
    dayNumbers,
    magnifier, showResolution, snapToStrokes,
    // The tray menu's own.
    capture, loadChart, openImage, startWithWindows, settings, exit, pasteImage,
    // Keys only.
    escape,             // drops a trace request, else hides the chart
    hideChart,
    captureNextMonitor,  // asks first when the chart has changes
    zoomIn, zoomOut,
    markPointAtPointer,
    nudgeLeft, nudgeRight, nudgeUp, nudgeDown,  // Shift: the large step
    undo, redo,
    deleteSelectedPoints,
    addPointAtPointer,
    switchTable,  // T: the table to the front, or away when it is in front
    count
};

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
};

struct CommandAction {
    std::function<void(Modifiers)> run;
    // Once it has run, a calibration or option change it made becomes an
    // undo step.
    bool settlesHistory = true;
};

// The command a key with these modifiers runs: the first binding of the
// table that matches.
std::optional<Command> commandForKey(int virtualKey, Modifiers held);

}  // namespace ui
