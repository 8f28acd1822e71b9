/*
 * Runs the chart window: its two popup menus, the tray icon, screen capture, zooming and panning,
 * and the switch between full screen and windowed. Events and menu clicks pass through guarded to
 * a handler, which changes chart, viewState or the window and, where the picture is affected, ends
 * in redrawView. The checks of the option items are the source of the options; applyOptions copies
 * them into chart and then fits the window to them. chartModified decides whether a command that
 * would drop the chart asks first. monitorIndex and the stored window rectangle carry the
 * placement from one mode to the other.
 */
#include "ui/Unit1.h"

#include "app/Handoff.h"
#include "platform/AppTitle.h"
#include "platform/Dialogs.h"
#include "platform/Menu.h"
#include "platform/Process.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "ui/EventEdge.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit5.h"

namespace {

constexpr int kVkEscape = 0x1B;
constexpr int kVkS = 0x53;
constexpr int kVkC = 0x43;
constexpr int kVkAdd = 0x6B;
constexpr int kVkSubtract = 0x6D;
constexpr int kVkOemPlus = 0xBB;
constexpr int kVkOemMinus = 0xBD;

platform::MenuItem* checkItem(platform::MenuItem& parent, const char* caption, bool checked,
                              std::function<void()> onClick) {
    platform::MenuItem& item = parent.add(caption, std::move(onClick));
    // The option handlers read checked and do not flip it themselves; they count on autoCheck for
    // that.
    item.autoCheck = true;
    item.checked = checked;
    return &item;
}

}  // namespace

// FormCreate; the state starts as the members' initialisers give it.
TForm1::TForm1() {
    window = platform::createMainWindow(kMainWindowClass, "Velmora", *this);
    // Has to run before the recent-files list is made, which dereferences the Loadrecentchart2 set
    // here.
    buildMenus();
    TrayIcon1 = platform::createTrayIcon(*window, platform::titleFromExecutablePath(platform::executablePath()), PopupMenu2,
                                         [this] { guarded([&] { captureWithConfirm(); }); });
    Timer1 = platform::createTimer(50, [this] { guarded([&] { Timer1Timer(); }); });
    recentFiles = std::make_unique<io::RecentFilesList>(*Loadrecentchart2, recentFilesListPath(), 10);
    recentFiles->OnRecentFileClick = [this](const std::string& path) { guarded([&] { RecentFileLoad(path); }); };

    const auto args = platform::commandLineArguments();
    if (!args.empty()) {
        // With fullScreen off, the next ExpandToFullScreen stores the window's present bounds as
        // the ones to return to. Only the first argument is taken as a chart.
        fullScreen = false;
        guarded([&] { loadChart(args.front()); });
    }
}

// FormDestroy: the recent-files list is written last, as the program ends.
TForm1::~TForm1() {
    guarded([&] { recentFiles->writeList(); });
}

// The menus are built in the constructor, before this call, so their handlers test Form3 and Form5
// at the click and do nothing while the dialog is null.
void TForm1::attachDialogs(TForm2* valueEditor, TForm3* about, TForm5* axisProperties) {
    Form2 = valueEditor;
    Form3 = about;
    Form5 = axisProperties;
}

