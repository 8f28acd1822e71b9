/*
 * Runs a long analysis on the calling thread and shows its progress through hooks that the work
 * itself has to call. progressText_ holds the message and also tells whether progress has been
 * shown yet.
 */
#include "ui/LongWork.h"

#include <chrono>

#include "platform/LongWork.h"

namespace ui {

namespace {

using Clock = std::chrono::steady_clock;

// Work that ends sooner shows no progress at all; once shown, the progress
// is redrawn at most this often.
constexpr auto kQuietTime = std::chrono::milliseconds(100);
constexpr auto kProgressInterval = std::chrono::milliseconds(50);

}  // namespace

void LongWork::run(const char* what, const std::function<void(const trace::WorkHooks&)>& work) {
    const Clock::time_point start = Clock::now();
    Clock::time_point shown{};
    trace::WorkHooks hooks;
    hooks.shouldStop = [] { return platform::escapeKeyDown(); };
    hooks.progress = [&](double fraction) {
        const Clock::time_point now = Clock::now();
        // Calls at 60, 120, 140 and 170 ms give nothing, the first display, nothing and a redraw.
        if (now - start < kQuietTime || (progressText_ && now - shown < kProgressInterval)) return;
        if (!progressText_) actions_.setCursor(platform::CursorShape::Wait);
        shown = now;
        progressText_ = std::string(what) + "... " + std::to_string(static_cast<int>(fraction * 100)) + "% (Esc - stop)";
        actions_.redrawNow();
        platform::keepWindowsPainted();
    };
    // A destructor does the tidying, so it also happens when work throws. The setCursor action
    // must not throw here, as that would end the program.
    struct Done {
        LongWork& w;
        ~Done() {
            if (w.progressText_) {
                w.progressText_.reset();
                w.actions_.setCursor(platform::CursorShape::Arrow);
            }
            platform::keepWindowsPainted();
        }
    } done{*this};
    work(hooks);
}

}  // namespace ui
