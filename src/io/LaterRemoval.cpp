/*
 * Passes paths through a queue to a single thread that removes the files in order of arrival. The
 * thread starts with the first path. One mutex guards the queue, the counters and the ending flag,
 * and waiting compares the number handed over with the number done.
 */
#include "io/LaterRemoval.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/File.h"

namespace io {

namespace {

class Remover {
public:
    static Remover& shared() {
        // Destroyed at the process's normal end, which waits for the queue.
        static Remover remover;
        return remover;
    }

    ~Remover() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        queued_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    // Throws where no thread or memory can be had.
    void add(const std::string& path) {
        std::unique_lock lock(mutex_);
        // Started before the path is queued: if this throws, the queue is unchanged and
        // removeLater removes the file itself.
        if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
        paths_.push_back(path);
        ++handedOver_;
        lock.unlock();
        queued_.notify_one();
    }

    void waitForAll() {
        std::unique_lock lock(mutex_);
        // Fixed at the call, so paths added later by other threads do not prolong the wait.
        const unsigned long long wanted = handedOver_;
        removed_.wait(lock, [&] { return done_ >= wanted; });
    }

private:
    Remover() = default;

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            queued_.wait(lock, [&] { return ending_ || !paths_.empty(); });
            if (paths_.empty()) return;  // ending, with nothing left
            const std::string path = std::move(paths_.front());
            paths_.pop_front();
            // Released during the removal, so a slow disk does not block add.
            lock.unlock();
            platform::removeFile(path);
            lock.lock();
            ++done_;
            removed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable queued_, removed_;
    std::deque<std::string> paths_;
    unsigned long long handedOver_ = 0, done_ = 0;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace

void removeLater(const std::string& path) noexcept {
    try {
        Remover::shared().add(path);
    } catch (...) {
        platform::removeFile(path);
    }
}

void waitForLaterRemovals() { Remover::shared().waitForAll(); }

}  // namespace io
