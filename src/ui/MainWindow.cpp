/*
 * Handles the main window's events and commands and builds its menus. Menu items and keys look up
 * an entry in one command table, and runCommand runs it, then records an undo step where the entry
 * asks for one. Pointer, wheel, paint and timer events pass through atEventEdge or userAction
 * instead. Work only sets redrawRequested_; the picture is drawn once at the event's edge, after
 * the menus' marks are refreshed, and the auto-scroll timer is then switched to match what is left
 * to do. The parts share one chart session, so the constructor's order matters.
 */
#include "ui/MainWindowParts.h"

#include "io/Handoff.h"
#include "model/DateAxis.h"
#include "platform/AppTitle.h"
#include "platform/Dialogs.h"
#include "platform/File.h"
#include "platform/Menu.h"
#include "platform/Process.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "ui/AxisPropertiesDialog.h"
#include "ui/EventEdge.h"
#include "ui/PictureOpening.h"
#include "ui/VirtualKeys.h"
#include "view/Nudge.h"

#include <utility>

namespace ui {

// The session exists before the window, because the window is handed this object for its events
// and the parts below are built from the session's document.
MainWindow::MainWindow() : session_(std::make_unique<ChartSession>()) {
    window_ = platform::createNativeWindow(kMainWindowClass, kProgramCaption, *this);
    presenter_ = std::make_unique<ViewPresenter>(*window_, session_->document.picture.bitmap);
    longWork_ = std::make_unique<LongWork>(LongWork::Actions{
        [this] { redrawView(); }, [this](platform::CursorShape shape) { window_->setCursor(shape); }});
    // The parts refer to each other in a circle: points_ is built from tracing_, while tracing_
    // records its changes through points_. The lambdas break the circle by capturing only this and
    // looking the member up when called, so none of them may run before the part it names exists.
    // The same holds for trayIcon_ below, which is made later still.
    tracing_ = std::make_unique<TracingCommands>(
        *session_, presenter_->viewport(), tools_, *longWork_,
        TracingCommands::Actions{[this](PointsChanges changes) { points_->record(std::move(changes)); },
                                 [this] { requestRedraw(); }, [this] { redrawView(); }});
    axes_ = std::make_unique<AxesCommands>(*session_, *longWork_,
                                           AxesCommands::Actions{[this] { requestRedraw(); }, [this] { redrawView(); }});
    points_ = std::make_unique<PointsCommands>(
        *window_, *session_, *presenter_, *tracing_,
        PointsCommands::Actions{[this] { requestRedraw(); },
                                [this](double step) {
                                    // This change arrives outside runCommand, so it has to settle
                                    // the history itself to become an undo step.
                                    userAction([&] {
                                        tracing_->setStep(step);
                                        settleHistory();
                                    });
                                },
                                [this](const std::function<void()>& work) { atEventEdge(work); },
                                [this](const std::string& text) { trayIcon_->showBalloon("Velmora", text); }});
    pointer_ = std::make_unique<PointerController>(
        *window_, *session_, *presenter_, *points_, *tracing_, tools_,
        PointerController::Actions{[this] { requestRedraw(); },
                                   [this] {
                                       const platform::Point at = platform::cursorScreenPosition();
                                       // The place of the click is kept for as long as popupMenu
                                       // runs, because the pointer moves away onto the menu. A
                                       // command run in that time, such as "Find axes", gets this
                                       // place from pointerOnPicture.
                                       menuOpenedAt_ = pointer().cursor;
                                       platform::popupMenu(*window_, contextMenu_.root, {at.x + 2, at.y + 2});
                                       menuOpenedAt_.reset();
                                   }});
    placement_ = std::make_unique<WindowPlacement>(*window_, WindowPlacement::Actions{[this] {
                                                       pointer().panning = false;
                                                       requestRedraw();
                                                   }});
    // Read before buildMenus, whose closing refreshMenus sets the Tools items' marks from these
    // choices. That call also asks placement_ and points_, so both have to exist by then.
    tools_ = readToolSettings(settingsFilePath());
    buildCommands();
    buildMenus();
    trayIcon_ = platform::createTrayIcon(*window_, platform::titleFromExecutablePath(platform::executablePath()),
                                         trayMenu_.root, [this] { runCommand(Command::capture); });
    // A tick is not a user action: a redraw that fails during auto-scroll shows its box once, not
    // again on each tick.
    autoScrollTimer_ = platform::createTimer(50, [this] { atEventEdge([this] { autoScroll(); }); }, false);
    recentFiles_ = std::make_unique<io::RecentFilesList>(recentFilesListPath(), 10);
    // Needs buildMenus to have run, since loadRecentChart is null until then.
    recentFilesMenu_ = std::make_unique<RecentFilesMenu>(
        *trayMenu_.loadRecentChart, *recentFiles_,
        [this](const std::string& path) { userAction([&] { loadChart(path); }); });
    desktop_ = std::make_unique<DesktopIntegration>(
        *window_, *trayIcon_, trayMenu_,
        DesktopIntegration::Actions{
            [this] { userAction([&] { captureMonitorUnderPointer(); }); },
            [this](const std::vector<std::string>& paths) { userAction([&] { openDroppedFiles(paths); }); },
            [this] { return clipboardHasImage(); },
        });

    const auto args = platform::commandLineArguments();
    // Only the first argument is opened; further ones are ignored. A failure to load it is shown
    // and the program still starts.
    if (!args.empty()) {
        placement_->setFullScreen(false);
        // as a hand-off would give it
        atEventEdge([&] { openFileByContent(platform::fullPath(args.front())); });
    }
    // With no argument no event edge has run yet, so the timer and the watch on the pointer are
    // set here for the first time.
    waitOnlyForWork();
    about_ = std::make_unique<AboutSplash>();
}

MainWindow::~MainWindow() {
    // An exception leaving a destructor would end the program at once, so a failure to write the
    // list is shown instead.
    runShowingFailures([&] { recentFiles_->writeList(); });
}

// Valid only once pointer_ is made; the methods that ask for the pointer's state, settleHistory
// and composeView among them, depend on that too.
PointerTracking& MainWindow::pointer() { return pointer_->tracking(); }
const PointerTracking& MainWindow::pointer() const { return pointer_->tracking(); }
CalibrationAxis& MainWindow::axis(Axis which) { return which == Axis::x ? xAxis() : yAxis(); }
CalibrationAxis& MainWindow::xAxis() { return session_->document.xAxis; }
CalibrationAxis& MainWindow::yAxis() { return session_->document.yAxis; }
const CalibrationAxis& MainWindow::xAxis() const { return session_->document.xAxis; }
const CalibrationAxis& MainWindow::yAxis() const { return session_->document.yAxis; }
model::AxisKind& MainWindow::axisKind(Axis which) {
    model::AxisKinds& kinds = session_->document.axisKinds;
    return which == Axis::x ? kinds.x : kinds.y;
}
RealPoint MainWindow::snappedToStroke(RealPoint p) const { return tracing_->snappedToStroke(p); }

// --- Commands and menus -----------------------------------------------------

void MainWindow::buildCommands() {
    // Fills one table entry with work that ignores the modifier keys. With settles true,
    // runCommand settles the history after the work. Commands that look at Shift assign their
    // entry's run directly further down and leave settlesHistory as CommandAction initialises it.
    auto set = [this](Command c, std::function<void()> run, bool settles = true) {
        commands_[static_cast<size_t>(c)] = {[run = std::move(run)](Modifiers) { run(); }, settles};
    };
    using C = Command;
    set(C::markXAxis, [this] { pointer_->startMarking(Axis::x); });
    set(C::switchXLogScale, [this] { switchLogScale(Axis::x); });
    set(C::editXSymbolAndUnit, [this] { editAxisSymbolAndUnit(xAxis()); });
    set(C::switchXDateTime, [this] { switchDateTime(Axis::x); });
    set(C::markYAxis, [this] { pointer_->startMarking(Axis::y); });
    set(C::switchYLogScale, [this] { switchLogScale(Axis::y); });
    set(C::editYSymbolAndUnit, [this] { editAxisSymbolAndUnit(yAxis()); });
    set(C::switchYDateTime, [this] { switchDateTime(Axis::y); });
    set(C::findAxes, [this] {
        // The search sets both axes, so it is not started while the pointer still holds an axis, a
        // crop or a point.
        if (!gestureInProgress()) axes_->findAxes(pointerOnPicture());
    });
    set(C::setFont, [this] { chooseLabelFont(); });
    set(C::showHelp, [this] { switchDisplayOption(&model::DisplayOptions::showHelp); });
    set(C::showAxes, [this] { switchDisplayOption(&model::DisplayOptions::showAxes); });
    set(C::transparentValues, [this] { switchDisplayOption(&model::DisplayOptions::transparentValues); });
    set(C::liveView, [this] { switchDisplayOption(&model::DisplayOptions::liveView); });
    set(C::about, [this] { showAbout(); });
    set(C::cropChart, [this] { pointer_->startCropping(); });
    set(C::saveChart, [this] { saveChart(); });
    set(C::saveAs, [this] { saveChartAs(); });
    set(C::fullScreen, [this] {
        placement_->setFullScreenOption(!placement_->fullScreenOption());
        placement_->applyFullScreenOption();
        requestRedraw();
    });
    set(C::exportView, [this] { exportView(); });
    set(C::copyImage, [this] { copyImageToClipboard(); });
    set(C::showTable, [this] { points_->showTable(); });
    set(C::switchTable, [this] { points_->switchTable(); });
    set(C::showPoints, [this] { points_->switchShowPoints(); });
    set(C::newSeries, [this] { points_->newSeries(); });
    set(C::copyValues, [this] { points_->copyValues(); });
    set(C::exportCsv, [this] { points_->exportCsv(); });
    set(C::clearPoints, [this] { points_->clear(); });
    set(C::traceCurve, [this] { pointer_->requestTrace(TraceRequest::curve); });
    set(C::traceMarkers, [this] { pointer_->requestTrace(TraceRequest::markers); });
    set(C::exportGrid, [this] { points_->exportGrid(); });
    set(C::dayNumbers, [this] { points_->switchDayNumbers(); });
    set(C::magnifier, [this] { switchToolOption(&ToolSettings::magnifier); });
    set(C::showResolution, [this] { switchToolOption(&ToolSettings::showResolution); });
    set(C::snapToStrokes, [this] { switchToolOption(&ToolSettings::snapToStrokes); });

    // The tray's commands replace the chart, starting its history afresh,
    // or leave it alone.
    constexpr bool kOwnHistory = false;
    set(C::capture, [this] { captureWithConfirm(); }, kOwnHistory);
    set(C::loadChart, [this] { openChart(); }, kOwnHistory);
    set(C::openImage, [this] { openImage(); }, kOwnHistory);
    set(C::startWithWindows, [this] { desktop_->switchStartWithWindows(); }, kOwnHistory);
    set(C::settings, [this] { desktop_->editSettings(); }, kOwnHistory);
    set(C::exit, [this] { exitProgram(); }, kOwnHistory);
    set(C::pasteImage, [this] { pasteImage(); });

    set(C::escape, [this] {
        // Escape works in two stages: while a trace request waits for its click, the first press
        // only cancels it; with no request left, a press hides the chart.
        if (!tracing_->cancelRequest()) hideChart();
    });
    set(C::hideChart, [this] { hideChart(); });
    set(C::captureNextMonitor, [this] {
        // The question comes up only for a changed chart, and "no" leaves both the chart and the
        // chosen monitor as they were. captureNextMonitor itself does not ask.
        if (!session_->modified || platform::confirm("Discard changes in current chart and switch monitor?"))
            captureNextMonitor();
    });
    set(C::zoomIn, [this] { zoomIn(); });
    set(C::zoomOut, [this] { zoomOut(); });
    set(C::undo, [this] { undoChange(false); });
    set(C::redo, [this] { undoChange(true); });
    set(C::deleteSelectedPoints, [this] { points_->deleteSelected(); });
    set(C::addPointAtPointer, [this] { pointer_->addPointAtPointer(); });
    commands_[static_cast<size_t>(C::markPointAtPointer)].run = [this](Modifiers held) {
        pointer_->markPointAtPointer(held.shift);
    };
    // The direction is fixed when the entry is made and the step is chosen at each key press. For
    // nudgeLeft, dx is -1 and dy is 0, so the move is (-kNudgeStep, 0), or (-kLargeNudgeStep, 0)
    // with Shift held. Y grows downwards, hence -1 for up.
    auto nudge = [this](Command c, int dx, int dy) {
        commands_[static_cast<size_t>(c)].run = [this, dx, dy](Modifiers held) {
            const int step = held.shift ? view::kLargeNudgeStep : view::kNudgeStep;
            pointer_->nudge(dx * step, dy * step);
        };
    };
    nudge(C::nudgeLeft, -1, 0);
    nudge(C::nudgeRight, 1, 0);
    nudge(C::nudgeUp, 0, -1);
    nudge(C::nudgeDown, 0, 1);
}

// Runs a command as its own user action; a change to the calibration or the
// options it made becomes an undo step once it is done, even when it failed
// half way.
void MainWindow::runCommand(Command command, Modifiers held) {
    const CommandAction& action = commands_[static_cast<size_t>(command)];
    redrawFailureShown_ = false;
    runShowingFailures([&] { action.run(held); });
    // Guarded apart from the command, so that an exception in one does not skip the other, nor the
    // redraw and the timer update below.
    if (action.settlesHistory) runShowingFailures([&] { settleHistory(); });
    performRequestedRedraw();
    waitOnlyForWork();
}

platform::MenuItem* MainWindow::addItem(platform::MenuItem& parent, const char* caption, Command command) {
    // The item keeps the command's number and finds the entry in the table when it is chosen. The
    // returned pointer is stored for the window's life, so an item has to stay at its address
    // while others are added to the menu. No modifiers are passed: a menu choice runs as if Shift
    // and Ctrl were up.
    return &parent.add(caption, [this, command] { runCommand(command); });
}

platform::MenuItem* MainWindow::addCheckItem(platform::MenuItem& parent, const char* caption, Command command) {
    platform::MenuItem* item = addItem(parent, caption, command);
    // The mark is only for show. runCommand ends in refreshMenus, which sets it from the option
    // itself, so a command that failed or was refused leaves no wrong mark behind.
    item->autoCheck = true;
    return item;
}

// Both axes get the same four items from this one method; only the caption and the commands
// differ. The submenu has to be added first, as the items go into it.
void MainWindow::addAxisMenu(AxisMenu& menu, const char* caption, Command mark, Command logScale,
                             Command symbolAndUnit, Command dateTime) {
    menu.submenu = &contextMenu_.root.add(caption);
    menu.mark = addItem(*menu.submenu, "Mark", mark);
    menu.logScale = addItem(*menu.submenu, "Log axis", logScale);
    menu.symbolAndUnit = addItem(*menu.submenu, "Edit symbol and unit", symbolAndUnit);
    menu.dateTime = addItem(*menu.submenu, "Date and time", dateTime);
}

// Items appear in the order they are added, so moving a line here moves the item on screen. Each
// pointer that refreshMenus follows has to be set before the call at the end.
void MainWindow::buildMenus() {
    ContextMenu& c = contextMenu_;
    using C = Command;
    addAxisMenu(c.xAxis, "X Axis", C::markXAxis, C::switchXLogScale, C::editXSymbolAndUnit, C::switchXDateTime);
    addAxisMenu(c.yAxis, "Y Axis", C::markYAxis, C::switchYLogScale, C::editYSymbolAndUnit, C::switchYDateTime);
    // The text after the tab only shows the key. The key itself is matched by commandForKey in
    // onKeyDown, so a change to one needs the same change to the other.
    c.findAxes = addItem(c.root, "Find axes\tA", C::findAxes);
    c.setFont = addItem(c.root, "Set font", C::setFont);
    c.showHelp = addCheckItem(c.root, "Show help", C::showHelp);
    c.showAxes = addCheckItem(c.root, "Show axes", C::showAxes);
    c.transparentValues = addCheckItem(c.root, "Transparent background of values", C::transparentValues);
    c.liveView = addCheckItem(c.root, "Live view", C::liveView);
    c.about = addItem(c.root, "&About", C::about);
    c.cropChart = addItem(c.root, "Crop chart", C::cropChart);
    c.saveChart = addItem(c.root, "Save chart", C::saveChart);
    c.saveAs = addItem(c.root, "Save as...", C::saveAs);
    c.fullScreen = addCheckItem(c.root, "Full screen", C::fullScreen);
    c.exportView = addItem(c.root, "Export...", C::exportView);
    c.copyImage = addItem(c.root, "Copy image", C::copyImage);
    buildPointsMenu();
    addToolsMenu();

    TrayMenu& t = trayMenu_;
    t.capture = addItem(t.root, "&Capture", C::capture);
    t.loadChart = addItem(t.root, "&Load chart", C::loadChart);
    t.openImage = addItem(t.root, "Open &image...", C::openImage);
    // Has no command of its own: RecentFilesMenu is given this item and runs loadChart for the
    // path chosen under it.
    t.loadRecentChart = &t.root.add("Load recent chart");
    t.startWithWindows = addItem(t.root, "Start with Windows", C::startWithWindows);
    t.settings = addItem(t.root, "Settings...", C::settings);
    t.about = addItem(t.root, "&About", C::about);
    t.exit = addItem(t.root, "&Exit", C::exit);
    t.separator = &t.root.add("-");
    t.pasteImage = addItem(t.root, "Paste image", C::pasteImage);
    refreshMenus();
}

// Copies the state of the options, axes and tools into the items, never the other way. It runs at
// each event's edge, before the redraw, so a command need not touch the marks. An option that gets
// a new check item also needs a line here.
void MainWindow::refreshMenus() {
    ContextMenu& c = contextMenu_;
    const model::DisplayOptions& display = session_->document.display;
    c.showHelp->checked = display.showHelp;
    c.showAxes->checked = display.showAxes;
    c.transparentValues->checked = display.transparentValues;
    c.liveView->checked = display.liveView;
    c.fullScreen->checked = placement_->fullScreenOption();
    for (const Axis which : {Axis::x, Axis::y}) {
        AxisMenu& menu = which == Axis::x ? c.xAxis : c.yAxis;
        const bool dateTime = axisKind(which).dateTime;
        menu.logScale->checked = axis(which).isLogarithmic();
        // Greyed for a date axis to match switchLogScale, which returns without doing anything in
        // that case.
        menu.logScale->enabled = !dateTime;
        menu.dateTime->checked = dateTime;
    }
    c.points.showPoints->checked = points_->showPoints();
    c.points.dayNumbers->checked = points_->dayNumbers();
    // Exporting at X values needs a scale on both axes, so one undefined axis is enough to grey
    // the item.
    c.points.exportGrid->enabled = bothAxesDefined(xAxis(), yAxis());
    c.magnifier->checked = tools_.magnifier;
    c.showResolution->checked = tools_.showResolution;
    c.snapToStrokes->checked = tools_.snapToStrokes;
}

// The tray menu answers already while a chart named on the command line
// loads, before the About box exists.
void MainWindow::showAbout() {
    if (about_) about_->showModal();
}

// A date and time axis is linear in time: it takes no logarithmic scale.
void MainWindow::switchLogScale(Axis which) {
    // The check is repeated here, so the rule does not rest on the menu item being greyed.
    if (axisKind(which).dateTime) return;
    showRefusal(axis(which).switchLogLin());
    requestRedraw();
}

// The values change their meaning (day numbers and moments), so the chart
// counts as changed.
void MainWindow::switchDateTime(Axis which) {
    model::AxisKind& kind = axisKind(which);
    // Going back to numbers cannot be refused, but becoming a date axis can. A refusal returns
    // early, so the chart is not marked as changed and nothing is redrawn.
    if (kind.dateTime) {
        model::makeNumberAxis(axis(which), kind);
    } else if (const AxisRefusal refusal = model::makeDateAxis(axis(which), kind)) {
        showRefusal(refusal);
        return;
    }
    session_->modified = true;
    points_->refreshTable();
    requestRedraw();
}

// Takes a pointer to the member, so the four display options share this one method. The options
// belong to the document, so switching one counts as a change to the chart, unlike the Tools
// menu's choices.
void MainWindow::switchDisplayOption(bool model::DisplayOptions::*option) {
    session_->document.display.*option = !(session_->document.display.*option);
    session_->modified = true;
    placement_->applyFullScreenOption();
    requestRedraw();
}

void MainWindow::showRefusal(AxisRefusal refusal) {
    // An empty refusal means that the operation went through and shows nothing, so callers can
    // pass a result on without testing it.
    if (refusal) platform::showErrorMessage(refusal.message);
}

// --- View -------------------------------------------------------------------

void MainWindow::performRequestedRedraw() {
    refreshMenus();
    // The request is cleared as it is read, so however many times the work asked, the view is
    // drawn once.
    if (std::exchange(redrawRequested_, false)) redrawView();
}

// The operation that asked for the redraw goes on: a chart that was read or
// captured stays the current one even when it cannot be drawn.
void MainWindow::redrawView() {
    // Cleared before composing, not after: long work that draws its own progress leaves no second
    // redraw for the edge, while a request made during composing is kept.
    redrawRequested_ = false;
    try {
        composeView();
    } catch (...) {
        // The flag is set before the box opens, because the box can itself cause a paint that
        // fails again. userAction and runCommand clear it.
        if (redrawFailureShown_) return;
        redrawFailureShown_ = true;
        // The bare throw rethrows the exception now being handled, so it works only while this
        // catch block is running.
        runShowingFailures([] { throw; });  // the failure being handled, in the standard error box
    }
}

void MainWindow::composeView() {
    const io::ChartDocument& chart = session_->document;
    FrameContent content{points_->markersLayer(), [this](const OverlayTarget& t) { return drawOverlays(t); },
                         helpLines(), &chart.labelFont, std::nullopt};
    // The loupe is drawn only while the pointer is over the window, as elsewhere its position
    // would be out of date. It gets a null list while the points are hidden, so that it does not
    // show points the view leaves out.
    if (tools_.magnifier && pointer().inside) {
        const platform::Point c = pointer().cursor;
        content.loupe = FrameContent::Loupe{c, points_->showPoints() ? &chart.points : nullptr,
                                            snappedToStroke(presenter_->screenToImage(c.x, c.y))};
    }
    presenter_->compose(content);
}

RealPoint MainWindow::screenToImage(int x, int y) const { return presenter_->screenToImage(x, y); }
platform::Point MainWindow::imageToScreen(RealPoint p) const { return presenter_->imageToScreen(p); }
void MainWindow::clampOffsets() { presenter_->clampOffsets(); }

void MainWindow::zoomStep(bool in) {
    // The zoom is centred on the pointer. A step that the presenter reports as having no effect
    // asks for no redraw.
    if (presenter_->zoomStep(in, pointer().cursor)) requestRedraw();
}

void MainWindow::panView(int x, int y) {
    presenter_->pan(pointer().panAnchor, {x, y});
    requestRedraw();
}

// While an axis is drawn or a point dragged, a pointer near the window's
// edge scrolls the view.
bool MainWindow::autoScrollHasWork() {
    const bool drawingAxis = pointer().state == PointerState::drawXAxis || pointer().state == PointerState::drawYAxis;
    if (!drawingAxis && !points_->movingPoint()) return false;
    const platform::Rect b = window_->bounds();
    return view::autoScrollSteps(b.width(), b.height(), pointer().cursor.x, pointer().cursor.y).count > 0;
}

void MainWindow::waitOnlyForWork() {
    runShowingFailures([&] {
        // The timer is made late in the constructor, so an edge reached before that finds none.
        if (autoScrollTimer_) autoScrollTimer_->setEnabled(autoScrollHasWork());
        window_->watchPointerLeaving(tools_.magnifier);
    });
}

void MainWindow::autoScroll() {
    if (!autoScrollHasWork()) return;
    const platform::Rect b = window_->bounds();
    for (const view::AutoScrollStep& step : view::autoScrollSteps(b.width(), b.height(), pointer().cursor.x, pointer().cursor.y)) {
        presenter_->autoScrollStep(step);
        // The pointer stands still while the picture moves under it, so the dragged point is put
        // back under the cursor after each step. Without this it would drift away with the picture
        // until the next mouse move.
        if (points_->movingPoint()) points_->followDrag(pointer().cursor);
        requestRedraw();
    }
}

// --- Points, tracing and the history --------------------------------------

void MainWindow::buildPointsMenu() {
    PointsMenu& m = contextMenu_.points;
    m.submenu = &contextMenu_.root.add("Points");
    m.showTable = addItem(*m.submenu, "Show table\tT", Command::showTable);
    m.showPoints = addCheckItem(*m.submenu, "Show points", Command::showPoints);
    m.newSeries = addItem(*m.submenu, "New series", Command::newSeries);
    m.copyValues = addItem(*m.submenu, "Copy values\tCtrl+Shift+C", Command::copyValues);
    m.exportCsv = addItem(*m.submenu, "Export CSV...", Command::exportCsv);
    m.clearPoints = addItem(*m.submenu, "Clear points", Command::clearPoints);
    m.traceCurve = addItem(*m.submenu, "Trace curve\tR", Command::traceCurve);
    m.traceMarkers = addItem(*m.submenu, "Trace markers\tK", Command::traceMarkers);
    m.exportGrid = addItem(*m.submenu, "Export at X values...", Command::exportGrid);
    m.dayNumbers = addCheckItem(*m.submenu, "Dates as day numbers", Command::dayNumbers);
}

// Only once the pointer lets go of an axis, a crop or a point is there a
// change to record.
void MainWindow::settleHistory() {
    // While one of these is held, the document passes through states that nobody should step back
    // to. The release calls this method again, and the whole drag then becomes one step.
    switch (pointer().state) {
        case PointerState::drawXAxis:
        case PointerState::drawYAxis:
        case PointerState::cropDrag:
            return;
        default:
            break;
    }
    if (points_->movingPoint()) return;
    session_->history.settle(session_->document);
    points_->refreshTable();  // values follow the axes
}

void MainWindow::startNewHistory() {
    session_->history.reset(session_->document);
    tracing_->forget();
    points_->forget();
}

// What the pointer holds until it lets go.
bool MainWindow::gestureInProgress() const {
    switch (pointer().state) {
        case PointerState::drawXAxis:
        case PointerState::drawYAxis:
        case PointerState::cropDrag:
            return true;
        default:
            return points_->gestureInProgress();
    }
}

// Where the context menu was opened while it is, else the pointer while it
// is over the window; off the picture when neither.
RealPoint MainWindow::pointerOnPicture() const {
    // The menu's place wins over the live cursor, which is by then over the menu. With neither,
    // the result is (-1, -1), left of and above the picture's first pixel, which callers can tell
    // from a real place.
    const std::optional<platform::Point> at =
        menuOpenedAt_ ? menuOpenedAt_ : pointer().inside ? std::optional(pointer().cursor) : std::nullopt;
    return at ? screenToImage(at->x, at->y) : RealPoint{-1, -1};
}

void MainWindow::undoChange(bool redo) {
    // Ignored in the middle of a gesture, whose later moves would otherwise act on a document that
    // had been swapped underneath it.
    if (pointer().state != PointerState::idle || points_->gestureInProgress()) return;
    const auto outcome = redo ? session_->history.redo(session_->document) : session_->history.undo(session_->document);
    if (!outcome) return;
    // A step can report that the picture shifted, and the view's offsets move along with it. With
    // offsetX 100 and shiftX -30 the view goes to 70, and clampOffsets then brings it into the
    // allowed range.
    if (outcome->shiftX || outcome->shiftY) {
        presenter_->viewport().offsetX += outcome->shiftX;
        presenter_->viewport().offsetY += outcome->shiftY;
        clampOffsets();
    }
    // Undo counts as a change too, even when it leads back to the state last saved.
    session_->modified = true;
    points_->changed();
}

// --- Window events ----------------------------------------------------------

void MainWindow::onPaint() {
    // Not a user action: closing the error box can uncover the window and cause another paint, so
    // clearing the failure flag here could bring the box up without end.
    atEventEdge([&] {
        presenter_->presentWholeNextTime();  // whatever part of the window needs it
        requestRedraw();
    });
}

void MainWindow::onMouseDown(platform::MouseButton button, bool shift, int x, int y) {
    // The history is not settled here, since a press may only begin a drag; onMouseUp does that.
    userAction([&] { pointer_->press(button, shift, x, y); });
}

void MainWindow::onMouseMove(bool shift, int x, int y) {
    atEventEdge([&] { pointer_->move(shift, x, y); });
}

void MainWindow::onMouseLeave() {
    atEventEdge([&] {
        // pointerOnPicture and the loupe rely on this flag, as the cursor keeps its last position
        // after the pointer has left. The redraw takes the loupe off the view.
        pointer().inside = false;
        if (tools_.magnifier) requestRedraw();
    });
}

void MainWindow::onMouseUp(platform::MouseButton button, bool, int x, int y) {
    atEventEdge([&] {
        // The release comes first: while the state is still one of drawing or cropping,
        // settleHistory returns without recording anything.
        pointer_->release(button, x, y);
        settleHistory();
    });
}

void MainWindow::onDoubleClick() {
    userAction([&] {
        // The points get the double click first; only when they have no use for it does it mark
        // the point under the cursor.
        if (!points_->doubleClick()) pointer_->markPointUnderCursor();
        settleHistory();
    });
}

void MainWindow::onMouseWheel(int delta) {
    userAction([&] {
        // The sum kept in wheel turns deltas into whole notches with a sign, and the loop counts
        // towards zero. For -2 it zooms out, goes to -1, zooms out again and stops at 0; a delta
        // that completes no notch does nothing.
        for (int notches = pointer().wheel.add(delta); notches != 0; notches += notches > 0 ? -1 : 1) {
            if (notches > 0)
                zoomIn();
            else
                zoomOut();
        }
    });
}

void MainWindow::onKeyDown(int virtualKey, bool shift, bool ctrl) {
    const Modifiers held{shift, ctrl};
    if (const auto command = commandForKey(virtualKey, held))
        runCommand(*command, held);
    else
        userAction([&] { settleHistory(); });  // a key of no command is a user action all the same
}

bool MainWindow::onCloseRequest() {
    // Every close is allowed, but it only hides the window unless the
    // tray's "&Exit" asked for it.
    if (exitRequested_) return true;
    // The answer is false even if the user declines to discard the changes: the window then just
    // stays as it is.
    atEventEdge([&] { hideChart(); });
    return false;
}

// A file handed over by a second start (a double click on a chart file)
// replaces the chart only once its unsaved changes may go.
void MainWindow::onCopyData(const uint8_t* data, uint32_t byteCount) {
    userAction([&] {
        // The path is read before the question, which names it. Declining leaves the current chart
        // as it was.
        const std::string path = io::pathFromCopyData(data, byteCount);
        if (session_->modified && !platform::confirm(discardForHandoffQuestion(path))) return;
        openFileByContent(path);
    });
}

// --- Commands ---------------------------------------------------------------

void MainWindow::resetChart() {
    session_->document.pointMarked = false;
    pointer().state = PointerState::idle;
    session_->fileName.clear();
    session_->modified = false;
    xAxis().ResetAxis();
    yAxis().ResetAxis();
    session_->document.points = {};
    session_->document.axisKinds = {};
    startNewHistory();
    showDocumentName({});
}

void MainWindow::hideChart() {
    if (session_->modified && !platform::confirm("Discard changes and hide chart?")) return;
    // Read before hiding and resetting, as resetChart clears the flag. An unchanged chart is only
    // hidden and stays loaded, while one whose changes were given up is reset.
    const bool discard = session_->modified;
    hideWindow();
    if (discard) resetChart();
}

// The points table goes and comes with the window.
void MainWindow::hideWindow() {
    // Returning early for a hidden window keeps ownerHidden from being called twice without an
    // ownerShown in between.
    if (!window_->visible()) return;
    points_->ownerHidden();
    window_->hide();
    // Set by hand rather than left to a leave event, so that the hidden window does not go on
    // counting the pointer as inside.
    pointer().inside = false;
}

void MainWindow::showWindow() {
    window_->show();
    points_->ownerShown();
}

void MainWindow::exitProgram() {
    if (session_->modified && !platform::confirm(kDiscardForExitQuestion)) return;
    // Set before close(), which leads to onCloseRequest: without the flag that would hide the
    // window and refuse to close.
    exitRequested_ = true;
    window_->close();
}

// --- Capture and placement --------------------------------------------------

void MainWindow::captureWithConfirm() {
    if (!session_->modified || platform::confirm("Discard changes in current chart and capture screen?")) captureScreen();
}

// Replaces the chart without asking, so callers confirm first. The order matters: the screen is
// copied while the window is still hidden, otherwise the picture would show the window itself.
void MainWindow::captureScreen() {
    if (window_->visible()) {
        hideWindow();
        platform::sleepMs(500);  // let the screen show what lies under the window
    }
    // The hidden window is placed once, full screen, and shows the picture
    // at the event's edge: each placement of a window is a round trip to
    // the X server under Wine.
    placement_->centerWindowedPlace();
    placement_->setFullScreen(true);
    captureMonitor(placement_->monitorIndex());
    placement_->goFullScreen(placement_->monitorIndex());
    showWindow();
    // The picture first: bringing the window to the front costs more round
    // trips under Wine than the whole present.
    redrawView();
    window_->bringToFront();
}

void MainWindow::captureNextMonitor() {
    // Changes the index that captureScreen then reads from placement_, both for the copy and for
    // the placement.
    placement_->chooseNextMonitor();
    captureScreen();
}

void MainWindow::captureMonitor(int index) {
    const auto list = platform::monitors();
    // Checked before the reset, so a bad index leaves the current chart alone. With two monitors 0
    // and 1 are valid, and 2 or -1 returns here; with none, every index does.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    resetChart();
    session_->document.picture = io::ChartPicture::fromCapture(platform::copyOfScreen(list[index]));
    // A pan or zoom of the old chart means nothing on the new picture, so the pan ends here and
    // the view goes back to its default state.
    pointer().panning = false;
    presenter_->viewport() = view::ViewState{};
    requestRedraw();
    placement_->setFullScreenOption(true);
    session_->modified = false;
}

}  // namespace ui
