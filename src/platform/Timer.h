#pragma once
#include <functional>
#include <memory>

namespace platform {

// A timer of the GUI thread: onTimer runs from the message loop every
// intervalMs while enabled.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
};

std::unique_ptr<Timer> createTimer(int intervalMs, std::function<void()> onTimer, bool enabled = true);

// Blocks the GUI thread; no messages are handled meanwhile.
void sleepMs(int ms);

}  // namespace platform
