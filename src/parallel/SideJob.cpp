#include "parallel/SideJob.h"

#include <utility>

namespace parallel {

SideJob::SideJob(std::function<void()> job) : job_(std::move(job)) {
    help_ = [this] {
        if (claim()) run();
    };
    offer_.emplace(WorkerPool::shared(), help_, 1);
}

SideJob::~SideJob() {
    claim();
    offer_.reset();
}

void SideJob::run() noexcept {
    try {
        job_();
    } catch (...) {
        failure_ = std::current_exception();
    }
}

void SideJob::wait() {
    // The offer ends first either way: a job done here may split its own
    // work over the pool, which lends no threads while an offer is open.
    const bool here = claim();
    offer_.reset();
    if (here) run();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace parallel
