#pragma once
// A long list worked on in consecutive pieces by the caller and the worker
// pool's threads, and the results taken in order on the caller's thread
// while later pieces are still being worked on. Pieces are handed out one
// at a time to whichever thread is free, so a thread that the system runs
// late or slowly holds up no more than one small piece. Only a few pieces
// are ahead of the takes at a time, so that they can share a few buffers:
// memory that is new to the process costs a fault per page, and many
// threads faulting at once wait for each other in the system.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "parallel/WorkerPool.h"

namespace parallel {

// How many pieces of perPiece items (at least one) cover count items.
inline size_t pieceCount(size_t count, size_t perPiece) {
    perPiece = std::max<size_t>(1, perPiece);
    return (count + perPiece - 1) / perPiece;
}

// Calls work(piece, slot, begin, end) for the consecutive pieces of perPiece
// items (the last one shorter) that cover [0, count), and take(piece, slot)
// on the caller's thread for each piece in turn once it is done. A piece
// holds its slot (piece % slots) from the start of its work until it has
// been taken, and no other piece uses that slot meanwhile. The caller works
// on pieces too while the one it waits for is not done. A piece that fails
// is not taken, nor is any after it: what it threw is rethrown, which is
// what a loop over the whole list would have thrown first; so is what a
// take throws. Returns (or throws) once no other thread works on the list
// any more.
template <class Work, class Take>
void inParallelPieces(size_t count, size_t perPiece, size_t slots, Work work, Take take, size_t helpers = SIZE_MAX) {
    if (count == 0) return;
    perPiece = std::max<size_t>(1, perPiece);
    slots = std::max<size_t>(1, slots);
    const size_t pieces = pieceCount(count, perPiece);
    std::vector<std::exception_ptr> failures(pieces);
    std::vector<char> done(pieces, 0);
    std::mutex mutex;
    std::condition_variable pieceDone, slotFreed;
    size_t next = 0, taken = 0;  // guarded by mutex
    // With the lock held: works on the next piece if there is one and its
    // slot is free; false if it could not.
    auto workOnNext = [&](std::unique_lock<std::mutex>& lock) {
        if (next >= pieces || next >= taken + slots) return false;
        const size_t piece = next++;
        lock.unlock();
        try {
            work(piece, piece % slots, piece * perPiece, std::min(count, (piece + 1) * perPiece));
        } catch (...) {
            failures[piece] = std::current_exception();
        }
        lock.lock();
        done[piece] = 1;
        pieceDone.notify_one();  // only the caller waits for it
        return true;
    };
    // Ends (and waits for the pool's threads to leave) before what they use.
    const std::function<void()> help = [&] {
        std::unique_lock lock(mutex);
        while (next < pieces)
            if (!workOnNext(lock)) slotFreed.wait(lock);
    };
    const WorkerPool::Offer offer(WorkerPool::shared(), help, std::min(helpers, pieces - 1));
    // However the takes end, the threads waiting for a slot must leave.
    struct HandOutNoMore {
        std::mutex& mutex;
        std::condition_variable& slotFreed;
        size_t& next;
        size_t pieces;
        ~HandOutNoMore() {
            {
                std::lock_guard lock(mutex);
                next = pieces;
            }
            slotFreed.notify_all();
        }
    } handOutNoMore{mutex, slotFreed, next, pieces};
    std::unique_lock lock(mutex);
    for (size_t piece = 0; piece < pieces; ++piece) {
        while (!done[piece])
            if (!workOnNext(lock)) pieceDone.wait(lock);
        if (failures[piece]) std::rethrow_exception(failures[piece]);
        lock.unlock();
        take(piece, piece % slots);
        lock.lock();
        ++taken;
        slotFreed.notify_one();
    }
}

// Calls work(begin, end) for the consecutive pieces of perPiece items that
// cover [0, count), on the caller's thread and the pool's side by side, and
// returns once every piece is done; a failure comes out as above.
template <class Work>
void inParallel(size_t count, size_t perPiece, size_t helpers, Work work) {
    const size_t pieces = pieceCount(count, perPiece);
    inParallelPieces(
        count, perPiece, pieces, [&](size_t, size_t, size_t begin, size_t end) { work(begin, end); },
        [](size_t, size_t) {}, helpers);
}

}  // namespace parallel
