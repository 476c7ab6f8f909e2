// Shared by the benchmark programs: the `figure:` lines that every program prints at its end, so
// figures can be compared from run to run, and the allocation count (bench/support/Allocations.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/support/Allocations.h"

namespace vz::bench {

// Records a figure; PrintFigures() writes them all as `figure: NAME = VALUE UNIT`.
void Figure(const std::string& name, double value, const std::string& unit);
void PrintFigures();

// Nanoseconds per item of `run`, which does `count` items once (for figures measured outside
// Google Benchmark's loop, so they print however the benchmarks were filtered).
template <class F>
double NsPer(int count, F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / count;
}

}  // namespace vz::bench

// Runs the registered benchmarks, then prints the figures. Use instead of BENCHMARK_MAIN().
#define VZ_BENCHMARK_MAIN() VZ_BENCHMARK_MAIN_WITH([] {})

// The same, running `measure` (figures measured outside Google Benchmark's loop, so they are
// printed however the benchmarks were filtered) before printing.
#define VZ_BENCHMARK_MAIN_WITH(measure)        \
    int main(int argc, char** argv) {          \
        ::benchmark::Initialize(&argc, argv);  \
        ::benchmark::RunSpecifiedBenchmarks(); \
        ::benchmark::Shutdown();               \
        (measure)();                           \
        ::vz::bench::PrintFigures();           \
        return 0;                              \
    }
