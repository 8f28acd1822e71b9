// The main window's redraws end to end, through the window's own event
// handlers and the backend's present, each against a memcpy of one frame of
// the same size timed in the same loop (counter "ratio"):
// - pointer_move: one pointer move with "Live view" on, both axes defined
//   and a marked point, with the magnifier off and on; with it off also
//   against a copy of just the pixels a move changes;
// - pan: one right-button drag step of one pixel, at zoom 1, enlarged (2)
//   and shrunk (1.2^-5);
// - zoom_step: one zoom step, in and out in turn, from zoom 1 (enlarging)
//   and from 1.2^-4 (shrinking);
// - point_added: a point added by the Insert key, and undone, in turn;
// - paint: a paint event, which shows the whole frame.
// The counter presented_px is the number of pixels one step copied to the
// window, as a share of the frame; ratio_own leaves out the time of the
// present, which on Windows is the system's blit of those pixels; both come
// from the headless backend's count of its presents, and the Windows build
// has neither.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calibrated_window.h"
#include "same_loop.h"
#ifndef _WIN32
#include "platform/headless/HeadlessDesktop.h"
#endif

namespace {

constexpr int kVkAdd = 0x6B;
constexpr int kVkSubtract = 0x6D;
constexpr int kVkInsert = 0x2D, kVkZ = 0x5A;

using benchwindow::Running;

// zoomSteps about the cursor (0: zoom 1), or exactly 2.
// The callers check the size first (benchwindow::screenIs).
Running startCalibrated(int width, int height, int zoomSteps, bool exactlyTwo = false) {
    Running r = benchwindow::startCalibrated(width, height);
    ui::MainWindowTestAccess& w = r.access;
    r.window->onMouseMove(false, width / 3, height / 3);
    if (exactlyTwo) w.arrangeZoom(2);
    for (int i = 0; i < std::abs(zoomSteps); ++i) r.window->onKeyDown(zoomSteps > 0 ? kVkAdd : kVkSubtract, false, false);
    r.window->onPaint();
    return r;
}

// Between two bitmaps of the frame's own kind of memory, so that both sides
// pay the same for their pages.
struct FrameCopy {
    FrameCopy(int width, int height) : from(width, height), to(width, height) {
        std::fill_n(from.pixels(), size_t(width) * height, 0xF0F0F0u);
        std::fill_n(to.pixels(), size_t(width) * height, 0u);
    }
    void operator()() {
        std::memcpy(to.pixels(), from.pixels(), size_t(from.width()) * from.height() * 4);
        benchmark::DoNotOptimize(to.pixels());
    }
    platform::Bitmap from, to;
};

// The pixels that differ between two frames, as runs within their rows,
// copied between two bitmaps of the frame's kind: what a step that changes
// exactly them must at least do.
class ChangedPixelsCopy {
public:
    ChangedPixelsCopy(const platform::Bitmap& a, const platform::Bitmap& b)
        : from_(a.width(), a.height()), to_(a.width(), a.height()) {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width();) {
                if (a.at(x, y) == b.at(x, y)) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < a.width() && a.at(x, y) != b.at(x, y)) ++x;
                runs_.push_back({y, start, x - start});
                pixels_ += size_t(x - start);
            }
    }
    void operator()() {
        for (const Run& r : runs_) std::memcpy(to_.row(r.y) + r.x, from_.row(r.y) + r.x, size_t(r.width) * 4);
        benchmark::DoNotOptimize(to_.pixels());
    }
    size_t pixels() const { return pixels_; }

private:
    struct Run {
        int y, x, width;
    };
    platform::Bitmap from_, to_;
    std::vector<Run> runs_;
    size_t pixels_ = 0;
};

// Runs step() against a frame memcpy and reports the pixels each step showed.
template <class Step, class Baseline>
void against(benchmark::State& state, Running& r, Baseline&& baseline, Step&& step) {
    const platform::Size client = r.access.nativeWindow().clientSize();
    const double framePixels = double(client.width) * client.height;
#ifdef _WIN32
    static_cast<void>(framePixels);
    benchloop::timeAgainst(state, baseline, step);
#else
    const long long before = headless::desktop().window.presentedPixels;
    benchloop::timeAgainst(state, baseline, step, [] { return headless::desktop().window.presentSeconds; });
    const long long shown = headless::desktop().window.presentedPixels - before;
    state.counters["presented_px"] = double(shown) / double(state.iterations()) / framePixels;
#endif
}

template <class Step>
void againstFrameCopy(benchmark::State& state, Running& r, Step&& step) {
    const platform::Size client = r.access.nativeWindow().clientSize();
    FrameCopy copy(client.width, client.height);
    against(state, r, copy, step);
}

