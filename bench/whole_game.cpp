// A whole game, splash to making scene and home again, played by the real binary as a child
// would tap it: the time of every scene change (last frame of the old scene to the first of
// the new) and the peak resident memory, headless on a first start ever (no rasters kept from
// earlier runs) and again, and, when a display is there, again in a real window, beside a
// plain SDL program presenting one cleared frame of the same size. Then two whole rounds played
// by the game's bot (selection, making, decoration, eating, twice), headless and in a window,
// the window's with its sound through SDL's disk driver (written to a file, as no sound card is
// here): the peak resident memory and each round's median, beside a plain SDL program drawing
// textured, blended quads, the driver's own cost of textured drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/support/Figures.h"
#include "bench/support/Game.h"
#include "engine/core/Log.h"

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

void TwoRounds(bool windowed, const fs::path& cache, benchmark::State& state) {
    const std::string where = windowed ? "window" : "headless";
    const fs::path dir =
        fs::temp_directory_path() / ("vz-bench-rounds-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> env{"XDG_CACHE_HOME=" + cache.string()};
    if (windowed) {
        env.emplace_back("SDL_AUDIODRIVER=disk");
        env.push_back("SDL_DISKAUDIOFILE=" + (dir / "sound.raw").string());
    }
    const auto run = vz::bench::RunGame(vz::bench::TwoRoundsArguments((dir / "settings").string()),
                                        windowed, env);
    fs::remove_all(dir);
    // About what the game's played frames draw: a thousand quads covering two outputs.
    const auto plain = vz::bench::RunPlainQuads(540, 960, windowed, 1000, 2.0, 120);
    const std::vector<double> rounds = vz::bench::RoundMedians(run);
    if (!run.ok || !plain.ok || rounds.size() < 2) {
        const std::string why = !run.ok     ? "the game did not end well"
                                : !plain.ok ? "the plain program did not run"
                                            : vz::Cat(rounds.size(), " rounds were seen");
        state.SkipWithError(("the " + where + " two rounds failed: " + why).c_str());
        return;
    }
    const std::string key = "{" + where + ",two rounds}";
    vz::bench::Figure("peak_memory_mb" + key, run.peakMb, "MB");
    vz::bench::Figure("plain_textured_peak_memory_mb" + key, plain.peakMb, "MB");
    vz::bench::Figure("peak_memory_over_plain_textured_mb" + key, run.peakMb - plain.peakMb, "MB");
    vz::bench::Figure("peak_memory_vs_plain_textured" + key, run.peakMb / plain.peakMb, "ratio");
    for (size_t r = 0; r < rounds.size(); ++r) {
        vz::bench::Figure(vz::Cat("round_median_memory_mb{", where, ",round ", r + 1, "}"),
                          rounds[r], "MB");
    }
    // Steady: the second round, once every scene has been seen.
    vz::bench::Figure("steady_memory_over_plain_textured_mb" + key, rounds[1] - plain.peakMb, "MB");
    vz::bench::Figure("round_two_over_round_one_mb" + key, rounds[1] - rounds[0], "MB");
}

void WholeGame(benchmark::State& state) {
    const fs::path cache =
        fs::temp_directory_path() / ("vz-bench-cache-" + std::to_string(getpid()));
    fs::remove_all(cache);
    for (auto _ : state) {
        Measure(false, cache, "first", state);
        Measure(false, cache, "again", state);
        if (vz::bench::HaveDisplay()) Measure(true, cache, "again", state);
        TwoRounds(false, cache, state);
        if (vz::bench::HaveDisplay()) TwoRounds(true, cache, state);
    }
    fs::remove_all(cache);
}

}  // namespace

BENCHMARK(WholeGame)->Iterations(1)->Unit(benchmark::kMillisecond);

VZ_BENCHMARK_MAIN();
