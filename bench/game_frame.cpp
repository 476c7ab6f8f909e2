// Each scene of the game after its first second, at phone size (540 x 960) and at 1080 x 1920:
// the time of a whole frame (update, draw, present, until the driver has drawn it) and the
// heap allocations it makes, beside a plain SDL program presenting a cleared frame of the same
// size in the same process. Each scene is measured as the game shows it, after a pause that
// prepared what it showed last time; its first visit's allocations are reported beside.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/Figures.h"
#include "bench/support/Game.h"
#include "bench/support/GlFinish.h"
#include "engine/backend/Device.h"
#include "engine/backend/Servers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Toasts.h"

namespace {

constexpr int kSettleFrames = 60, kFrames = 120;
const vz::Color kClear{1, 1, 1, 1};

using vz::bench::Finish;
using vz::bench::GlFinish;

template <class F>
double Milliseconds(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct PlainClear {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    PlainClear(int width, int height) {
        window = SDL_CreateWindow("plain", 0, 0, width, height, SDL_WINDOW_OPENGL);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    }
    ~PlainClear() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    void Frame(Finish finish) {
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        finish();
    }
};

// One visit to a scene: the frames after its first second, with their median time and heap
// allocations per frame. False when the scene cannot be loaded.
struct Visit {
    std::vector<double> ms;
    double allocations = 0;
    vz::backend::Device::FrameCounts last;  // the driver's work in its last frame
};
bool VisitScene(const std::string& scene, int width, int height, vz::backend::Device& device,
                vz::backend::SdlRenderServer& server, Finish finish, Visit& out) {
    auto world = std::make_unique<vz::World>();
    world->camera().SetScreen({width, height, 96});
    vz::MainThread::AttachTo(*world);
    vz::Toasts::AttachTo(*world);
    world->AddSystem(vz::SystemPhase::Render, [&](vz::World&) { device.BeginFrame(kClear); });
    world->AddSystem(vz::SystemPhase::Present, [&](vz::World&) {
        device.EndFrame();
        server.EndOfFrame();
    });
    world->AddSceneLoadedHook(
        [&](const vz::SceneInfo& loaded) { server.SceneStarted(loaded.name); });
    if (!world->LoadSceneNow(scene)) return false;
    auto frame = [&] {
        world->Step(1 / 60.0f);
        finish();
    };
    for (int i = 0; i < kSettleFrames; ++i) frame();
    out.ms.clear();
    out.ms.reserve(kFrames);  // so the measuring allocates nothing while it counts
    // Only frames that stay in this scene count: the splash moves on by itself.
    const auto allocationsBefore = vz::AllocationCount();
    int counted = 0;
    for (int i = 0; i < kFrames && world->activeScene().name == scene; ++i, ++counted)
        out.ms.push_back(Milliseconds(frame));
    out.allocations = counted ? double(vz::AllocationCount() - allocationsBefore) / counted : 0;
    out.last = device.LastFrameCounts();
    return true;
}

// As the loading scene and the splash do before the scene they lead to: the pictures that
// scene showed last time are made ready before it starts.
void PrepareAsAPauseWould(const std::string& scene, vz::backend::SdlRenderServer& server) {
    server.PrepareScene(scene, {}, vz::PictureReadiness::Uploaded);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    do {
        server.EndOfFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    } while (server.Preparing() && std::chrono::steady_clock::now() < deadline);
}

void Scenes(int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string error;
    auto device =
        vz::backend::Device::Create({.width = width, .height = height, .headless = true}, &error);
    if (!device) return;
    // Looked up while our renderer's context is current; GL's entry points are per context.
    const Finish finish = GlFinish();
    // A picture cache of the run's own, with workers, as the game has: each scene is visited
    // once to be recorded, then again after the pause that leads to it in the game.
    const std::filesystem::path cache = std::filesystem::temp_directory_path() /
                                        ("vz-bench-game-frame-" + std::to_string(getpid()));
    std::filesystem::remove_all(cache);
    std::vector<std::string> scenes;
    {
        vz::World probe;
        scenes = probe.buildList();
    }
    {
        vz::backend::SdlRenderServer server(*device, cache.string(), 2);
        vz::RenderServer::Install(&server);
        // Made once and kept: a window made and destroyed between scenes loses our renderer
        // its context on the offscreen driver.
        PlainClear plain(width, height);
        // VZ_BENCH_SCENE=NAME measures that scene alone, for studying one under a profiler.
        const char* only = std::getenv("VZ_BENCH_SCENE");
        for (const std::string& scene : scenes) {
            if (only && scene != only) continue;
            Visit first, prepared;
            if (!VisitScene(scene, width, height, *device, server, finish, first)) continue;
            PrepareAsAPauseWould(scene, server);
            VisitScene(scene, width, height, *device, server, finish, prepared);
            std::vector<double> plainMs;
            if (plain.renderer) {
                for (int i = 0; i < 30; ++i)
                    plainMs.push_back(Milliseconds([&] { plain.Frame(finish); }));
            }
            const double median = vz::bench::Median(prepared.ms);
            const std::string key = "{" + scene + "," + size + "}";
            vz::bench::Figure("frame_ms" + key, median, "ms");
            vz::bench::Figure("frames_per_second" + key, median > 0 ? 1000 / median : 0, "fps");
            vz::bench::Figure("frame_vs_plain_sdl_clear" + key, median / vz::bench::Median(plainMs),
                              "ratio");
            vz::bench::Figure("allocations_per_frame" + key, prepared.allocations, "count");
            vz::bench::Figure("draw_calls_per_frame" + key, prepared.last.batches, "count");
            vz::bench::Figure("clears_per_frame" + key, prepared.last.clears, "count");
            vz::bench::Figure("allocations_per_frame{" + scene + "," + size + ",first visit}",
                              first.allocations, "count");
        }
        vz::RenderServer::Install(nullptr);
    }
    std::filesystem::remove_all(cache);
}

void GameFrame(benchmark::State& state) {
    vz::Log::SetEcho(std::getenv("VZ_BENCH_ECHO") != nullptr);
    for (auto _ : state) {
        Scenes(540, 960);
        Scenes(1080, 1920);
    }
}

}  // namespace

BENCHMARK(GameFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

VZ_BENCHMARK_MAIN();
