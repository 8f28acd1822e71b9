#pragma once
// The main window as the redraw benchmarks start it: a captured screen of the
// given size with both axes along the chart's edges (X from 0 to 10, Y from
// 0 to 30) and a marked point in the middle; the caller then places the
// pointer and the zoom.
#include <memory>

#include "platform/headless/HeadlessDesktop.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowTestAccess.h"

namespace benchwindow {

struct Running {
    std::unique_ptr<ui::MainWindow> window;
    ui::MainWindowTestAccess access{*window};
};

inline Running startCalibrated(int width, int height) {
    headless::resetDesktop();
    auto& d = headless::desktop();
    d.monitors = {platform::Rect::withSize(0, 0, width, height)};
    d.screenPixel = [](int x, int y) { return (x / 40 + y / 40) % 2 ? 0xFFFFFFu : (y % 97 == 0 ? 0u : 0xF0F0F0u); };
    Running r{std::make_unique<ui::MainWindow>()};
    r.access.captureScreen();
    io::ChartDocument& chart = r.access.arrangeChart();
    chart.xAxis.point[0] = {{100, height - 100.0L}, 0, true};
    chart.xAxis.point[1] = {{width - 100.0L, height - 100.0L}, 10, true};
    chart.yAxis.point[0] = {{100, height - 100.0L}, 0, true};
    chart.yAxis.point[1] = {{100, 100}, 30, true};
    chart.xAxis.defineAxis();
    chart.yAxis.defineAxis();
    chart.markedPoint = {width / 2.0L, height / 2.0L};
    chart.pointMarked = true;
    return r;
}

}  // namespace benchwindow
