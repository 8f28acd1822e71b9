#pragma once
// What a long analysis asks of its caller while it runs: whether to stop
// (the user pressed Escape) and how far it has got (for a progress bar).
// Both are polled now and then, not per pixel, so they may be slow-ish.
#include <functional>

namespace trace {

struct WorkHooks {
    std::function<bool()> shouldStop;        // true: give up, the result is dropped
    std::function<void(double)> progress;    // 0..1, rising; never 1 before the end

    bool stopRequested() const { return shouldStop && shouldStop(); }
    void report(double fraction) const {
        if (progress) progress(fraction);
    }
};

}  // namespace trace
