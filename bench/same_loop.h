#pragma once
// A benchmark's subject timed against its baseline in the same loop: each
// iteration runs the baseline and then the subject, so both see the machine
// in the same moment. The reported time is the subject's; the counter
// "ratio" is the median over the iterations of subject time / baseline
// time, which a busy machine disturbs far less than two separate runs. It
// is an ordinary counter, so it shows in every report, aggregates included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchloop {

template <class Baseline, class Subject>
void timeAgainst(benchmark::State& state, Baseline&& baseline, Subject&& subject) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    double baselineSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        baseline();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        subject();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double base = std::chrono::duration<double>(t1 - t0).count();
        const double measured = std::chrono::duration<double>(t2 - t1).count();
        baselineSeconds += base;
        if (ratios.size() < (1u << 16)) ratios.push_back(measured / base);
        state.SetIterationTime(measured);
    }
    if (ratios.empty()) return;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["baseline_us"] = baselineSeconds * 1e6 / static_cast<double>(state.iterations());
}

}  // namespace benchloop
