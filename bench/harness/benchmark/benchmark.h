/*
 * Holds a small benchmark runner whose parts meet in one registry. During static initialisation
 * each BENCHMARK line adds a Benchmark to it, and the chained setters adjust that entry before
 * main starts. runMain then reads the options and walks the registry; every entry expands its
 * argument sets and calls its function with a new State per attempt. The function's range-for loop
 * drives the clock and the iteration count inside that State, from which the result line is
 * printed.
 */
#pragma once
// The part of Google Benchmark's interface that the benchmarks of the
// product use, for the Windows build, where Google Benchmark is not at hand
// for mingw: a benchmark function is run with more and more iterations until
// its time reaches the minimum (0.5 s, or MinTime, or
// --benchmark_min_time=S), or with the fixed Iterations; then one line gives
// its time per iteration, the iterations, its counters and its label.
// --benchmark_filter=REGEX picks the benchmarks by name. The options may also
// come in VELMORA_BENCH_ARGS, separated by spaces: a window benchmark's
// command line is the program's own there, and an argument a file to open.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

// The values index kUnits and kScale in Benchmark::print, so the order here and in those tables
// must stay the same.
enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond };

struct Counter {
    // Not explicit, so that a benchmark can assign a plain number or bool to
    // state.counters["name"].
    Counter(double v = 0) : value(v) {}
    double value;
};

template <class T>
inline void DoNotOptimize(T const& value) {
    // Emits no instruction, but tells the compiler that the value and memory are read here, so the
    // work that produced them can't be dropped.
    asm volatile("" : : "r,m"(value) : "memory");
}
template <class T>
inline void DoNotOptimize(T& value) {
    asm volatile("" : "+r,m"(value) : : "memory");
}
inline void ClobberMemory() { asm volatile("" : : : "memory"); }

class State {
    using Clock = std::chrono::steady_clock;

public:
    State(int64_t iterations, std::vector<int64_t> ranges, bool manualTime)
        : wanted_(iterations), ranges_(std::move(ranges)), manualTime_(manualTime) {}

    // What `for (auto _ : state)` needs: the clock runs from the first
    // step to the last.
    struct Value {
        ~Value() {}  // not trivial: an unused loop variable draws no warning
    };
    class Iterator {
    public:
        explicit Iterator(State* state) : state_(state) {}
        Value operator*() const { return {}; }
        Iterator& operator++() {
            ++state_->done_;
            return *this;
        }
        // Ignores its argument: the loop ends by count or by a skip, not by position. The check
        // that ends it also stops the clock, so code after the loop is untimed.
        bool operator!=(const Iterator&) const {
            if (state_->done_ < state_->wanted_ && !state_->skipped_) return true;
            state_->stop_ = Clock::now();
            return false;
        }

    private:
        State* state_;
    };
    Iterator begin() {
        // The clock starts here, so whatever the benchmark sets up before its loop isn't measured.
        start_ = Clock::now();
        return Iterator(this);
    }
    Iterator end() { return Iterator(this); }

    int64_t iterations() const { return done_; }
    int64_t range(size_t i = 0) const { return ranges_.at(i); }
    // Adds up over the iterations; print divides the sum by their number.
    void SetIterationTime(double seconds) { manualSeconds_ += seconds; }
    void SetBytesProcessed(int64_t bytes) { bytes_ = bytes; }
    void SetLabel(const std::string& label) { label_ = label; }
    // Doesn't leave the benchmark function: a running loop ends at its next check, and a caller
    // that skips before its loop has to return itself.
    void SkipWithError(const char* message) {
        skipped_ = true;
        error_ = message;
    }

    // For the report.
    double seconds() const {
        // With manual time only the reported seconds count, also towards the minimum time, so a
        // run with much untimed work lasts longer than that minimum.
        return manualTime_ ? manualSeconds_ : std::chrono::duration<double>(stop_ - start_).count();
    }
    bool skipped() const { return skipped_; }
    const std::string& label() const { return label_; }
    const std::string& error() const { return error_; }
    int64_t bytesProcessed() const { return bytes_; }

