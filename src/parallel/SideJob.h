#pragma once
// One job that a pool thread takes on while its maker goes on with
// something else. Whoever comes first does it: the maker's wait() does the
// job itself when no thread has started it yet, since a sleeping thread can
// take longer to wake than a small job takes.
#include <atomic>
#include <exception>
#include <functional>
#include <optional>

#include "parallel/WorkerPool.h"

namespace parallel {

class SideJob {
public:
    explicit SideJob(std::function<void()> job);
    // Waits for a job that a thread has started; one not yet started is
    // not done. Whatever it threw is dropped.
    ~SideJob();
    SideJob(const SideJob&) = delete;
    SideJob& operator=(const SideJob&) = delete;

    // Returns once the job has been done, here or on the pool's thread, and
    // rethrows what it threw. Once only.
    void wait();

private:
    bool claim() { return !claimed_.exchange(true); }
    void run() noexcept;

    std::function<void()> job_;
    std::atomic<bool> claimed_{false};
    std::exception_ptr failure_;
    std::function<void()> help_;
    std::optional<WorkerPool::Offer> offer_;  // last: ends first
};

}  // namespace parallel
