#pragma once
// What the unit tests and benchmarks reach of a main window beyond what a
// user reaches. They drive it as the user does, through its window events
// and its menus, and check it here: its state is read only, and the few
// commands below stand for steps that no single event takes in isolation.
// The program itself never uses this.
#include "ui/MainWindowParts.h"

namespace ui {

class MainWindowTestAccess {
public:
    explicit MainWindowTestAccess(MainWindow& window) : w_(window) {}

    // The menus, to click their items and read their check marks.
    ContextMenu& contextMenu() { return w_.contextMenu_; }
    TrayMenu& trayMenu() { return w_.trayMenu_; }
    // The native window, for what its frame does (the close box) and for
    // its coordinates.
    platform::NativeWindow& nativeWindow() { return *w_.window_; }

    const io::ChartDocument& chart() const { return w_.session_->document; }
    const CalibrationAxis& xAxis() const { return w_.xAxis(); }
    const CalibrationAxis& yAxis() const { return w_.yAxis(); }
    const std::string& chartFileName() const { return w_.session_->fileName; }
    bool chartModified() const { return w_.session_->modified; }

    PointerState pointerState() const { return w_.pointer().state; }
    platform::Point cursor() const { return w_.pointer().cursor; }
    bool panning() const { return w_.pointer().panning; }

    const view::ViewState& viewport() const { return w_.presenter_->viewport(); }
    const platform::Bitmap& viewBitmap() const { return w_.presenter_->frame(); }
    const std::vector<std::string>& helpLines() const { return w_.presenter_->helpLines(); }
    // Where the view last drew a value label: where a click edits it.
    const platform::Rect& labelArea(Axis axis, uint8_t end) const { return w_.presenter_->labelAreas().area(axis, end); }
    RealPoint screenToImage(int x, int y) const { return w_.screenToImage(x, y); }
    platform::Point imageToScreen(RealPoint p) const { return w_.imageToScreen(p); }

    int monitorIndex() const { return w_.placement_->monitorIndex(); }
    bool fullScreen() const { return w_.placement_->fullScreen(); }
    bool fullScreenOption() const { return w_.placement_->fullScreenOption(); }

    const io::RecentFilesList& recentFiles() const { return *w_.recentFiles_; }
    const AboutSplash& about() const { return *w_.about_; }

    // The capture that every capture command runs once nothing is left to
    // confirm, and the "S" key's step to the next monitor without its
    // question, each run as an event is.
    void captureScreen() {
        w_.userAction([&] { w_.captureScreen(); });
    }
    void captureNextMonitor() {
        w_.userAction([&] { w_.captureNextMonitor(); });
    }
    // A redraw, as the window does at the end of each event.
    void redrawView() { w_.redrawView(); }
    // The next redraw composes the whole view afresh, as the first one does.
    void forgetKeptView() { w_.presenter_->forgetComposition(); }

    // The chart as a chart file could hold it, for arranging what is long
    // to reach by the pointer (chosen values, a label font); a redraw shows
    // the change.
    io::ChartDocument& arrangeChart() { return w_.session_->document; }
    // The Tools menu's choices without writing the settings file.
    ToolSettings& arrangeTools() { return w_.tools_; }
    // A zoom that keys and wheel reach only in powers of 1.2; the offsets are
    // clamped as after every zoom.
    void arrangeZoom(Extended zoom) {
        w_.presenter_->viewport().zoom = zoom;
        w_.clampOffsets();
    }

private:
    MainWindow& w_;
};

}  // namespace ui