    std::map<std::string, Counter> counters;

private:
    int64_t wanted_, done_ = 0;
    std::vector<int64_t> ranges_;
    bool manualTime_;
    double manualSeconds_ = 0;
    Clock::time_point start_{}, stop_{};
    int64_t bytes_ = 0;
    std::string label_, error_;
    bool skipped_ = false;
};

namespace internal {

class Benchmark {
public:
    Benchmark(std::string name, std::function<void(State&)> run) : name_(std::move(name)), run_(std::move(run)) {}
    Benchmark* Arg(int64_t a) { return Args({a}); }
    // Each call adds one more run of the function, with these values as range(0), range(1) and so
    // on.
    Benchmark* Args(const std::vector<int64_t>& a) {
        argSets_.push_back(a);
        return this;
    }
    Benchmark* ArgNames(const std::vector<std::string>& names) {
        argNames_ = names;
        return this;
    }
    template <class F>
    Benchmark* Apply(F&& f) {
        f(this);
        return this;
    }
    Benchmark* Iterations(int64_t n) {
        iterations_ = n;
        return this;
    }
    Benchmark* MinTime(double seconds) {
        minTime_ = seconds;
        return this;
    }
    Benchmark* Unit(TimeUnit unit) {
        unit_ = unit;
        return this;
    }
    Benchmark* UseManualTime() {
        manualTime_ = true;
        return this;
    }

    void runAll(const std::regex& filter, double defaultMinTime) const {
        // Without argument sets, one empty set still gives the function a single run.
        const std::vector<std::vector<int64_t>> sets = argSets_.empty() ? std::vector<std::vector<int64_t>>{{}} : argSets_;
        for (const std::vector<int64_t>& args : sets) {
            std::string name = name_;
            for (size_t i = 0; i < args.size(); ++i)
                name += "/" + (i < argNames_.size() ? argNames_[i] + ":" : std::string()) + std::to_string(args[i]);
            // The filter is searched for in the full name, arguments included: "level:3" picks
            // BM_EncodePng/level:3/... but not its other levels.
            if (std::regex_search(name, filter)) runOne(name, args, defaultMinTime);
        }
    }

private:
    void runOne(const std::string& name, const std::vector<int64_t>& args, double defaultMinTime) const {
        const double minTime = minTime_ > 0 ? minTime_ : defaultMinTime;
        int64_t n = iterations_ > 0 ? iterations_ : 1;
        for (;;) {
            // Every attempt calls the whole function again, setup included, with fresh counts and
            // counters; only the last attempt is printed.
            State state(n, args, manualTime_);
            run_(state);
            const double seconds = state.seconds();
            if (state.skipped() || iterations_ > 0 || seconds >= minTime || n >= int64_t(1) << 30) {
                print(name, state);
                return;
            }
            // As Google Benchmark grows them: to about 1.4 times what the
            // minimum needs, at most ten times as many.
            const double perIteration = seconds / double(n);
            // With a minimum of 0.5 s and 0.01 s per iteration, about 70 are needed: n goes from 1
            // to 10 (the tenfold limit), then to about 70, which takes some 0.7 s and ends the
            // search.
            const double needed = perIteration > 0 ? 1.4 * minTime / perIteration : double(n) * 10;
            // n + 1 keeps the count growing when the estimate rounds down: one iteration of 0.4 s
            // gives 1.75, cut to 1, so 2 are run next.
            n = std::max<int64_t>(n + 1, std::min<int64_t>(n * 10, static_cast<int64_t>(needed)));
        }
    }