void TForm1::buildMenus() {
    auto handler = [this](auto action) {
        return [this, action] { guarded([&] { action(); }); };
    };

    // The two axis submenus differ only in their axis and their items.
    auto addAxisMenu = [&](const char* caption, CalibrationAxis& axis, std::function<void()> markClick,
                           platform::MenuItem*& root, platform::MenuItem*& mark, platform::MenuItem*& logAxis,
                           platform::MenuItem*& editSymbolAndUnit) {
        root = &PopupMenu1.add(caption);
        mark = &root->add("Mark", handler(std::move(markClick)));
        // logAxis is captured by reference because the pointer is assigned only when add returns;
        // a copy would hold its earlier value. The reference is to the member passed in, Logaxis1
        // or Logaxis2, not to this call's parameter.
        logAxis = &root->add("Log axis", handler([this, &axis, &logAxis] {
            // The check takes the result of switchLogLin instead of being an autoCheck item, so it
            // follows the axis and not the click.
            logAxis->checked = axis.switchLogLin();
            redrawView();
        }));
        editSymbolAndUnit = &root->add("Edit symbol and unit", handler([this, &axis] {
            if (Form5) Form5->editAxisSymbolAndUnit(axis);
        }));
    };
    addAxisMenu("X Axis", xAxis, [this] { Mark1Click(); }, XAxis1, Mark1, Logaxis1, Editsymbolandunit1);
    addAxisMenu("Y Axis", yAxis, [this] { Mark2Click(); }, YAxis1, Mark2, Logaxis2, Editsymbolandunit2);
    Setfont1 = &PopupMenu1.add("Set font", handler([this] { Setfont1Click(); }));
    // Shared by the four options that applyOptions copies into chart, which is why a click counts
    // as a change to the chart. "Full screen" has its own handler without that mark, since it
    // concerns only the window.
    auto optionClicked = handler([this] {
        applyOptions();
        chartModified = true;
        redrawView();
    });
    Showhelp1 = checkItem(PopupMenu1, "Show help", true, optionClicked);
    Showaxes1 = checkItem(PopupMenu1, "Show axes", true, optionClicked);
    Transparentbackground1 = checkItem(PopupMenu1, "Transparent background of values", false, optionClicked);
    Liveview1 = checkItem(PopupMenu1, "Live view", true, optionClicked);
    About2 = &PopupMenu1.add("&About", handler([this] {
        if (Form3) Form3->showModal();
    }));
    Cropchart1 = &PopupMenu1.add("Crop chart", handler([this] { Cropchart1Click(); }));
    Savechart1 = &PopupMenu1.add("Save chart", handler([this] { saveChart(); }));
    Saveas1 = &PopupMenu1.add("Save as...", handler([this] { saveChartAs(); }));
    Fullscreenwindowed1 = checkItem(PopupMenu1, "Full screen", false, handler([this] {
        applyOptions();
        redrawView();
    }));
    Export1 = &PopupMenu1.add("Export...", handler([this] { exportView(); }));
    Copyimage1 = &PopupMenu1.add("Copy image", handler([this] { copyImageToClipboard(); }));

    Capture1 = &PopupMenu2.add("&Capture", handler([this] { captureWithConfirm(); }));
    Loadchart2 = &PopupMenu2.add("&Load chart", handler([this] { openChart(); }));
    // Has no action of its own: the constructor hands it to the recent-files list as the parent of
    // its entries.
    Loadrecentchart2 = &PopupMenu2.add("Load recent chart");
    About1 = &PopupMenu2.add("&About", handler([this] {
        if (Form3) Form3->showModal();
    }));
    Exit1 = &PopupMenu2.add("&Exit", handler([this] { Exit1Click(); }));
    N1 = &PopupMenu2.add("-");
}

// The checks do not follow the axes by themselves, so this is needed after an axis changes by
// another way than its menu item, as in resetChart.
void TForm1::refreshLogAxisChecks() {
    Logaxis1->checked = xAxis.isLogarithmic();
    Logaxis2->checked = yAxis.isLogarithmic();
}

// --- View -------------------------------------------------------------------

platform::Size TForm1::pictureSize() const {
    return {chart.picture.bitmap.width(), chart.picture.bitmap.height()};
}

RealPoint TForm1::screenToImage(int X, int Y) const { return view::screenToImage(viewState, X, Y); }
platform::Point TForm1::imageToScreen(RealPoint p) const { return view::imageToScreen(viewState, p); }

void TForm1::clampOffsets() {
    const platform::Bounds b = window->bounds();
    view::clampOffsets(viewState, b.width, b.height, pictureSize().width, pictureSize().height);
}

// Does nothing without a picture or while the client area is empty. The overlays are rebuilt from
// nothing on each call; keptView.update then composes them with the picture into viewBitmap and
// tells which parts the window has to be given.
void TForm1::redrawView() {
    const platform::Bitmap& picture = chart.picture.bitmap;
    if (picture.width() < 1) return;
    const platform::Size client = window->clientSize();
    if (viewBitmap.width() != client.width || viewBitmap.height() != client.height)
        viewBitmap.setSize(client.width, client.height);
    if (viewBitmap.empty()) return;
    overlays.clear(viewBitmap.width(), viewBitmap.height());
    drawOverlays();
    overlays.redFrame();
    drawHelp();
    const view::FrameDamage damage = keptView.update(viewBitmap, picture, viewState, overlays);
    if (damage.whole)
        window->present(viewBitmap);
    else
        window->presentParts(viewBitmap, damage.parts);
}

void TForm1::zoomStep(bool in) {
    const platform::Bounds b = window->bounds();
    if (view::zoomStep(viewState, in, cursorX, cursorY, b.width, b.height, pictureSize().width, pictureSize().height))
        redrawView();
}

void TForm1::panView(int X, int Y) {
    const platform::Bounds b = window->bounds();
    view::panStep(viewState, panAnchorX, panAnchorY, X, Y, b.width, b.height, pictureSize().width, pictureSize().height);
    redrawView();
}

