// Each scene of the game after its first second, at phone size (540 x 960) and at 1080 x 1920:
// the time of a whole frame (update, draw, present, until the driver has drawn it) and the
// heap allocations it makes, beside a plain SDL program presenting a cleared frame of the same
// size in the same process.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Figures.h"
#include "bench/support/Game.h"
#include "engine/backend/Device.h"
#include "engine/backend/Servers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Toasts.h"

namespace {

constexpr int kSettleFrames = 60, kFrames = 120;
const vz::Color kClear{1, 1, 1, 1};

using Finish = void (*)();
Finish GlFinish() {
    auto finish = SDL_GL_GetCurrentContext()
                      ? reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))
                      : nullptr;
    return finish ? finish : [] {};
}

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

void Scenes(int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string error;
    auto device =
        vz::backend::Device::Create({.width = width, .height = height, .headless = true}, &error);
    if (!device) return;
    // Looked up while our renderer's context is current; GL's entry points are per context.
    const Finish finish = GlFinish();
    vz::backend::SdlRenderServer server(*device);
    vz::RenderServer::Install(&server);
    std::vector<std::string> scenes;
    {
        vz::World probe;
        scenes = probe.buildList();
    }
    // Made once and kept: a window made and destroyed between scenes loses our renderer its
    // context on the offscreen driver.
    PlainClear plain(width, height);
    std::vector<double> plainMs;
    if (plain.renderer) {
        for (int i = 0; i < 30; ++i) plainMs.push_back(Milliseconds([&] { plain.Frame(finish); }));
    }
    for (const std::string& scene : scenes) {
        auto world = std::make_unique<vz::World>();
        world->camera().SetScreen({width, height, 96});
        vz::MainThread::AttachTo(*world);
        vz::Toasts::AttachTo(*world);
        world->AddSystem(vz::SystemPhase::Render, [&](vz::World&) { device->BeginFrame(kClear); });
        world->AddSystem(vz::SystemPhase::Present, [&](vz::World&) {
            device->EndFrame();
            server.EndOfFrame();
        });
        if (!world->LoadSceneNow(scene)) continue;
        auto frame = [&] {
            world->Step(1 / 60.0f);
            finish();
        };
        for (int i = 0; i < kSettleFrames; ++i) frame();
        std::vector<double> ms;
        ms.reserve(kFrames);  // so the measuring allocates nothing while it counts
        // Only frames that stay in this scene count: the splash moves on by itself.
        const auto allocationsBefore = vz::bench::AllocationCount();
        int counted = 0;
        for (int i = 0; i < kFrames && world->activeScene().name == scene; ++i, ++counted)
            ms.push_back(Milliseconds(frame));
        const double allocations =
            counted ? double(vz::bench::AllocationCount() - allocationsBefore) / counted : 0;
        world.reset();
        PlainClear plain(width, height);
        std::vector<double> plainMs;
        if (plain.renderer) {
            const Finish plainFinish = GlFinish();
            for (int i = 0; i < 30; ++i)
                plainMs.push_back(Milliseconds([&] { plain.Frame(plainFinish); }));
        }
        const double median = vz::bench::Median(ms);
        const std::string key = "{" + scene + "," + size + "}";
        vz::bench::Figure("frame_ms" + key, median, "ms");
        vz::bench::Figure("frames_per_second" + key, median > 0 ? 1000 / median : 0, "fps");
        vz::bench::Figure("frame_vs_plain_sdl_clear" + key, median / vz::bench::Median(plainMs),
                          "ratio");
        vz::bench::Figure("allocations_per_frame" + key, allocations, "count");
    }
    vz::RenderServer::Install(nullptr);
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