    void print(const std::string& name, const State& state) const {
        if (state.skipped()) {
            std::printf("%-60s ERROR: %s\n", name.c_str(), state.error().c_str());
            return;
        }
        static const char* const kUnits[] = {"ns", "us", "ms"};
        static const double kScale[] = {1e9, 1e6, 1e3};
        // At least 1, so that a function that never entered its loop doesn't divide by zero.
        const double iterations = double(std::max<int64_t>(1, state.iterations()));
        std::printf("%-60s %12.3f %s %10lld", name.c_str(), state.seconds() / iterations * kScale[unit_], kUnits[unit_],
                    static_cast<long long>(state.iterations()));
        for (const auto& [counter, value] : state.counters) std::printf(" %s=%.4g", counter.c_str(), value.value);
        // The bytes are the total of the run, hence divided by its whole time and not by the time
        // per iteration.
        if (state.bytesProcessed() > 0 && state.seconds() > 0)
            std::printf(" bytes_per_second=%.4gM/s", double(state.bytesProcessed()) / state.seconds() / 1048576.0);
        if (!state.label().empty()) std::printf(" %s", state.label().c_str());
        std::printf("\n");
        std::fflush(stdout);
    }

    std::string name_;
    std::function<void(State&)> run_;
    std::vector<std::vector<int64_t>> argSets_;
    std::vector<std::string> argNames_;
    int64_t iterations_ = 0;
    double minTime_ = 0;
    TimeUnit unit_ = kNanosecond;
    bool manualTime_ = false;
};

// A local static exists from its first use, whatever the order of the static initialisers that
// call this. The unique_ptr keeps each Benchmark at its address while the vector grows, so
// pointers handed out by add stay valid.
inline std::vector<std::unique_ptr<Benchmark>>& registered() {
    static std::vector<std::unique_ptr<Benchmark>> all;
    return all;
}

inline Benchmark* add(std::string name, std::function<void(State&)> run) {
    registered().push_back(std::make_unique<Benchmark>(std::move(name), std::move(run)));
    return registered().back().get();
}

// Runs the benchmarks that the command line's filter picks.
inline int runMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const char* more = std::getenv("VELMORA_BENCH_ARGS")) {
        std::string word;
        // The terminating null is handled like a space, so the last word is stored before the loop
        // ends; repeated spaces yield no empty words. These options come after the command line's
        // and win over the same option there.
        for (const char* c = more;; ++c) {
            if (*c && *c != ' ') {
                word += *c;
                continue;
            }
            if (!word.empty()) args.push_back(word);
            word.clear();
            if (!*c) break;
        }
    }
    std::regex filter(".");
    double minTime = 0.5;
    for (const std::string& arg : args) {
        if (arg.rfind("--benchmark_filter=", 0) == 0)
            filter = std::regex(arg.substr(19));
        else if (arg.rfind("--benchmark_min_time=", 0) == 0)
            minTime = std::atof(arg.c_str() + 21);
        else {
            std::fprintf(stderr, "%s: unknown option %s (--benchmark_filter=REGEX, --benchmark_min_time=S)\n",
                         argv[0], arg.c_str());
            return 1;
        }
    }
    std::printf("%-60s %15s %10s  counters\n", "Benchmark", "Time", "Iterations");
    for (const auto& benchmark : registered()) benchmark->runAll(filter, minTime);
    return 0;
}

}  // namespace internal

}  // namespace benchmark

// The extra level lets __LINE__ expand to its number before ## joins it.
#define VELMORA_BENCH_CONCAT2(a, b) a##b
#define VELMORA_BENCH_CONCAT(a, b) VELMORA_BENCH_CONCAT2(a, b)
// Ends without a semicolon so that ->Arg(...) and the other setters can continue the initialiser.
// The line number in the variable's name allows one BENCHMARK per source line.
#define BENCHMARK(function)                                                             \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* VELMORA_BENCH_CONCAT( \
        velmoraBenchmark_, __LINE__) = ::benchmark::internal::add(#function, function)
#define BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return ::benchmark::internal::runMain(argc, argv); }
