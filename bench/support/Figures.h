// Shared by the benchmark programs: a global allocation counter and the `figure:` lines that
// every program prints at its end, so figures can be compared from run to run.
#pragma once

#include <cstdint>
#include <string>

namespace vz::bench {

// Number of heap allocations made by this process so far (operator new is counted).
std::uint64_t AllocationCount();

// Records a figure; PrintFigures() writes them all as `figure: NAME = VALUE UNIT`.
void Figure(const std::string& name, double value, const std::string& unit);
void PrintFigures();

}  // namespace vz::bench

// Runs the registered benchmarks, then prints the figures. Use instead of BENCHMARK_MAIN().
#define VZ_BENCHMARK_MAIN()                                          \
    int main(int argc, char** argv) {                               \
        ::benchmark::Initialize(&argc, argv);                       \
        ::benchmark::RunSpecifiedBenchmarks();                      \
        ::benchmark::Shutdown();                                    \
        ::vz::bench::PrintFigures();                                \
        return 0;                                                   \
    }
