#pragma once
// A long list worked on in consecutive pieces by the caller and the worker
// pool's threads, and the results taken in order on the caller's thread
// while later pieces are still being worked on. Pieces are handed out one
// at a time to whichever thread is free, so a thread that the system runs
// late or slowly holds up no more than one small piece.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "io/WorkerPool.h"

namespace io {

// Calls work(piece, begin, end) for the consecutive pieces of perPiece items
// (the last one shorter) that cover [0, count), and take(piece) on the
// caller's thread for each piece in turn once it is done. The caller works
// on pieces too while the one it waits for is not done. A piece that fails
// is not taken, nor is any after it: what it threw is rethrown, which is
// what a loop over the whole list would have thrown first. Returns (or
// throws) once no other thread works on the list any more.
template <class Work, class Take>
void inParallelPieces(size_t count, size_t perPiece, Work work, Take take) {
    if (count == 0) return;
    perPiece = std::max<size_t>(1, perPiece);
    const size_t pieces = (count + perPiece - 1) / perPiece;
    std::vector<std::exception_ptr> failures(pieces);
    std::vector<char> done(pieces, 0);
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    std::atomic<size_t> nextPiece{0};
    // Works on the next piece not yet handed out; false when none is left.
    auto workOnNext = [&] {
        const size_t piece = nextPiece.fetch_add(1);
        if (piece >= pieces) return false;
        try {
            work(piece, piece * perPiece, std::min(count, (piece + 1) * perPiece));
        } catch (...) {
            failures[piece] = std::current_exception();
        }
        {
            std::lock_guard lock(doneMutex);
            done[piece] = 1;
        }
        doneChanged.notify_all();
        return true;
    };
    // Ends (and waits for the pool's threads to leave) before what they use.
    const std::function<void()> help = [&] {
        while (workOnNext()) {
        }
    };
    const WorkerPool::Offer offer(WorkerPool::shared(), help);
    for (size_t piece = 0; piece < pieces; ++piece) {
        for (;;) {
            {
                std::unique_lock lock(doneMutex);
                if (done[piece]) break;
            }
            if (workOnNext()) continue;
            std::unique_lock lock(doneMutex);
            doneChanged.wait(lock, [&] { return done[piece] != 0; });
            break;
        }
        if (failures[piece]) {
            nextPiece = pieces;  // the rest would be thrown away
            std::rethrow_exception(failures[piece]);
        }
        take(piece);
    }
}

}  // namespace io