// Works from the stored cursor position, so the view goes on scrolling while the mouse rests
// during the drawing of an axis. Each step is drawn by itself, so a tick with two steps redraws
// twice.
void TForm1::Timer1Timer() {
    if (editState != esDrawXAxis && editState != esDrawYAxis) return;
    const platform::Bounds b = window->bounds();
    for (const view::AutoScrollStep& step : view::autoScrollSteps(b.width, b.height, cursorX, cursorY)) {
        view::applyAutoScrollStep(viewState, step, b.width, b.height, pictureSize().width, pictureSize().height);
        redrawView();
    }
}

// --- Window events ----------------------------------------------------------

void TForm1::onPaint() {
    guarded([&] {
        keptView.presentWholeNextTime();  // whatever part of the window needs it
        redrawView();
    });
}

void TForm1::onMouseDown(platform::MouseButton button, bool shift, int x, int y) {
    guarded([&] { PaintBox1MouseDown(button, shift, x, y); });
}

void TForm1::onMouseMove(bool shift, int x, int y) {
    guarded([&] { PaintBox1MouseMove(shift, x, y); });
}

void TForm1::onMouseUp(platform::MouseButton button, bool shift, int x, int y) {
    guarded([&] { PaintBox1MouseUp(button, shift, x, y); });
}

void TForm1::onDoubleClick() {
    guarded([&] { PaintBox1DblClick(); });
}

void TForm1::onMouseWheel(int delta) {
    guarded([&] {
        // add gives a signed number of whole notches, and the loop counts it down to zero: 3 makes
        // three steps up, -2 two steps down, and 0 none.
        for (int notches = wheel.add(delta); notches != 0; notches += notches > 0 ? -1 : 1) {
            if (notches > 0)
                FormMouseWheelUp();
            else
                FormMouseWheelDown();
        }
    });
}

void TForm1::onKeyDown(int virtualKey, bool shift, bool ctrl) {
    guarded([&] { FormKeyDown(virtualKey, shift, ctrl); });
}

bool TForm1::onCloseRequest() {
    // FormCloseQuery allows every close; FormClose turns it into a hide
    // unless the tray's "&Exit" asked for it.
    if (closeTotally) return true;
    guarded([&] { hideChart(); });
    // The close is refused whatever hideChart did, so declining its question leaves the chart
    // open.
    return false;
}

void TForm1::onCopyData(const uint8_t* data, uint32_t byteCount) {
    guarded([&] { loadChart(pathFromCopyData(data, byteCount)); });
}

// --- Commands and keys ------------------------------------------------------

void TForm1::FormKeyDown(int virtualKey, bool, bool ctrl) {
    if (virtualKey == kVkEscape) hideChart();
    if (virtualKey == kVkS) {
        if (!chartModified || platform::confirm("Discard changes in current chart and switch monitor?"))
            captureNextMonitor();
    }
    if (virtualKey == kVkC && ctrl) copyImageToClipboard();
    // The numeric keypad and the main row send different key codes for plus and minus, so both are
    // tested.
    if (virtualKey == kVkAdd || virtualKey == kVkOemPlus) zoomIn();
    if (virtualKey == kVkSubtract || virtualKey == kVkOemMinus) zoomOut();
}

// Clears what belongs to the chart besides its picture; the picture and viewState stay, and
// captureMonitor replaces those itself. The checks are refreshed last because they are read from
// the axes just reset.
void TForm1::resetChart() {
    chart.pointMarked = false;
    editState = esIdle;
    chartFileName.clear();
    chartModified = false;
    xAxis.ResetAxis();
    yAxis.ResetAxis();
    refreshLogAxisChecks();
}

void TForm1::hideChart() {
    // An unmodified chart is kept as it is behind the hidden window. One whose changes are given
    // up is also reset, which clears chartModified, so the next capture does not ask about them
    // again.
    if (!chartModified) {
        window->hide();
        return;
    }
    if (!platform::confirm("Discard changes and hide chart?")) return;
    window->hide();
    resetChart();
}

void TForm1::Exit1Click() {
    // Set before close, because onCloseRequest reads it and would otherwise only hide the window.
    closeTotally = true;
    window->close();
}

// --- Capture and placement --------------------------------------------------

platform::Bounds TForm1::currentMonitor() {
    const auto list = platform::monitors();
    if (list.empty()) throw std::runtime_error("No monitor is attached");
    // A monitor that was detached since it was chosen falls back to the first.
    if (monitorIndex < 0 || monitorIndex >= static_cast<int>(list.size())) monitorIndex = 0;
    // The index may have been corrected above, so a call also leaves monitorIndex in range for the
    // code that follows.
    return list[monitorIndex];
}

