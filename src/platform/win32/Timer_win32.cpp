// win32 backend: createTimer, sleepMs.
#include <windows.h>

#include <map>

#include "platform/Timer.h"
#include "platform/win32/Common_win32.h"

namespace platform {

namespace {

class Win32Timer;

// Live timers by id; a WM_TIMER of a timer destroyed meanwhile finds none.
std::map<UINT_PTR, Win32Timer*>& liveTimers() {
    static std::map<UINT_PTR, Win32Timer*> timers;
    return timers;
}

class Win32Timer : public Timer {
public:
    // The interval is raised to at least 1 ms, so 0 or -5 becomes 1. The timer is registered in
    // liveTimers() but does not run until setEnabled(true).
    Win32Timer(int intervalMs, std::function<void()> onTimer)
        : window_(win32::utilityWindow()), id_(nextId()), interval_(intervalMs < 1 ? 1 : intervalMs),
          onTimer_(std::move(onTimer)) {
        liveTimers()[id_] = this;
    }
    ~Win32Timer() override {
        if (enabled_) KillTimer(window_, id_);
        liveTimers().erase(id_);
    }

    void setEnabled(bool enabled) override {
        if (enabled == enabled_) return;
        if (enabled) {
            // On failure the throw leaves enabled_ false, so the destructor will not kill a timer
            // that never started.
            if (!SetTimer(window_, id_, static_cast<UINT>(interval_), &Win32Timer::fired))
                win32::throwLastError("Cannot start a timer");
        } else {
            KillTimer(window_, id_);
        }
        enabled_ = enabled;
    }
    bool enabled() const override { return enabled_; }

private:
    static UINT_PTR nextId() {
        // Ids count up from 1 and are not reused, so a late WM_TIMER cannot reach a newer timer by
        // mistake.
        static UINT_PTR last = 0;
        return ++last;
    }

    static void CALLBACK fired(HWND, UINT, UINT_PTR id, DWORD) {
        const auto it = liveTimers().find(id);
        // KillTimer leaves a WM_TIMER already in the queue, so a tick may still come after
        // disabling; it is dropped here.
        if (it == liveTimers().end() || !it->second->enabled_) return;
        // A copy: the handler may destroy its own timer.
        const std::function<void()> handler = it->second->onTimer_;
        if (handler) win32::runKeepingExceptionsInside(handler);
    }

    HWND window_;
    UINT_PTR id_;
    int interval_;
    std::function<void()> onTimer_;
    bool enabled_ = false;
};

}  // namespace

std::unique_ptr<Timer> createTimer(int intervalMs, std::function<void()> onTimer, bool enabled) {
    auto timer = std::make_unique<Win32Timer>(intervalMs, std::move(onTimer));
    timer->setEnabled(enabled);
    return timer;
}

// A negative value would wrap when cast: -1 would become INFINITE and never return.
void sleepMs(int ms) { Sleep(ms < 0 ? 0 : static_cast<DWORD>(ms)); }

}  // namespace platform
