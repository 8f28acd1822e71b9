/*
 * Runs the main window: window events, menu clicks, the tray and a timer act on one chart and on
 * the viewport through which it is seen. Option check marks are copied into the chart by
 * applyOptions(), and composeView() draws the chart through the viewport into the view bitmap.
 * Mouse release, double click and key presses end with settleHistory(), so that what they changed
 * can be recorded. A capture empties the chart, takes the new picture, resets the viewport and
 * spreads the window over the monitor, in that order.
 */
#include "ui/MainWindow.h"

#include "io/Handoff.h"
#include "platform/AppTitle.h"
#include "platform/Dialogs.h"
#include "platform/File.h"
#include "platform/Menu.h"
#include "platform/Process.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "ui/AxisPropertiesDialog.h"
#include "ui/EventEdge.h"
#include "ui/VirtualKeys.h"
#include "view/Nudge.h"

namespace ui {

namespace {

// A menu handler, an event edge of its own.
template <typename Action>
std::function<void()> showingFailures(Action action) {
    // The handler keeps its own copy of the action, so the caller's may go. The copy is const in
    // here, so a mutable lambda would not compile.
    return [action] { runShowingFailures(action); };
}

platform::MenuItem* checkItem(platform::MenuItem& parent, const char* caption, bool checked,
                              std::function<void()> onClick) {
    // Handlers of these items read the check mark and do not flip it themselves; that is left to
    // autoCheck.
    platform::MenuItem& item = parent.add(caption, std::move(onClick));
    item.autoCheck = true;
    item.checked = checked;
    return &item;
}

}  // namespace

// The order matters: the tray icon needs the window and the finished tray menu, the recent files
// menu needs its parent item, and the desktop integration writes to the capture item and may show
// a balloon on the tray icon. The file from the command line comes after all of these.
MainWindow::MainWindow() {
    window_ = platform::createNativeWindow(kMainWindowClass, "Velmora", *this);
    buildMenus();
    addToolsMenu(readToolSettings(settingsFilePath()));
    trayIcon_ = platform::createTrayIcon(*window_, platform::titleFromExecutablePath(platform::executablePath()),
                                         trayMenu_.root, asUserAction([this] { captureWithConfirm(); }));
    // The timer runs all the time; autoScroll() returns at once unless an axis is drawn or a point
    // is moved.
    autoScrollTimer_ = platform::createTimer(50, showingFailures([this] { autoScroll(); }));
    recentFiles_ = std::make_unique<io::RecentFilesList>(recentFilesListPath(), 10);
    recentFilesMenu_ = std::make_unique<RecentFilesMenu>(
        *trayMenu_.loadRecentChart, *recentFiles_,
        [this](const std::string& path) { userAction([&] { loadChart(path); }); });
    startDesktopIntegration();

    const auto args = platform::commandLineArguments();
    if (!args.empty()) {
        // While fullScreen is false, the next expandToFullScreen() keeps the window's present
        // bounds as the windowed ones.
        placement_.fullScreen = false;
        // Only the first argument is opened. A failure is shown here and does not leave the
        // constructor, which would end the window's creation.
        runShowingFailures([&] { openFileByContent(platform::fullPath(args.front())); });  // as a hand-off would give it
    }
    about_ = std::make_unique<AboutSplash>();
}

MainWindow::~MainWindow() {
    // An exception that left the destructor would end the program, so a list that cannot be
    // written is only reported.
    runShowingFailures([&] { recentFiles_->writeList(); });
}

// --- Menus ------------------------------------------------------------------

void MainWindow::addAxisMenu(const char* caption, Axis which) {
    AxisMenu& menu = axisMenu(which);
    // The addresses of menu items are kept while further items are added, so a MenuItem must not
    // move its children when it grows.
    menu.submenu = &contextMenu_.root.add(caption);
    menu.mark = &menu.submenu->add("Mark", asUserAction([this, which] { startMarking(which); }));
    menu.logScale = &menu.submenu->add("Log axis", asUserAction([this, which] { switchLogScale(which); }));
    menu.symbolAndUnit = &menu.submenu->add("Edit symbol and unit",
                                            asUserAction([this, which] { editAxisSymbolAndUnit(axis(which)); }));
}

void MainWindow::buildMenus() {
    ContextMenu& c = contextMenu_;
    addAxisMenu("X Axis", Axis::x);
    addAxisMenu("Y Axis", Axis::y);
    c.setFont = &c.root.add("Set font", asUserAction([this] { chooseLabelFont(); }));
    // Four options share this handler. It marks the chart as modified because their values are
    // stored in the document; "Full screen" has its own handler without that, since it concerns
    // only the window's placement.
    auto optionClicked = asUserAction([this] {
        applyOptions();
        chart_.modified = true;
        redrawView();
    });
    c.showHelp = checkItem(c.root, "Show help", true, optionClicked);
    c.showAxes = checkItem(c.root, "Show axes", true, optionClicked);
    c.transparentValues = checkItem(c.root, "Transparent background of values", false, optionClicked);
    c.liveView = checkItem(c.root, "Live view", true, optionClicked);
    c.about = &c.root.add("&About", asUserAction([this] { showAbout(); }));
    c.cropChart = &c.root.add("Crop chart", asUserAction([this] { startCropping(); }));
    c.saveChart = &c.root.add("Save chart", asUserAction([this] { saveChart(); }));
    c.saveAs = &c.root.add("Save as...", asUserAction([this] { saveChartAs(); }));
    c.fullScreen = checkItem(c.root, "Full screen", false, asUserAction([this] {
                                 applyOptions();
                                 redrawView();
                             }));
    c.exportView = &c.root.add("Export...", asUserAction([this] { exportView(); }));
    c.copyImage = &c.root.add("Copy image", asUserAction([this] { copyImageToClipboard(); }));

    TrayMenu& t = trayMenu_;
    t.capture = &t.root.add("&Capture", asUserAction([this] { captureWithConfirm(); }));
    t.loadChart = &t.root.add("&Load chart", asUserAction([this] { openChart(); }));
    t.openImage = &t.root.add("Open &image...", asUserAction([this] { openImage(); }));
    t.loadRecentChart = &t.root.add("Load recent chart");
    t.startWithWindows = &t.root.add("Start with Windows", asUserAction([this] { switchStartWithWindows(); }));
    t.settings = &t.root.add("Settings...", asUserAction([this] { editSettings(); }));
    t.about = &t.root.add("&About", asUserAction([this] { showAbout(); }));
    t.exit = &t.root.add("&Exit", asUserAction([this] { exitProgram(); }));
    t.separator = &t.root.add("-");
    t.pasteImage = &t.root.add("Paste image", asUserAction([this] { pasteImage(); }));

    buildPointsMenu();
    settleAfterEveryItem(c.root);
}

// The tray menu answers already while a chart named on the command line
// loads, before the About box exists.
void MainWindow::showAbout() {
    if (about_) about_->showModal();
}

void MainWindow::refreshLogScaleChecks() {
    contextMenu_.xAxis.logScale->checked = xAxis().isLogarithmic();
    contextMenu_.yAxis.logScale->checked = yAxis().isLogarithmic();
}

void MainWindow::switchLogScale(Axis which) {
    CalibrationAxis& a = axis(which);
    showRefusal(a.switchLogLin());
    // Read back from the axis and not toggled, so the mark is right also when the axis refused the
    // switch.
    axisMenu(which).logScale->checked = a.isLogarithmic();
    redrawView();
}

void MainWindow::showRefusal(AxisRefusal refusal) {
    if (refusal) platform::showErrorMessage(refusal.message);
}

// --- View -------------------------------------------------------------------

platform::Size MainWindow::pictureSize() const {
    return {chart_.document.picture.bitmap.width(), chart_.document.picture.bitmap.height()};
}

RealPoint MainWindow::screenToImage(int x, int y) const { return view::screenToImage(view_.viewport, x, y); }
platform::Point MainWindow::imageToScreen(RealPoint p) const { return view::imageToScreen(view_.viewport, p); }

void MainWindow::clampOffsets() {
    const platform::Rect b = window_->bounds();
    view::clampOffsets(view_.viewport, b.width(), b.height(), pictureSize().width, pictureSize().height);
}

// The operation that asked for the redraw goes on: a chart that was read or
// captured stays the current one even when it cannot be drawn.
void MainWindow::redrawView() {
    try {
        composeView();
    } catch (...) {
        if (redrawFailureShown_) return;
        // Set before the box is shown: the window can be asked to paint while the box is open, and
        // that redraw would fail again and open another one.
        redrawFailureShown_ = true;
        // The bare throw needs an exception in flight, so this call has to stay inside the catch
        // block.
        runShowingFailures([] { throw; });  // the failure being handled, in the standard error box
    }
}

void MainWindow::composeView() {
    // A chart without a picture shows an empty view, never the last one's.
    const platform::Bitmap& picture = chart_.document.picture.bitmap;
    platform::Bitmap& frame = view_.bitmap;
    const platform::Size client = window_->clientSize();
    if (frame.width() != client.width || frame.height() != client.height) frame.setSize(client.width, client.height);
    // A client area without width or height, as in a minimised window, leaves nothing to draw.
    if (frame.empty()) return;
    // The overlays take the frame's size, so the frame must have been fitted to the client area
    // before this.
    view_.overlays.clear(frame.width(), frame.height());
    drawOverlays({view_.overlays, view_.viewport, true, view_.markersOver, nullptr});
    view_.overlays.redFrame();
    drawHelp();
    presentWithLoupe(view_.kept.update(frame, picture, view_.viewport, pointMarkersLayer(), view_.overlays));
}

void MainWindow::zoomStep(bool in) {
    const platform::Rect b = window_->bounds();
    // A step that reports false leaves the view as shown, without a redraw.
    if (view::zoomStep(view_.viewport, in, pointer_.cursor.x, pointer_.cursor.y, b.width(), b.height(),
                       pictureSize().width, pictureSize().height))
        redrawView();
}

void MainWindow::panView(int x, int y) {
    const platform::Rect b = window_->bounds();
    view::panStep(view_.viewport, pointer_.panAnchor.x, pointer_.panAnchor.y, x, y, b.width(), b.height(),
                  pictureSize().width, pictureSize().height);
    redrawView();
}

// While an axis is drawn, a pointer near the window's edge scrolls the view.
void MainWindow::autoScroll() {
    const bool drawingAxis = pointer_.state == PointerState::drawXAxis || pointer_.state == PointerState::drawYAxis;
    if (!drawingAxis && !movingPoint()) return;
    const platform::Rect b = window_->bounds();
    for (const view::AutoScrollStep& step : view::autoScrollSteps(b.width(), b.height(), pointer_.cursor.x, pointer_.cursor.y)) {
        view::applyAutoScrollStep(view_.viewport, step, b.width(), b.height(), pictureSize().width, pictureSize().height);
        // The view moved under a pointer that may be standing still, so the dragged point has to
        // be brought along without a mouse event.
        if (movingPoint()) followPointDrag();
        redrawView();
    }
}

// --- Window events ----------------------------------------------------------

void MainWindow::onPaint() {
    runShowingFailures([&] {
        view_.kept.presentWholeNextTime();  // whatever part of the window needs it
        redrawView();
    });
}

void MainWindow::onMouseDown(platform::MouseButton button, bool shift, int x, int y) {
    userAction([&] { handlePress(button, shift, x, y); });
}

void MainWindow::onMouseMove(bool shift, int x, int y) {
    runShowingFailures([&] { handleMove(shift, x, y); });
}

void MainWindow::onMouseLeave() {
    runShowingFailures([&] {
        pointer_.inside = false;
        // The magnifier is the only thing here that makes leaving the window worth a redraw.
        if (contextMenu_.magnifier->checked) redrawView();
    });
}

void MainWindow::onMouseUp(platform::MouseButton button, bool, int x, int y) {
    runShowingFailures([&] {
        handleRelease(button, x, y);
        // Moves do not settle the history, so a drag is recorded once, at its release, and not at
        // each move.
        settleHistory();
    });
}

void MainWindow::onDoubleClick() {
    userAction([&] {
        if (!doubleClickOnPoints()) markPointUnderCursor();
        settleHistory();
    });
}

void MainWindow::onMouseWheel(int delta) {
    userAction([&] {
        // Each pass zooms one notch and brings the count one nearer to zero: 3 zooms in three
        // times, -2 zooms out twice, and 0 does nothing.
        for (int notches = pointer_.wheel.add(delta); notches != 0; notches += notches > 0 ? -1 : 1) {
            if (notches > 0)
                zoomIn();
            else
                zoomOut();
        }
    });
}

void MainWindow::onKeyDown(int virtualKey, bool shift, bool ctrl) {
    userAction([&] {
        // The points get the key first; one they have taken does not reach handleKey().
        if (!pointsKey(virtualKey, shift, ctrl)) handleKey(virtualKey, shift, ctrl);
        settleHistory();
    });
}

bool MainWindow::onCloseRequest() {
    // Every close is allowed, but it only hides the window unless the
    // tray's "&Exit" asked for it.
    if (exitRequested_) return true;
    runShowingFailures([&] { hideChart(); });
    // The answer is the same whether the user let the chart be hidden or chose to keep it: the
    // window itself is not closed.
    return false;
}

void MainWindow::onCopyData(const uint8_t* data, uint32_t byteCount) {
    userAction([&] { openFileByContent(io::pathFromCopyData(data, byteCount)); });
}

// --- Keys and commands ------------------------------------------------------

void MainWindow::handleKey(int virtualKey, bool shift, bool ctrl) {
    if (virtualKey == vk::kEscape) hideChart();
    if (virtualKey == vk::kS) {
        if (!chart_.modified || platform::confirm("Discard changes in current chart and switch monitor?"))
            captureNextMonitor();
    }
    if (virtualKey == vk::kC && ctrl) copyImageToClipboard();
    if (virtualKey == vk::kV && ctrl) pasteImage();
    if (virtualKey == vk::kAdd || virtualKey == vk::kOemPlus) zoomIn();
    if (virtualKey == vk::kSubtract || virtualKey == vk::kOemMinus) zoomOut();
    // Clicking the menu item keeps key and menu on one path, and its check mark, which
    // onMouseLeave() reads, stays true to the state.
    if (virtualKey == vk::kM) contextMenu_.magnifier->click();
    if (virtualKey == vk::kReturn) {
        catchUpWithNudge(shift);
        markPointUnderCursor();
    }
    const int step = shift ? view::kLargeNudgeStep : view::kNudgeStep;
    if (virtualKey == vk::kLeft) nudgePointer(-step, 0);
    if (virtualKey == vk::kRight) nudgePointer(step, 0);
    // Up is negative because y grows downwards on the screen.
    if (virtualKey == vk::kUp) nudgePointer(0, -step);
    if (virtualKey == vk::kDown) nudgePointer(0, step);
}

// Empties the calibration, points and file name but keeps the picture and the display options;
// captureMonitor() puts in the new picture afterwards.
void MainWindow::resetChart() {
    chart_.document.pointMarked = false;
    pointer_.state = PointerState::idle;
    chart_.fileName.clear();
    chart_.modified = false;
    xAxis().ResetAxis();
    yAxis().ResetAxis();
    refreshLogScaleChecks();
    chart_.document.points = {};
    // Comes last, so that the emptied chart is where the new history starts and the clearing above
    // does not count as a change.
    startNewHistory();
}

// An unmodified chart is hidden but kept. A modified one is dropped only with the user's consent,
// and resetChart() then clears the modified flag, so the next capture does not ask about it again.
void MainWindow::hideChart() {
    if (!chart_.modified) {
        window_->hide();
        pointer_.inside = false;
        return;
    }
    if (!platform::confirm("Discard changes and hide chart?")) return;
    window_->hide();
    pointer_.inside = false;
    resetChart();
}

void MainWindow::exitProgram() {
    // Must be set before close(), or onCloseRequest() would only hide the window.
    exitRequested_ = true;
    window_->close();
}

// --- Capture and placement --------------------------------------------------

platform::Rect MainWindow::currentMonitor() {
    const auto list = platform::monitors();
    if (list.empty()) throw std::runtime_error("No monitor is attached");
    // A monitor that was detached since it was chosen falls back to the first.
    int& index = placement_.monitorIndex;
    // index refers to the stored setting, so the correction lasts: with two monitors left, a
    // stored 2 becomes 0 for later calls too.
    if (index < 0 || index >= static_cast<int>(list.size())) index = 0;
    return list[index];
}

void MainWindow::captureWithConfirm() {
    if (!chart_.modified || platform::confirm("Discard changes in current chart and capture screen?")) captureScreen();
}

void MainWindow::captureScreen() {
    if (window_->visible()) {
        window_->hide();
        pointer_.inside = false;
        platform::sleepMs(500);  // let the screen show what lies under the window
    }
    // This also corrects a stale monitor index through currentMonitor(). captureMonitor() would
    // return without a capture if it were given one out of range.
    centerOnMonitor();
    // centerOnMonitor() has just chosen the windowed rectangle; with fullScreen set,
    // expandToFullScreen() does not overwrite it with the current bounds.
    placement_.fullScreen = true;
    captureMonitor(placement_.monitorIndex);
    // captureMonitor() has checked "Full screen", so this takes the full-screen branch and does
    // not shrink the window again.
    applyOptions();
    window_->show();
    expandToFullScreen();
    window_->bringToFront();
}

void MainWindow::captureNextMonitor() {
    int& index = placement_.monitorIndex;
    ++index;
    // Wraps round: with two monitors, 1 becomes 2 and then 0.
    if (index >= static_cast<int>(platform::monitors().size())) index = 0;
    captureScreen();
}

// index must be the stored monitor index: the picture is taken from this monitor, but
// expandToFullScreen() places the window on the stored one.
void MainWindow::captureMonitor(int index) {
    const auto list = platform::monitors();
    // Checked before resetChart(), so a wrong index does not cost the user the current chart.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    resetChart();
    window_->setBorderStyle(platform::BorderStyle::None);
    const platform::Rect m = list[index];
    platform::Bitmap shot(m.width(), m.height());
    platform::copyScreen(m, shot);
    chart_.document.picture = io::ChartPicture::fromCapture(std::move(shot));
    pointer_.panning = false;
    // The old zoom and offsets belonged to the picture just replaced.
    view_.viewport = view::ViewState{};
    expandToFullScreen();
    redrawView();  // sizes the view bitmap to the client area first
    contextMenu_.fullScreen->checked = true;
    chart_.modified = false;
}

void MainWindow::goFullScreen(int index) {
    // index is only checked here; the window goes to the monitor that currentMonitor() gives.
    if (index < 0 || index >= static_cast<int>(platform::monitors().size())) return;
    window_->setBorderStyle(platform::BorderStyle::None);
    pointer_.panning = false;
    expandToFullScreen();
    redrawView();  // sizes the view bitmap to the client area first
    contextMenu_.fullScreen->checked = true;
}

// The check marks win over the document: code that sets one of these options in the document must
// also set its mark, or the next call here undoes it.
void MainWindow::applyOptions() {
    io::ChartDocument& chart = chart_.document;
    chart.showAxes = contextMenu_.showAxes->checked;
    chart.showHelp = contextMenu_.showHelp->checked;
    chart.transparentValues = contextMenu_.transparentValues->checked;
    placement_.fullScreenOption = contextMenu_.fullScreen->checked;
    chart.liveView = contextMenu_.liveView->checked;
    if (placement_.fullScreenOption)
        goFullScreen(placement_.monitorIndex);
    else if (window_->borderStyle() == platform::BorderStyle::None)
        shrinkToWindowed();
}

void MainWindow::expandToFullScreen() {
    // Throws when there is no monitor, before anything has been changed.
    const platform::Rect m = currentMonitor();
    if (!placement_.fullScreen) {
        const platform::Rect w = window_->bounds();
        // Kept relative to the monitor's origin, so that it fits whichever monitor is chosen
        // later: a window at 2020 on a monitor that starts at 1920 is stored as 100, and comes
        // back at 100 on one that starts at 0. When already in full screen this is skipped, or the
        // monitor's own size would replace the windowed one.
        placement_.windowed = platform::Rect::withSize(w.left - m.left, w.top - m.top, w.width(), w.height());
    }
    window_->setBounds(m);
    window_->setBorderStyle(platform::BorderStyle::None);
    placement_.fullScreen = true;
}

void MainWindow::shrinkToWindowed() {
    const platform::Rect m = currentMonitor();
    const platform::Rect& w = placement_.windowed;
    placement_.fullScreen = false;
    // The reverse of what expandToFullScreen() stored: the current monitor's origin is added back.
    window_->setBounds(platform::Rect::withSize(m.left + w.left, m.top + w.top, w.width(), w.height()));
    window_->setBorderStyle(platform::BorderStyle::Sizeable);
}

void MainWindow::centerOnMonitor() {
    const platform::Rect m = currentMonitor();
    // Half the monitor's size with a quarter left on each side: 1920 by 1080 gives a window of 960
    // by 540 at (480, 270), relative to the monitor.
    placement_.windowed = platform::Rect::withSize(m.width() / 4, m.height() / 4, m.width() / 2, m.height() / 2);
    const platform::Rect& w = placement_.windowed;
    window_->setBounds(platform::Rect::withSize(m.left + w.left, m.top + w.top, w.width(), w.height()));
}

}  // namespace ui
