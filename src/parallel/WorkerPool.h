#pragma once
// Threads kept for work that is split up: one fewer than the cores, started
// on first use, waiting between jobs. Starting threads for each job cost
// more than a small job (each new stack is mapped, and unmapping it stops
// every core that ran the program). The pool lives as long as the process.
#include <cfenv>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace parallel {

class WorkerPool {
public:
    static WorkerPool& shared();

    // While it lives, up to `threads` free threads of the pool call help()
    // once each, in the floating-point environment of the thread that made
    // the offer (a new thread on Windows starts with the x87 unit at 53-bit
    // precision). help() must not throw. The offer's end waits until no
    // thread is inside help() any more. Waking a thread costs its waker a
    // while (on a virtual machine, a signal to a sleeping processor), so a
    // small job asks for few.
    // An offer made while another is open gets no threads: its maker does
    // the work alone.
    class Offer {
    public:
        Offer(WorkerPool& pool, const std::function<void()>& help, size_t threads = SIZE_MAX);
        ~Offer();
        Offer(const Offer&) = delete;
        Offer& operator=(const Offer&) = delete;

    private:
        WorkerPool& pool_;
        bool lent_ = false;
    };

private:
    WorkerPool();
    void serve();

    std::mutex mutex_;
    std::condition_variable offered_, left_;
    const std::function<void()>* help_ = nullptr;
    uint64_t offers_ = 0;  // counts offers, so that a thread helps each once
    size_t wanted_ = 0;    // threads the open offer may still take
    size_t inside_ = 0;    // threads in help()
    std::fenv_t environment_{};  // the open offer's
    std::vector<std::thread> threads_;
};

}  // namespace parallel
