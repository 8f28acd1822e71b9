#pragma once
// A wait that the caller expects to be short. Going to sleep and being woken
// costs tens of microseconds on a busy virtual machine (the waker signals a
// halted processor), more than the last piece of a split job usually takes:
// the waiter looks again for a while first, letting go of the lock between
// looks, and sleeps only when that while has passed.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace parallel {

template <class Ready>
void awaitBriefly(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, Ready ready) {
    constexpr auto kAwake = std::chrono::microseconds(50);
    const auto until = std::chrono::steady_clock::now() + kAwake;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= until) {
            changed.wait(lock, ready);
            return;
        }
        lock.unlock();
        for (int i = 0; i < 32; ++i) __builtin_ia32_pause();
        lock.lock();
    }
}

}  // namespace parallel
