#pragma once

#include <benchmark/benchmark.h>

// Reports the time a pixel as the counter "per_pixel", for `pixels` pixels an iteration.
inline void CountPerPixel(benchmark::State& state, double pixels) {
    state.counters["per_pixel"] =
        benchmark::Counter(pixels * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
