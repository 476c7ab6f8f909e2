// Cost of one frame of rotated, half-transparent 200 px pictures at 1080 x 1920 through our
// whole layer (world, canvas, Image components, UI renderer, device), beside a plain SDL
// program drawing the same quads itself, and the cost of the update alone.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench/support/Figures.h"
#include "bench/support/GlFinish.h"
#include "engine/backend/Device.h"
#include "engine/backend/SdlRenderServer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"

namespace {

using Vertex = vz::UiVertex;

constexpr int kWidth = 1080, kHeight = 1920, kPicture = 200, kFrames = 300;

// A soft-edged disc, so blending has real work at the rim.
std::vector<uint8_t> Picture() {
    std::vector<uint8_t> px(size_t{kPicture} * kPicture * 4);
    for (int y = 0; y < kPicture; ++y)
        for (int x = 0; x < kPicture; ++x) {
            float d = std::hypot(x - kPicture / 2.0f, y - kPicture / 2.0f) / (kPicture / 2.0f);
            uint8_t* p = &px[(size_t(y) * kPicture + x) * 4];
            p[0] = static_cast<uint8_t>(255 - x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 160;
            p[3] = static_cast<uint8_t>(std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f) * 255);
        }
    return px;
}

// Four corners per picture: placed at random, turned at random, half transparent.
std::vector<Vertex> Quads(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), turn(0, 6.2832f);
    std::vector<Vertex> v;
    for (int i = 0; i < count; ++i) {
        float cx = x(random), cy = y(random), a = turn(random);
        float c = std::cos(a) * kPicture / 2, s = std::sin(a) * kPicture / 2;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& k : corners) {
            v.push_back({cx + k[0] * c - k[1] * s, cy + k[0] * s + k[1] * c, 255, 255, 255, 128,
                         (k[0] + 1) / 2, (k[1] + 1) / 2});
        }
    }
    return v;
}

constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};

using vz::bench::Finish;
using vz::bench::GlFinish;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// What a program on SDL alone does: its own window and renderer, one SDL_RenderGeometry call
// per picture.
struct PlainSdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;

    PlainSdl(const std::vector<uint8_t>& pixels, const std::vector<Vertex>& quads) {
        window = SDL_CreateWindow("plain", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer) return;
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    kPicture, kPicture);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kPicture * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        vertices.resize(quads.size());
        std::memcpy(vertices.data(), quads.data(), quads.size() * sizeof(Vertex));
    }
    ~PlainSdl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    void Frame(Finish finish) {
        SDL_SetRenderDrawColor(renderer, 30, 30, 40, 255);
        SDL_RenderClear(renderer);
        for (size_t i = 0; i < vertices.size(); i += 4) {
            SDL_RenderGeometry(renderer, texture, &vertices[i], 4, kIndices, 6);
        }
        SDL_RenderPresent(renderer);
        finish();
    }
};

template <class F>
double Milliseconds(F f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A scene of `count` Image components through our whole layer: world, canvas, UI renderer,
// render server, device. They sit and turn where the plain program's quads are.
struct OurScene {
    std::unique_ptr<vz::World> world;
    explicit OurScene(int count, const std::vector<uint8_t>& pixels) {
        vz::WorldOptions options;
        options.loadBuildList = false;
        world = std::make_unique<vz::World>(options);
        world->camera().SetScreen({kWidth, kHeight, 96});
        vz::GameObject* canvas = world->CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<vz::Canvas>();
        auto sprite = vz::Sprite::FromTexture(
            vz::Texture2D::FromPixels(kPicture, kPicture, vz::PixelFormat::Rgba8, pixels));
        const float unitsPerPixel = 1024.0f / kHeight;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), turn(0, 360);
        for (int i = 0; i < count; ++i) {
            vz::GameObject* g = world->CreateObject("Picture", &canvas->transform(), true);
            g->rectTransform()->SetSizeDelta(glm::vec2(kPicture * unitsPerPixel));
            g->rectTransform()->SetAnchoredPosition({(x(random) - kWidth / 2.0f) * unitsPerPixel,
                                                     (y(random) - kHeight / 2.0f) * unitsPerPixel});
            g->transform().SetLocalEulerAngles({0, 0, turn(random)});
            auto* image = g->AddComponent<vz::Image>();
            image->sprite = sprite;
            image->SetColor({1, 1, 1, 0.5f});
        }
    }
};

// Our frames and the plain program's frames alternate in one process, so both see the same
// load on the machine; each side's median is recorded.
void Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    vz::Log::SetEcho(false);
    std::string error;
    auto device =
        vz::backend::Device::Create({.width = kWidth, .height = kHeight, .headless = true}, &error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto pixels = Picture();
    const auto quads = Quads(count);
    vz::backend::SdlRenderServer server(*device);
    vz::RenderServer::Install(&server);
    OurScene scene(count, pixels);
    PlainSdl plain(pixels, quads);
    if (!plain.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Finish finish = GlFinish();
    auto ours = [&] {
        device->BeginFrame({30 / 255.0f, 30 / 255.0f, 40 / 255.0f, 1});
        scene.world->Step(1 / 60.f);
        device->EndFrame();
        server.EndOfFrame();
        finish();
    };
    for (int i = 0; i < 10; ++i) {  // warm up caches and shaders
        ours();
        plain.Frame(finish);
    }
    std::vector<double> oursMs, plainMs, updateMs;
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) oursMs.push_back(Milliseconds(ours));
        plainMs.push_back(Milliseconds([&] { plain.Frame(finish); }));
        if (!oursFirst) oursMs.push_back(Milliseconds(ours));
        oursFirst = !oursFirst;
    }
    // Heap allocations in a frame where nothing is made or destroyed.
    const auto allocsBefore = vz::AllocationCount();
    for (int i = 0; i < 30; ++i) ours();
    const double frameAllocs = double(vz::AllocationCount() - allocsBefore) / 30;
    // The update alone: the same frames with nothing to draw on.
    vz::RenderServer::Install(nullptr);
    for (int i = 0; i < kFrames; ++i)
        updateMs.push_back(Milliseconds([&] { scene.world->Step(1 / 60.f); }));
    const double oursMedian = Median(oursMs), plainMedian = Median(plainMs);
    state.SetLabel(device->RendererName());
    state.counters["ours_ms"] = oursMedian;
    state.counters["plain_ms"] = plainMedian;
    const std::string n = std::to_string(count);
    vz::bench::Figure("frame_" + n + "_images_ms", oursMedian, "ms");
    vz::bench::Figure("update_" + n + "_images_ms", Median(updateMs), "ms");
    vz::bench::Figure("frame_" + n + "_images_allocs", frameAllocs, "allocs/frame");
    vz::bench::Figure("plain_sdl_" + n + "_images_ms", plainMedian, "ms");
    vz::bench::Figure("frame_" + n + "_images_vs_plain_sdl", oursMedian / plainMedian, "ratio");
}

}  // namespace

BENCHMARK(Frame)->Arg(1000)->Arg(200)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

VZ_BENCHMARK_MAIN();
