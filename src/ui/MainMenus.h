#pragma once
// The main window's two menus as the user sees them: the picture's context
// menu and the tray icon's. Their check marks mirror options kept elsewhere.
#include "platform/Menu.h"

namespace ui {

// The submenu of one axis.
struct AxisMenu {
    platform::MenuItem* submenu = nullptr;        // "X Axis" or "Y Axis"
    platform::MenuItem* mark = nullptr;           // "Mark"
    platform::MenuItem* logScale = nullptr;       // "Log axis", checked while the scale is logarithmic
    platform::MenuItem* symbolAndUnit = nullptr;  // "Edit symbol and unit"
    // "Date and time", checked while the axis counts time; "Log axis" is
    // greyed then, as the two exclude each other.
    platform::MenuItem* dateTime = nullptr;
};

// The "Points" submenu.
struct PointsMenu {
    platform::MenuItem* submenu = nullptr;
    platform::MenuItem* showTable = nullptr;
    platform::MenuItem* showPoints = nullptr;  // check item, checked at start-up
    platform::MenuItem* newSeries = nullptr;
    platform::MenuItem* copyValues = nullptr;
    platform::MenuItem* exportCsv = nullptr;  // "Export CSV..."
    platform::MenuItem* clearPoints = nullptr;
    platform::MenuItem* traceCurve = nullptr;    // the next click traces the curve there; also the key R
    platform::MenuItem* traceMarkers = nullptr;  // the next click finds every marker like the one there
    platform::MenuItem* exportGrid = nullptr;    // "Export at X values..."
    // "Dates as day numbers": a date axis's cells in the copied and exported
    // text hold spreadsheet day numbers instead of date text.
    platform::MenuItem* dayNumbers = nullptr;
};

// The picture's menu, opened by a right click that did not pan.
struct ContextMenu {
    platform::MenuItem root;
    AxisMenu xAxis, yAxis;
    platform::MenuItem* findAxes = nullptr;  // sets both axes from the chart's tick labels; also the key A
    platform::MenuItem* setFont = nullptr;
    platform::MenuItem* showHelp = nullptr;           // the four display options are check items (see refreshMenus)
    platform::MenuItem* showAxes = nullptr;
    platform::MenuItem* transparentValues = nullptr;  // "Transparent background of values"
    platform::MenuItem* liveView = nullptr;
    platform::MenuItem* about = nullptr;
    platform::MenuItem* cropChart = nullptr;
    platform::MenuItem* saveChart = nullptr;
    platform::MenuItem* saveAs = nullptr;
    platform::MenuItem* fullScreen = nullptr;  // check item
    platform::MenuItem* exportView = nullptr;  // "Export..."
    platform::MenuItem* copyImage = nullptr;
    PointsMenu points;
    platform::MenuItem* tools = nullptr;           // "Tools", the last submenu
    platform::MenuItem* magnifier = nullptr;       // check items, kept in the settings file
    platform::MenuItem* showResolution = nullptr;
    platform::MenuItem* snapToStrokes = nullptr;  // off at start-up unless the settings file keeps it on
};

// The tray icon's menu.
struct TrayMenu {
    platform::MenuItem root;
    platform::MenuItem* capture = nullptr;
    platform::MenuItem* loadChart = nullptr;
    platform::MenuItem* openImage = nullptr;        // "Open &image..."
    platform::MenuItem* loadRecentChart = nullptr;  // its submenu is the recent-files menu
    platform::MenuItem* startWithWindows = nullptr;  // check item, refreshed when the menu opens
    platform::MenuItem* settings = nullptr;          // "Settings..."
    platform::MenuItem* about = nullptr;
    platform::MenuItem* exit = nullptr;
    platform::MenuItem* separator = nullptr;
    platform::MenuItem* pasteImage = nullptr;  // greyed while the clipboard holds no picture
};

}  // namespace ui
