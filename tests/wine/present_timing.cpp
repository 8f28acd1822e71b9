// A pointer move with "Live view" on, through the main window's own event
// handler and the win32 backend, against a blit of the whole frame to the
// same window, in the same loop, on a capture of the primary monitor (run
// it on a 1920 x 1080 desktop: tests/perf/present.sh), with the magnifier
// off and on. A measurement, not a test: it prints and fails only when it
// cannot measure at all.
//
// Each side is timed until the program is idle again: Wine hands what was
// drawn into a window on to the X server once the thread looks for its next
// message, so that look belongs to the present. The look alone, with nothing
// drawn, is printed too: neither side can go below it. The order of the two
// sides alternates from round to round, so that neither always finds the
// caches as the other left them.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include "platform/Screen.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowTestAccess.h"
#include "../../bench/calibrated_window.h"
#include "../perf/measuring_win32.h"

namespace {

using measuring::seconds;
using measuring::median;
using measuring::runUntil;
using measuring::runUntilIdle;

constexpr int kRounds = 401;

void measure(ui::MainWindow& window, ui::MainWindowTestAccess& access, bool magnifier) {
    access.contextMenu().magnifier->checked = magnifier;
    const platform::Size client = access.nativeWindow().clientSize();
    const int x = client.width / 3, y = client.height / 3;
    // The system's pointer where the moves are, so that a move it reports
    // between two rounds changes nothing.
    const platform::Point screen = access.nativeWindow().clientToScreen({x, y});
    SetCursorPos(screen.x, screen.y);
    window.onMouseMove(false, x, y);
    window.onPaint();
    runUntilIdle();

    std::vector<double> moves, blits, idles, ratios;
    for (int round = 0; round < kRounds; ++round) {
        double move = 0, blit = 0;
        auto timeMove = [&] {
            const double t0 = seconds();
            window.onMouseMove(false, x + (round & 1) * 3, y + (round & 1) * 2);
            runUntilIdle();
            move = seconds() - t0;
        };
        auto timeBlit = [&] {
            const double t0 = seconds();
            access.nativeWindow().present(access.viewBitmap());
            runUntilIdle();
            blit = seconds() - t0;
        };
        if (round & 1) {
            timeMove();
            timeBlit();
        } else {
            timeBlit();
            timeMove();
        }
        const double t0 = seconds();
        runUntilIdle();
        idles.push_back(seconds() - t0);
        if (round == 0) continue;  // the first round brings the code and the pages in
        moves.push_back(move);
        blits.push_back(blit);
        ratios.push_back(move / blit);
    }
    std::printf("%dx%d, magnifier %s: pointer move %.1f us, whole-frame blit %.1f us: ratio %.3f "
                "(medians of %d rounds; looking for messages alone %.1f us)\n",
                client.width, client.height, magnifier ? "on " : "off", median(moves) * 1e6, median(blits) * 1e6,
                median(ratios), kRounds - 1, median(idles) * 1e6);
}

}  // namespace

int main() {
    try {
        ui::MainWindow window;
        ui::MainWindowTestAccess access(window);
        runUntil([&] { return !access.about().splashTimerRunning(); }, 20);
        access.captureScreen();
        const platform::Size picture{access.chart().picture.width(), access.chart().picture.height()};
        benchwindow::calibrate(access, picture.width, picture.height);
        runUntil([&] { return access.nativeWindow().visible(); }, 20);
        for (bool magnifier : {false, true}) measure(window, access, magnifier);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "present_timing: %s\n", e.what());
        return 1;
    }
}
