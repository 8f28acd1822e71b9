#pragma once
// A long list worked on in contiguous chunks, one per core, each chunk on a
// thread of its own (the caller's thread takes the first). The threads
// compute in the caller's floating-point environment: a new thread on
// Windows starts with the x87 unit at 53-bit precision, and its Extended
// results would differ from the caller's.
#include <algorithm>
#include <cfenv>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace io {

// As many chunks as there are cores, but none shorter than minimumPerChunk
// (a thread costs more than a few items); at least one.
inline size_t chunkCountFor(size_t count, size_t minimumPerChunk) {
    const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
    return std::max<size_t>(1, std::min(cores, count / minimumPerChunk));
}

// Calls work(chunk, begin, end) for each of chunks ranges that together
// cover [0, count) in order, and waits for all. Rethrows what the earliest
// failing chunk threw, which is what a loop over the whole list would have
// thrown first.
template <class Work>
void inParallelChunks(size_t count, size_t chunks, Work work) {
    std::fenv_t environment;
    std::fegetenv(&environment);
    std::vector<std::exception_ptr> failures(chunks);
    auto run = [&](size_t chunk) {
        try {
            work(chunk, count * chunk / chunks, count * (chunk + 1) / chunks);
        } catch (...) {
            failures[chunk] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(chunks);
        for (size_t chunk = 1; chunk < chunks; ++chunk) {
            try {
                threads.emplace_back([&, chunk] {
                    std::fesetenv(&environment);
                    run(chunk);
                });
            } catch (const std::system_error&) {
                run(chunk);  // no thread to be had: the caller's does it
            }
        }
        run(0);
    }  // joined
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace io
