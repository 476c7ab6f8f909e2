// The parental gate against a child who taps anywhere: a seeded random tapper over the whole
// window of the main menu, at a child's pace, through the real pointer path, for many simulated
// hours (tests/support/RandomTapper.h). Reports links opened per thousand gates shown and per
// hour of tapping, and how many gates an hour the tapper met.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "bench/support/Figures.h"
#include "engine/core/Log.h"
#include "tests/support/RandomTapper.h"

namespace vz {
namespace {

// The mean of a Poisson count that would show `seen` or fewer only one time in twenty: what the
// count seen says at most, at 95 %.
double UpperBound95(long seen) {
    auto atMost = [seen](double mean) {
        double term = std::exp(-mean), sum = term;
        for (long k = 1; k <= seen; ++k) sum += term *= mean / double(k);
        return sum;
    };
    double low = 0, high = 10.0 + 3.0 * double(seen);
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        (atMost(mid) > 0.05 ? low : high) = mid;
    }
    return high;
}

// What an hour of the tapper costs to simulate, so the figure's run time is known.
void BM_TapperHour(benchmark::State& state) {
    Log::SetEcho(false);
    for (auto _ : state) benchmark::DoNotOptimize(test::RunRandomTapper(99, 1).taps);
    Log::SetEcho(true);
}
BENCHMARK(BM_TapperHour)->Unit(benchmark::kMillisecond)->Iterations(3);

void Figures() {
    Log::SetEcho(false);
    constexpr double kHours = 400;
    test::TapperFigures all;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        const test::TapperFigures run = test::RunRandomTapper(seed, kHours / 4);
        all.hours += run.hours;
        all.taps += run.taps;
        all.gatesAsked += run.gatesAsked;
        all.gatesLocked += run.gatesLocked;
        all.misses += run.misses;
        all.strays += run.strays;
        all.links += run.links;
        all.menuReturns += run.menuReturns;
    }
    Log::SetEcho(true);
    bench::Figure("gate tapper hours", all.hours, "h");
    bench::Figure("gate tapper taps", double(all.taps), "taps");
    bench::Figure("gate tapper gates asked", double(all.gatesAsked), "gates");
    bench::Figure("gate tapper gates shut", double(all.gatesLocked), "gates");
    bench::Figure("gate tapper misses", double(all.misses), "misses");
    bench::Figure("gate tapper misses beside the keys", double(all.strays), "misses");
    bench::Figure("gate tapper links", double(all.links), "links");
    bench::Figure("gate tapper links per thousand gates", all.LinksPerThousandGates(),
                  "links/1000 gates");
    bench::Figure("gate tapper links per thousand gates, 95% bound",
                  all.gatesAsked ? 1000.0 * UpperBound95(all.links) / double(all.gatesAsked) : 0,
                  "links/1000 gates");
    bench::Figure("gate tapper links per hour", all.LinksPerHour(), "links/h");
    bench::Figure("gate tapper links per hour, 95% bound", UpperBound95(all.links) / all.hours,
                  "links/h");
    bench::Figure("gate tapper gates per hour", all.GatesPerHour(), "gates/h");
}

}  // namespace
}  // namespace vz

VZ_BENCHMARK_MAIN_WITH(vz::Figures)
