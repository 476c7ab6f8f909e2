// Time from process start to the first presented frame of the real game (the splash, with its
// content, fonts, sound and scene loaded as a player's start loads them), beside a plain SDL
// program presenting one cleared frame of the same size. In a real window when a display is
// there (scripts/bench starts Xvfb), headless otherwise; on a first start ever (no rasters
// kept from earlier runs), on the second start and on a later one. The second is told apart:
// Mesa's llvmpipe, whose shader cache lives in the same cache folder, compiles part of the first
// frame's code again on the second and the third start, and finds all of it from the fourth on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/Figures.h"
#include "bench/support/Game.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 9;

// The game's cache folder (rasters kept between runs), the benchmark's own.
const fs::path& Cache() {
    static const fs::path cache =
        fs::temp_directory_path() / ("vz-bench-first-frame-" + std::to_string(getpid()));
    return cache;
}

// fresh: a first start ever, with nothing kept from earlier runs.
double OursMs(bool windowed, bool fresh = false) {
    if (fresh) fs::remove_all(Cache());
    const auto run = vz::bench::RunGame({"--quit-after", "0.05"}, windowed,
                                        {"XDG_CACHE_HOME=" + Cache().string()});
    if (!run.ok || run.frames.empty()) return -1;
    return (run.frames.front().ns - run.startNs) / 1e6;
}

double PlainMs(bool windowed) {
    const auto run = vz::bench::RunPlain(540, 960, windowed);
    if (!run.ok) return -1;
    return (std::stoll(run.out) - run.startNs) / 1e6;
}

void FirstFrame(benchmark::State& state) {
    const bool windowed = vz::bench::HaveDisplay();
    std::vector<double> ours, second, fresh, plain;
    OursMs(windowed);  // once each to warm the file cache
    PlainMs(windowed);
    for (auto _ : state) {
        // Alternating keeps drift in the machine's load from favouring either side.
        for (int i = 0; i < kRuns; ++i) {
            const double f = OursMs(windowed, true), s = OursMs(windowed);
            OursMs(windowed);  // the third, still compiling some
            const double a = OursMs(windowed), b = PlainMs(windowed);
            if (a < 0 || b < 0 || f < 0 || s < 0) {
                state.SkipWithError("a child failed to present a frame");
                return;
            }
            ours.push_back(a);
            second.push_back(s);
            fresh.push_back(f);
            plain.push_back(b);
        }
    }
    fs::remove_all(Cache());
    const double oursMs = vz::bench::Median(ours), plainMs = vz::bench::Median(plain);
    const double freshMs = vz::bench::Median(fresh), secondMs = vz::bench::Median(second);
    state.counters["ours_ms"] = oursMs;
    state.counters["plain_ms"] = plainMs;
    const std::string where = windowed ? "window" : "headless";
    vz::bench::Figure("first_frame_ms{" + where + "}", oursMs, "ms");
    vz::bench::Figure("plain_sdl_first_frame_ms{" + where + "}", plainMs, "ms");
    vz::bench::Figure("first_frame_vs_plain_sdl{" + where + "}", oursMs / plainMs, "ratio");
    vz::bench::Figure("first_frame_ms{" + where + ",second start}", secondMs, "ms");
    vz::bench::Figure("first_frame_vs_plain_sdl{" + where + ",second start}", secondMs / plainMs,
                      "ratio");
    vz::bench::Figure("first_frame_ms{" + where + ",first start}", freshMs, "ms");
    vz::bench::Figure("first_frame_vs_plain_sdl{" + where + ",first start}", freshMs / plainMs,
                      "ratio");
}

}  // namespace

BENCHMARK(FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

VZ_BENCHMARK_MAIN();
