// A whole game, splash to making scene and home again, played by the real binary as a child
// would tap it: the time of every scene change (last frame of the old scene to the first of
// the new) and the peak resident memory, headless on a first start ever (no rasters kept from
// earlier runs) and again, and, when a display is there, again in a real window, beside a
// plain SDL program presenting one cleared frame of the same size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "bench/support/Figures.h"
#include "bench/support/Game.h"

namespace {

namespace fs = std::filesystem;

// cache: the game's cache folder (rasters kept between runs): fresh for a first start ever.
void Measure(bool windowed, const fs::path& cache, const std::string& start,
             benchmark::State& state) {
    const std::string where = (windowed ? "window," : "headless,") + start;
    const fs::path dir = fs::temp_directory_path() / ("vz-bench-game-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto run = vz::bench::RunGame(vz::bench::WholeGameArguments(dir.string()), windowed,
                                        {"XDG_CACHE_HOME=" + cache.string()});
    fs::remove_all(dir);
    const auto plain = vz::bench::RunPlain(540, 960, windowed);
    if (!run.ok || !plain.ok) {
        state.SkipWithError(("the " + where + " run failed").c_str());
        return;
    }
    // Each scene's first entrance, and the slowest of all (the loading scene comes five times).
    std::map<std::string, double> first;
    double slowest = 0;
    for (const auto& change : vz::bench::SceneChanges(run.frames)) {
        first.emplace(change.scene, change.ms);
        slowest = std::max(slowest, change.ms);
    }
    for (const auto& [scene, ms] : first) {
        std::string name = "scene_change_ms{";
        name.append(where).append(",").append(scene).append("}");
        vz::bench::Figure(name, ms, "ms");
    }
    vz::bench::Figure("scene_change_slowest_ms{" + where + "}", slowest, "ms");
    vz::bench::Figure("peak_memory_mb{" + where + "}", run.peakMb, "MB");
    vz::bench::Figure("plain_sdl_peak_memory_mb{" + where + "}", plain.peakMb, "MB");
    vz::bench::Figure("peak_memory_over_plain_sdl_mb{" + where + "}", run.peakMb - plain.peakMb,
                      "MB");
    vz::bench::Figure("peak_memory_vs_plain_sdl{" + where + "}", run.peakMb / plain.peakMb,
                      "ratio");
}

void WholeGame(benchmark::State& state) {
    const fs::path cache =
        fs::temp_directory_path() / ("vz-bench-cache-" + std::to_string(getpid()));
    fs::remove_all(cache);
    for (auto _ : state) {
        Measure(false, cache, "first", state);
        Measure(false, cache, "again", state);
        if (vz::bench::HaveDisplay()) Measure(true, cache, "again", state);
    }
    fs::remove_all(cache);
}

}  // namespace

BENCHMARK(WholeGame)->Iterations(1)->Unit(benchmark::kMillisecond);

VZ_BENCHMARK_MAIN();
