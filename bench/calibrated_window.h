#pragma once
// The main window as the redraw benchmarks start it: a captured screen of the
// given size with both axes along the chart's edges (X from 0 to 10, Y from
// 0 to 30) and a marked point in the middle; the caller then places the
// pointer and the zoom. Natively the headless desktop is made that size;
// the Windows build (the win32 backend) captures the system's screen, so a
// benchmark of another size than the screen's is skipped (see screenIs).
#include <memory>
#include <string>

#include "platform/Screen.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowTestAccess.h"
#ifndef _WIN32
#include "platform/headless/HeadlessDesktop.h"
#endif

namespace benchwindow {

// Whether the window can be started at width x height; if not, the
// benchmark is skipped, saying which size to run it on.
template <class State>
bool screenIs(State& state, int width, int height) {
#ifdef _WIN32
    const platform::Rect screen = platform::monitors().front();
    if (screen.width() == width && screen.height() == height) return true;
    static std::string why;
    why = "the screen is " + std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    state.SkipWithError(why.c_str());
    return false;
#else
    static_cast<void>(state), static_cast<void>(width), static_cast<void>(height);
    return true;
#endif
}

struct Running {
    std::unique_ptr<ui::MainWindow> window;
    ui::MainWindowTestAccess access{*window};
};

// Both axes along the picture's edges and a marked point in the middle.
inline void calibrate(ui::MainWindowTestAccess& access, int width, int height) {
    io::ChartDocument& chart = access.arrangeChart();
    chart.xAxis.point[0] = {{100, height - 100.0L}, 0, true};
    chart.xAxis.point[1] = {{width - 100.0L, height - 100.0L}, 10, true};
    chart.yAxis.point[0] = {{100, height - 100.0L}, 0, true};
    chart.yAxis.point[1] = {{100, 100}, 30, true};
    chart.xAxis.defineAxis();
    chart.yAxis.defineAxis();
    chart.markedPoint = {width / 2.0L, height / 2.0L};
    chart.pointMarked = true;
}

inline Running startCalibrated(int width, int height) {
#ifndef _WIN32
    headless::resetDesktop();
    auto& d = headless::desktop();
    d.monitors = {platform::Rect::withSize(0, 0, width, height)};
    d.screenPixel = [](int x, int y) { return (x / 40 + y / 40) % 2 ? 0xFFFFFFu : (y % 97 == 0 ? 0u : 0xF0F0F0u); };
#endif
    Running r{std::make_unique<ui::MainWindow>()};
    r.access.captureScreen();
    calibrate(r.access, width, height);
    return r;
}

}  // namespace benchwindow
