// The main window's redraws with the magnifier on against the same redraws
// with it off, alternated in one loop so that both see the same caches and
// clock; the counter "ratio" is on / off:
// - fullRedraw: the whole frame composed afresh and presented (a paint);
// - pointerMove: one pointer move, the incremental path that redraws and
//   presents only what changed (and the loupe).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "calibrated_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// A calibrated chart with a marked point, the pointer over the middle of
// the view and the live values beside it, at the zoom given in steps.
std::unique_ptr<ui::MainWindow> startCalibrated(int width, int height, int zoomSteps) {
    std::unique_ptr<ui::MainWindow> window = benchwindow::startCalibrated(width, height).window;
    for (int i = 0; i < zoomSteps; ++i) window->onKeyDown(0x6B, false, false);  // "+"
    window->onMouseMove(false, width / 2 + 40, height / 2 + 30);
    return window;
}

using Step = void (*)(ui::MainWindow&, ui::MainWindowTestAccess&, int);

// A paint that composes the whole frame afresh and presents all of it.
void fullRedraw(ui::MainWindow& window, ui::MainWindowTestAccess& w, int) {
    w.forgetKeptView();
    window.onPaint();
}

// One pointer move of a few pixels, between two places in turn: the
// incremental path, with the live values and the loupe following.
void pointerMove(ui::MainWindow& window, ui::MainWindowTestAccess& w, int i) {
    const platform::Size client = w.nativeWindow().clientSize();
    window.onMouseMove(false, client.width / 2 + 40 + (i & 1) * 3, client.height / 2 + 30 + (i & 1) * 2);
}

// Each iteration times the step with the magnifier on and then the same
// step with it off. Before each timed step the same step runs once untimed
// with the new setting, so that neither pays for the other's switch (the
// loupe being taken off the window); the timed steps are then the same
// transition. "ratio" is the median over the iterations of on / off.
void onVersusOff(benchmark::State& state, Step step) {
    if (!benchwindow::screenIs(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) return;
    auto window = startCalibrated(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                  static_cast<int>(state.range(2)));
    ui::MainWindowTestAccess w(*window);
    bool& magnifier = w.arrangeTools().magnifier;
    std::vector<double> ratios;
    Clock::duration on{}, off{};
    int i = 0;
    auto timed = [&](bool checked) {
        magnifier = checked;
        step(*window, w, i);
        step(*window, w, i + 1);
        const auto t0 = Clock::now();
        step(*window, w, i);
        benchmark::ClobberMemory();
        return Clock::now() - t0;
    };
    for (auto _ : state) {
        const Clock::duration withLoupe = timed(true);
        const Clock::duration without = timed(false);
        i += 2;
        on += withLoupe;
        off += without;
        if (ratios.size() < (1u << 16)) ratios.push_back(double(withLoupe.count()) / double(without.count()));
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["on_us"] = std::chrono::duration<double, std::micro>(on).count() / state.iterations();
    state.counters["off_us"] = std::chrono::duration<double, std::micro>(off).count() / state.iterations();
    state.SetLabel("zoom 1.2^" + std::to_string(state.range(2)));
}

void BM_fullRedrawMagnifierOnVersusOff(benchmark::State& state) { onVersusOff(state, fullRedraw); }
void BM_pointerMoveMagnifierOnVersusOff(benchmark::State& state) { onVersusOff(state, pointerMove); }

void sizesAndZooms(benchmark::internal::Benchmark* b) {
    for (const auto& [w, h] : {std::pair{1920, 1080}, {3840, 2160}})
        for (const int zoomSteps : {0, 15}) b->Args({w, h, zoomSteps});
}

}  // namespace

BENCHMARK(BM_fullRedrawMagnifierOnVersusOff)->Apply(sizesAndZooms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pointerMoveMagnifierOnVersusOff)->Apply(sizesAndZooms)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