int W(const benchmark::State& s) { return static_cast<int>(s.range(0)); }
int H(const benchmark::State& s) { return static_cast<int>(s.range(1)); }

// Against a frame memcpy with the magnifier off (0) or on (1); with it off
// against a copy of the pixels a move changes in the frame (2). (The frame
// does not hold the loupe, which is presented over it.)
void BM_pointer_move(benchmark::State& state) {
    if (!benchwindow::screenIs(state, W(state), H(state))) return;
    Running r = startCalibrated(W(state), H(state), 0);
    const bool magnifier = state.range(2) == 1, changedOnly = state.range(2) == 2;
    r.access.arrangeTools().magnifier = magnifier;
    const int x = W(state) / 3, y = H(state) / 3;
    int i = 0;
    auto step = [&] {
        ++i;
        r.window->onMouseMove(false, x + (i & 1) * 3, y + (i & 1) * 2);
    };
    std::string against = "a frame memcpy";
    if (changedOnly) {
        step();
        const platform::Bitmap one = r.access.viewBitmap().clone();
        step();
        ChangedPixelsCopy copy(one, r.access.viewBitmap());
        against = "a copy of the " + std::to_string(copy.pixels()) + " pixels a move changes";
        ::against(state, r, copy, step);
    } else {
        againstFrameCopy(state, r, step);
    }
    state.SetLabel(std::string(magnifier ? "magnifier on" : "magnifier off") + ", against " + against);
}

// Zoom 1 (0), enlarged to exactly 2 (1), shrunk to 1.2^-5 (2).
void BM_pan(benchmark::State& state) {
    if (!benchwindow::screenIs(state, W(state), H(state))) return;
    const int kind = static_cast<int>(state.range(2));
    Running r = startCalibrated(W(state), H(state), kind == 2 ? -5 : 0, kind == 1);
    const int x = W(state) / 2, y = H(state) / 2;
    r.window->onMouseMove(false, x, y);
    r.window->onMouseDown(platform::MouseButton::Right, false, x, y);
    int i = 0;
    againstFrameCopy(state, r, [&] {
        ++i;
        r.window->onMouseMove(false, x + (i & 1), y);
    });
    state.SetLabel(kind == 0 ? "zoom 1" : kind == 1 ? "zoom 2" : "zoom 1.2^-5");
}

// From zoom 1 (0): 1 -> 1.2 -> 1; from 1.2^-4 (1): 1.2^-4 -> 1.2^-5 -> 1.2^-4.
void BM_zoom_step(benchmark::State& state) {
    if (!benchwindow::screenIs(state, W(state), H(state))) return;
    const bool shrinking = state.range(2) == 1;
    Running r = startCalibrated(W(state), H(state), shrinking ? -4 : 0);
    int i = 0;
    againstFrameCopy(state, r, [&] {
        const bool in = (i++ & 1) == (shrinking ? 1 : 0);
        r.window->onKeyDown(in ? kVkAdd : kVkSubtract, false, false);
    });
    state.SetLabel(shrinking ? "about 1.2^-5" : "about 1");
}

// A point added at the pointer by the Insert key and taken back by Ctrl+Z,
// in turn (the table stays as it was).
void BM_point_added(benchmark::State& state) {
    if (!benchwindow::screenIs(state, W(state), H(state))) return;
    Running r = startCalibrated(W(state), H(state), 0);
    r.window->onMouseMove(false, W(state) / 2, H(state) / 2);
    int i = 0;
    againstFrameCopy(state, r, [&] {
        if (i++ & 1)
            r.window->onKeyDown(kVkZ, false, true);
        else
            r.window->onKeyDown(kVkInsert, false, false);
    });
    state.SetLabel("added and undone in turn");
}

void BM_paint(benchmark::State& state) {
    if (!benchwindow::screenIs(state, W(state), H(state))) return;
    Running r = startCalibrated(W(state), H(state), 0);
    againstFrameCopy(state, r, [&] { r.window->onPaint(); });
}

void sizes(benchmark::internal::Benchmark* b) {
    for (const auto& [w, h] : {std::pair{1920, 1080}, {3840, 2160}}) b->Args({w, h});
}
void sizesAndKinds(benchmark::internal::Benchmark* b, int kinds) {
    for (const auto& [w, h] : {std::pair{1920, 1080}, {3840, 2160}})
        for (int k = 0; k < kinds; ++k) b->Args({w, h, k});
}

}  // namespace

BENCHMARK(BM_pointer_move)->Apply([](auto* b) { sizesAndKinds(b, 3); })->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pan)->Apply([](auto* b) { sizesAndKinds(b, 3); })->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_zoom_step)->Apply([](auto* b) { sizesAndKinds(b, 2); })->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_point_added)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_paint)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
