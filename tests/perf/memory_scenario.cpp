// A working session with a large picture, through the main window's own
// event handlers and the win32 backend, and the peak resident set it leaves
// (tests/perf/memory.sh runs it on a 3840 x 2160 desktop): a capture of the
// monitor shown with the magnifier, about 100,000 markers found in it (one
// "Trace markers" click), 195 point steps (Ctrl + clicks that add a point
// each, with the points hidden meanwhile so that none lands on a marker)
// and 5 crops. The markers are drawn into the captured picture in place, a
// 4 x 4 black square every 9 pixels on white, so that the session holds no
// picture but the capture's. Prints the peak and what the session made.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "ui/MainWindow.h"
#include "ui/MainWindowTestAccess.h"
#include "measuring_win32.h"

namespace {

using measuring::runUntil;
using measuring::runUntilIdle;

// GetKeyState of this thread, as the system keeps it while Ctrl is held.
void holdControl(bool held) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = held ? 0x80 : 0;
    keys[VK_LCONTROL] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

constexpr int kSpacing = 9, kMarker = 4;

void drawMarkers(platform::Bitmap& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        uint32_t* row = picture.row(y);
        const bool markerRow = y % kSpacing >= 2 && y % kSpacing < 2 + kMarker;
        for (int x = 0; x < picture.width(); ++x)
            row[x] = markerRow && x % kSpacing >= 2 && x % kSpacing < 2 + kMarker ? platform::kBlack : platform::kWhite;
    }
}

void click(ui::MainWindow& window, int x, int y) {
    window.onMouseMove(false, x, y);
    window.onMouseDown(platform::MouseButton::Left, false, x, y);
    window.onMouseUp(platform::MouseButton::Left, false, x, y);
    runUntilIdle();
}

}  // namespace

int main() {
    try {
        ui::MainWindow window;
        ui::MainWindowTestAccess access(window);
        runUntil([&] { return !access.about().splashTimerRunning(); }, 20);
        access.contextMenu().magnifier->checked = true;
        access.captureScreen();
        runUntil([&] { return access.nativeWindow().visible(); }, 20);

        io::ChartDocument& chart = access.arrangeChart();
        const int width = chart.picture.width(), height = chart.picture.height();
        drawMarkers(chart.picture.bitmap);
        // With no frame in the picture the search keeps to what the axes
        // span: the lattice over all of a 4K picture would be more markers
        // than a search adds (102,480), within 30 pixels of its edges 98,280.
        constexpr long double kMargin = 30;
        chart.xAxis.point[0] = {{kMargin, height - kMargin}, 0, true};
        chart.xAxis.point[1] = {{width - kMargin, height - kMargin}, 10, true};
        chart.yAxis.point[0] = {{kMargin, height - kMargin}, 0, true};
        chart.yAxis.point[1] = {{kMargin, kMargin}, 30, true};
        chart.xAxis.defineAxis();
        chart.yAxis.defineAxis();
        access.forgetKeptView();
        access.redrawView();
        runUntilIdle();

        // The first marker away from the window's corner and the help box.
        const int markerX = 60 * kSpacing + 2 + kMarker / 2, markerY = 60 * kSpacing + 2 + kMarker / 2;
        access.contextMenu().points.traceMarkers->click();
        click(window, markerX, markerY);
        const size_t found = access.chart().points.points().size();

        // Points hidden, a click adds a point wherever markers lie close.
        platform::MenuItem& showPoints = *access.contextMenu().points.showPoints;
        showPoints.checked = false;
        holdControl(true);
        for (int i = 0; i < 195; ++i) click(window, 700 + (i % 15) * 97 + 5, 500 + (i / 15) * 61 + 5);
        holdControl(false);
        showPoints.checked = true;
        access.redrawView();
        const size_t afterSteps = access.chart().points.points().size();

        for (int i = 1; i <= 5; ++i) {
            access.contextMenu().cropChart->click();
            const int inset = 40 * i;
            window.onMouseMove(false, inset, inset);
            window.onMouseDown(platform::MouseButton::Left, false, inset, inset);
            window.onMouseMove(false, width - inset, height - inset);
            window.onMouseUp(platform::MouseButton::Left, false, width - inset, height - inset);
            runUntilIdle();
        }

        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        std::printf("%dx%d session: %zu markers found, %zu points after the point steps, picture %dx%d after 5 crops; "
                    "peak resident set %.0f MB\n",
                    width, height, found, afterSteps, access.chart().picture.width(), access.chart().picture.height(),
                    counters.PeakWorkingSetSize / 1048576.0);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "memory_scenario: %s\n", e.what());
        return 1;
    }
}