void TForm1::captureWithConfirm() {
    if (!chartModified || platform::confirm("Discard changes in current chart and capture screen?")) captureScreen();
}

void TForm1::captureScreen() {
    if (window->visible()) {
        // Hidden so that the window is not in its own screen shot; it is shown again only after
        // the capture is placed.
        window->hide();
        platform::sleepMs(500);  // let the screen show what lies under the window
    }
    // Comes before captureMonitor also because currentMonitor, called inside, sets a stale
    // monitorIndex back to 0; captureMonitor returns without a capture when the index is out of
    // range.
    SetWindowOnCenter();
    // Keeps ExpandToFullScreen from replacing the centred rectangle just stored, which is where
    // the window goes when full screen is switched off.
    fullScreen = true;
    captureMonitor(monitorIndex);
    // captureMonitor has checked "Full screen", so this takes the goFullScreen branch and does not
    // shrink the window.
    applyOptions();
    window->show();
    ExpandToFullScreen();
    window->bringToFront();
}

void TForm1::captureNextMonitor() {
    ++monitorIndex;
    // Wraps round: with two monitors, 1 becomes 2 and then 0. A single monitor is captured again.
    if (monitorIndex >= static_cast<int>(platform::monitors().size())) monitorIndex = 0;
    captureScreen();
}

void TForm1::captureMonitor(int Index) {
    const auto list = platform::monitors();
    if (Index < 0 || Index >= static_cast<int>(list.size())) return;
    // Follows the range check, so an index without a monitor leaves the present chart untouched.
    resetChart();
    window->setBorderStyle(platform::BorderStyle::None);
    const platform::Bounds m = list[Index];
    platform::Bitmap shot(m.width, m.height);
    platform::copyScreen(m, shot);
    chart.picture = io::ChartPicture::fromCapture(std::move(shot));
    panning = false;
    viewState = view::ViewState{};
    // Places the window by monitorIndex, not by Index; captureScreen passes monitorIndex, so the
    // two agree.
    ExpandToFullScreen();
    redrawView();  // sizes viewBitmap to the client area first
    Fullscreenwindowed1->checked = true;
    chartModified = false;
}

void TForm1::goFullScreen(int Index) {
    if (Index < 0 || Index >= static_cast<int>(platform::monitors().size())) return;
    window->setBorderStyle(platform::BorderStyle::None);
    panning = false;
    ExpandToFullScreen();
    redrawView();  // sizes viewBitmap to the client area first
    Fullscreenwindowed1->checked = true;
}

void TForm1::applyOptions() {
    chart.showAxes = Showaxes1->checked;
    chart.showHelp = Showhelp1->checked;
    chart.transparentValues = Transparentbackground1->checked;
    fullScreenOption = Fullscreenwindowed1->checked;
    chart.liveView = Liveview1->checked;
    // Runs on any option click, so a full-screen window is laid out afresh each time, while a
    // windowed one is left where it is: only a borderless window is shrunk.
    if (fullScreenOption)
        goFullScreen(monitorIndex);
    else if (window->borderStyle() == platform::BorderStyle::None)
        ShrinkToWindowed();
}

void TForm1::ExpandToFullScreen() {
    const platform::Bounds m = currentMonitor();
    // Only a windowed window has bounds worth keeping; stored while already full screen, the
    // monitor's own size would take their place.
    if (!fullScreen) {
        const platform::Bounds w = window->bounds();
        // Kept relative to the monitor: a left edge at 2020 on a monitor that starts at 1920 is
        // stored as 100, and ShrinkToWindowed adds the left of the monitor current by then.
        windowLeft = w.left - m.left;
        windowTop = w.top - m.top;
        windowWidth = w.width;
        windowHeight = w.height;
    }
    window->setBounds(m);
    window->setBorderStyle(platform::BorderStyle::None);
    fullScreen = true;
}

void TForm1::ShrinkToWindowed() {
    const platform::Bounds m = currentMonitor();
    // Lets the next ExpandToFullScreen store the bounds again, with any move or resize made until
    // then.
    fullScreen = false;
    window->setBounds({m.left + windowLeft, m.top + windowTop, windowWidth, windowHeight});
    window->setBorderStyle(platform::BorderStyle::Sizeable);
}

void TForm1::SetWindowOnCenter() {
    const platform::Bounds m = currentMonitor();
    // A quarter of the monitor stays free on each side: 1920 by 1080 gives a window of 960 by 540
    // at 480, 270 from the monitor's corner.
    windowLeft = m.width / 4;
    windowTop = m.height / 4;
    windowWidth = m.width / 2;
    windowHeight = m.height / 2;
    window->setBounds({m.left + windowLeft, m.top + windowTop, windowWidth, windowHeight});
}
