#pragma once
// The benchmarks' convention: a benchmark with a goal measures its baseline in the same run
// and reports state.counters["ratio"] = its own time / the baseline's time; the goal (for
// example "at most 3") is written in the benchmark's opening comment.
#include <algorithm>
#include <chrono>
#include <limits>

// Seconds per call of fn: the best of several batches, the least disturbed measurement.
template <class F> double BestSecondsPerRun(F&& fn, int runs = 20, int batches = 7) {
    double best = std::numeric_limits<double>::max();
    for (int b = 0; b < batches; ++b) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i) fn();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count() / runs);
    }
    return best;
}
