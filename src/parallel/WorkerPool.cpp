/*
 * Lends waiting threads to one offer at a time, through fields guarded by a single mutex. An offer
 * publishes its function and a thread count, then wakes threads; each that finds a place left runs
 * the function unlocked and signs out. The offer's destructor withdraws the function and waits
 * until nobody is inside.
 */
#include "parallel/WorkerPool.h"

#include <algorithm>
#include <system_error>

namespace parallel {

WorkerPool& WorkerPool::shared() {
    // Never destroyed: its threads wait until the process ends.
    static WorkerPool* const pool = new WorkerPool;
    return *pool;
}

WorkerPool::WorkerPool() {
    // hardware_concurrency() may return 0, and without the max the unsigned subtraction would wrap
    // to a huge count.
    const size_t wanted = std::max(1u, std::thread::hardware_concurrency()) - 1;
    threads_.reserve(wanted);
    for (size_t i = 0; i < wanted; ++i) {
        try {
            threads_.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            break;  // fewer threads to be had: fewer help
        }
    }
}

void WorkerPool::serve() {
    uint64_t helped = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Comparing offers_ with helped stops a quick thread from taking a second place in the
        // same offer.
        offered_.wait(lock, [&] { return help_ != nullptr && offers_ != helped && wanted_ > 0; });
        helped = offers_;
        --wanted_;
        const std::function<void()>& help = *help_;
        const std::fenv_t environment = environment_;
        // Counted before unlocking, so the offer cannot end while its function is in use here.
        ++inside_;
        lock.unlock();
        std::fesetenv(&environment);
        help();
        lock.lock();
        if (--inside_ == 0) left_.notify_all();
    }
}

WorkerPool::Offer::Offer(WorkerPool& pool, const std::function<void()>& help, size_t threads) : pool_(pool) {
    threads = std::min(threads, pool.threads_.size());
    if (threads == 0) return;
    {
        std::lock_guard lock(pool.mutex_);
        if (pool.help_ != nullptr) return;
        std::fegetenv(&pool.environment_);
        pool.help_ = &help;
        pool.wanted_ = threads;
        ++pool.offers_;
        lent_ = true;
    }
    if (threads == pool.threads_.size()) {
        pool.offered_.notify_all();
        return;
    }
    for (size_t i = 0; i < threads; ++i) pool.offered_.notify_one();
}

WorkerPool::Offer::~Offer() {
    if (!lent_) return;
    std::unique_lock lock(pool_.mutex_);
    // Cleared before the wait, so that a thread waking late finds no offer to join.
    pool_.help_ = nullptr;
    pool_.left_.wait(lock, [&] { return pool_.inside_ == 0; });
}

}  // namespace parallel
