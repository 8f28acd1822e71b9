#pragma once
// A benchmark's subject timed against its baseline in the same loop: each
// iteration runs both, so both see the machine in the same moment, the
// baseline first in every other iteration and the subject first in the
// rest, so that neither always finds the caches as the other left them. The reported time is the subject's; the counter
// "ratio" is the median over the iterations of subject time / baseline
// time, which a busy machine disturbs far less than two separate runs. It
// is an ordinary counter, so it shows in every report, aggregates included.
// Where part of the subject's time is someone else's work (the present,
// which on Windows is the system's blit), a clock of that part gives a
// second counter, "ratio_own": the same median without it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchloop {

namespace detail {
inline double median(std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}
}  // namespace detail

// excludedSeconds() returns the seconds spent so far in the part left out
// of "ratio_own" (nullptr: no such part). settle(), where given, runs
// untimed before each iteration: what the subject left to a thread of its
// own ends before the baseline is timed, so that it slows neither side.
// Its time per iteration is the counter "settle_us".
template <class Baseline, class Subject>
void timeAgainst(benchmark::State& state, Baseline&& baseline, Subject&& subject,
                 double (*excludedSeconds)() = nullptr, void (*settle)() = nullptr) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios, ownRatios;
    double baselineSeconds = 0, settleSeconds = 0;
    bool subjectFirst = false;
    auto settleUntimed = [&] {
        if (!settle) return;
        const auto s0 = Clock::now();
        settle();
        settleSeconds += std::chrono::duration<double>(Clock::now() - s0).count();
    };
    auto timed = [](auto&& work) {
        const auto t0 = Clock::now();
        work();
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        settleUntimed();
        double base = 0, measured = 0, excluded = 0;
        auto runSubject = [&] {
            const double excludedBefore = excludedSeconds ? excludedSeconds() : 0;
            measured = timed(subject);
            if (excludedSeconds) excluded = excludedSeconds() - excludedBefore;
        };
        if (subjectFirst) {
            runSubject();
            settleUntimed();  // the subject's thread ends before the baseline is timed
            base = timed(baseline);
        } else {
            base = timed(baseline);
            runSubject();
        }
        subjectFirst = !subjectFirst;
        baselineSeconds += base;
        if (ratios.size() < (1u << 16)) {
            ratios.push_back(measured / base);
            if (excludedSeconds) ownRatios.push_back((measured - excluded) / base);
        }
        state.SetIterationTime(measured);
    }
    if (ratios.empty()) return;
    state.counters["ratio"] = detail::median(ratios);
    if (!ownRatios.empty()) state.counters["ratio_own"] = detail::median(ownRatios);
    state.counters["baseline_us"] = baselineSeconds * 1e6 / static_cast<double>(state.iterations());
    if (settle) state.counters["settle_us"] = settleSeconds * 1e6 / static_cast<double>(state.iterations());
}

}  // namespace benchloop
