#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "parallel/ParallelPieces.h"

namespace {

// The pieces before a failure are taken in order, none from it on, and the
// earliest failure is the one that comes out, whichever thread ends first.
TEST(ParallelPieces, TakesInOrderAndStopsAtTheEarliestFailure) {
    for (const size_t failing : {size_t{0}, size_t{2}, size_t{5}, size_t{9}}) {
        std::vector<size_t> taken;
        std::vector<int> covered(1000, 0);
        try {
            parallel::inParallelPieces(
                covered.size(), 125, 3,
                [&](size_t piece, size_t, size_t begin, size_t end) {
                    for (size_t i = begin; i < end; ++i) ++covered[i];
                    if (piece == failing || piece == failing + 1) throw std::runtime_error(std::to_string(piece));
                },
                [&](size_t piece, size_t) { taken.push_back(piece); });
            EXPECT_GE(failing, 8u) << "nothing failed";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), std::to_string(failing));
        }
        std::vector<size_t> expected;
        for (size_t piece = 0; piece < std::min<size_t>(failing, 8); ++piece) expected.push_back(piece);
        EXPECT_EQ(taken, expected) << failing;
        EXPECT_EQ(std::count(covered.begin(), covered.end(), 0) + std::count(covered.begin(), covered.end(), 1), 1000)
            << "no item twice";
        if (failing >= 8) {
            EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), 1000) << "every item once";
        }
    }
}

// A slot is one piece's alone from its work until its take, so that the
// pieces can share that many buffers; a take that throws ends the call
// (threads waiting for a slot must not be left waiting).
TEST(ParallelPieces, APieceHoldsItsSlotUntilTakenAndAFailedTakeEndsTheCall) {
    constexpr size_t kSlots = 4;
    std::mutex mutex;
    std::vector<long> holder(kSlots, -1);
    bool clash = false;
    std::vector<size_t> taken;
    parallel::inParallelPieces(
        10000, 7, kSlots,
        [&](size_t piece, size_t slot, size_t, size_t) {
            std::lock_guard lock(mutex);
            clash |= slot >= kSlots || holder[slot] != -1;
            holder[slot % kSlots] = static_cast<long>(piece);
        },
        [&](size_t piece, size_t slot) {
            std::lock_guard lock(mutex);
            clash |= holder[slot] != static_cast<long>(piece);
            holder[slot] = -1;
            taken.push_back(piece);
        });
    EXPECT_FALSE(clash);
    ASSERT_EQ(taken.size(), (10000 + 6) / 7u);
    for (size_t i = 0; i < taken.size(); ++i) ASSERT_EQ(taken[i], i);

    EXPECT_THROW(parallel::inParallelPieces(
                     10000, 7, kSlots, [](size_t, size_t, size_t, size_t) {},
                     [](size_t piece, size_t) {
                         if (piece == 3) throw std::runtime_error("disk full");
                     }),
                 std::runtime_error);
}

// A job that asks for one helper is worked on by two threads at most.
TEST(ParallelPieces, AJobGetsNoMoreHelpersThanItAsksFor) {
    std::mutex mutex;
    std::set<std::thread::id> workers;
    parallel::inParallel(4000, 1, 1, [&](size_t, size_t) {
        std::lock_guard lock(mutex);
        workers.insert(std::this_thread::get_id());
    });
    EXPECT_LE(workers.size(), 2u);
}

}  // namespace
