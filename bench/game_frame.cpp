// Each scene of the game after its first second, at phone size (540 x 960) and at 1080 x 1920,
// played as a child plays it (ten bites taken and the bitten candy after them; the candy wound
// round the stick; a piece placed, dragged, turned and zoomed from the tool bar; other scenes
// as they run by themselves), in a window when a display is there (else offscreen), presenting:
// the time of a whole frame (update, draw, present, until the driver has drawn it), the main
// thread's CPU time in it, its draw calls and the heap allocations the main thread makes in it.
// Beside it, in the same process, a plain SDL program draws as many textured, blended quads of
// the same area as the scene's frames did. Each scene is measured as the game shows it, after
// a pause that prepared what its first visit (played the same way) showed.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/Figures.h"
#include "bench/support/Game.h"
#include "bench/support/GlFinish.h"
#include "bench/support/QuadFrame.h"
#include "engine/backend/Device.h"
#include "engine/backend/SdlRenderServer.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Toasts.h"
#include "engine/ui/EventSystem.h"
#include "game/components/BittenFood.h"
#include "game/components/DecorationItem.h"
#include "game/components/Item.h"
#include "game/components/PanningTools.h"
#include "game/flow/EatingScene.h"
#include "game/flow/MakingScene.h"

namespace {

constexpr int kSettleFrames = 60, kFrames = 240;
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

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The plain program: SDL's renderer drawing `quads` copies of one small translucent texture,
// blended, `pixels` in all, in rows over the window, and presenting.
struct PlainQuads {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width, height;
    // vsync: in a window, presenting waits for the display as the game's device does.
    PlainQuads(int w, int h, bool vsync) : width(w), height(h) {
        window = SDL_CreateWindow("plain", 0, 0, width, height, SDL_WINDOW_OPENGL);
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
        if (!renderer) return;
        constexpr int kSide = 64;
        std::vector<std::uint8_t> rgba(size_t(kSide) * kSide * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = std::uint8_t(i * 7), rgba[i + 1] = 180, rgba[i + 2] = std::uint8_t(i / 5);
            rgba[i + 3] = std::uint8_t(128 + (i % 97));
        }
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    kSide, kSide);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, rgba.data(), kSide * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    ~PlainQuads() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    void Frame(int quads, double pixels, Finish finish) {
        vz::bench::DrawQuadFrame(renderer, texture, width, height, quads, pixels);
        SDL_RenderPresent(renderer);
        finish();
    }
};

// How a child plays a scene, one call a frame from its first second on: pointer input pushed
// as the touch screen would send it. Scenes without a play of their own run by themselves.
class Player {
  public:
    Player(vz::World& world, const std::string& scene) : world_(world), scene_(scene) {}

    void Frame(int i) {
        if (scene_ == "Eating Scene") {
            Eat(i);
        } else if (scene_ == "Making Scene") {
            Wind(i);
        } else if (scene_ == "Decoration Scene") {
            Decorate(i);
        }
    }

  private:
    using Kind = vz::PointerInput::Kind;
    void Push(Kind kind, glm::vec2 at) { vz::EventSystem::For(world_).Push({kind, at}); }
    glm::vec2 OnScreen(const vz::Transform& t) const {
        return glm::vec2(world_.camera().WorldToScreenPoint(t.position()));
    }
    bool At(const char* name, glm::vec2& out) const {
        return vz::EventSystem::For(world_).Resolve({{}, name}, out);
    }
    float Unit() const { return float(world_.camera().screen().height) / 960.0f; }

    // Ten bites, one every fifth of a second round the candy's middle, then the bitten candy.
    void Eat(int i) {
        auto* eating = Find<vz::EatingScene>("Eat Area");
        const vz::Transform* candy = eating ? eating->candyRoot.Get() : nullptr;
        const vz::Transform* body = candy ? candy->Find("Candy") : nullptr;
        if (!body || i >= 12 * 10) return;
        const int turn = i / 12;  // twelve bites a turn round the candy
        const float a = float(turn) * 0.63f;
        const glm::vec2 at = OnScreen(*body) + 60.0f * Unit() * float(turn % 3) / 2.0f *
                                                   glm::vec2(std::cos(a), std::sin(a));
        if (i % 12 == 0) Push(Kind::Down, at);
        if (i % 12 == 1) Push(Kind::Up, at);
    }

    // The stick held in the pan and wound, to and fro; a candy near full size starts small
    // again, so the winding goes on over every measured frame.
    void Wind(int i) {
        auto* making = Find<vz::MakingScene>("SceneManager");
        auto* stick = Find<vz::Item>("Candy Stick");
        if (!making || !stick || !making->candyInStick) return;
        glm::vec2 pan, grip;
        if (!At("Candy Area", pan)) return;
        if (i == 0 && At("Candy Stick", grip)) {
            stick->canDrag = true;  // as once the machine is on and the sugar poured
            Push(Kind::Down, grip);
            return;
        }
        if (i == 1) making->ItemOnTriggerEnter(world_.Find("Candy Area"));
        vz::Transform& candy = making->candyInStick->transform();
        if (candy.localScale().x > 0.9f) candy.SetLocalScale(glm::vec3(0.1f, 0.1f, 1));
        Push(Kind::Move, pan + glm::vec2(i % 2 ? 12.0f : -12.0f, 4.0f) * Unit());
    }

    // A sticker placed, dragged over the candy, tapped for its tool bar, zoomed and turned;
    // again every two seconds, with a new piece every other time.
    void Decorate(int i) {
        const int step = i % 120;
        if (step == 0 && (i / 120) % 2 == 0) {
            if (auto* stickers = Find<vz::DecorationItem>("Stickers"))
                stickers->ApplyItem(2 + i / 240);
            return;
        }
        auto* stickers = Find<vz::DecorationItem>("Stickers");
        vz::PanningTools* tools = stickers ? stickers->panningTools.Get() : nullptr;
        const vz::Transform* piece = tools ? tools->selectedItem.Get() : nullptr;
        if (!piece) return;
        if (step == 5) from_ = OnScreen(*piece);
        const glm::vec2 away = from_ + glm::vec2(60, -40) * Unit();
        if (step == 5) Push(Kind::Down, from_);
        if (step > 5 && step < 45)
            Push(Kind::Move, from_ + (away - from_) * float(step - 5) / 40.0f);
        if (step == 45) Push(Kind::Up, away);
        if (step == 50) Push(Kind::Down, OnScreen(*piece));
        if (step == 51) Push(Kind::Up, OnScreen(*piece));
        static constexpr const char* kTools[] = {"Zoom In", "Rotate Left", "Zoom Out",
                                                 "Rotate Right"};
        for (int t = 0; t < 4; ++t) {
            glm::vec2 button;
            if (step == 60 + 12 * t && At(kTools[t], button))
                Push(Kind::Down, button), tool_ = button;
            if (step == 61 + 12 * t) Push(Kind::Up, tool_);
        }
    }

    template <class T>
    T* Find(const char* name) const {
        vz::GameObject* g = world_.Find(name);
        return g ? g->GetComponent<T>() : nullptr;
    }

    vz::World& world_;
    std::string scene_;
    glm::vec2 from_{0}, tool_{0};
};

// One visit to a scene: the frames after its first second, played, with their times, the main
// thread's CPU time and allocations, and what the driver was given to draw in them.
struct Visit {
    std::vector<double> ms, cpuMs, triangles, pixels, batches;
    double allocations = 0;    // on the main thread, per frame
    int framesAllocating = 0;  // how many frames allocated at all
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
    Player player(*world, scene);
    out = {};
    for (auto* v : {&out.ms, &out.cpuMs, &out.triangles, &out.pixels, &out.batches})
        v->reserve(kFrames);  // so the measuring allocates nothing while it counts
    // Only frames that stay in this scene count: the splash moves on by itself.
    std::uint64_t allocations = 0;
    int counted = 0;
    for (int i = 0; i < kFrames && world->activeScene().name == scene; ++i, ++counted) {
        const std::uint64_t before = vz::ThisThreadAllocationCount();
        const double cpu = ThreadCpuMs();
        player.Frame(i);
        out.ms.push_back(Milliseconds(frame));
        out.cpuMs.push_back(ThreadCpuMs() - cpu);
        const std::uint64_t made = vz::ThisThreadAllocationCount() - before;
        allocations += made;
        out.framesAllocating += made > 0;
        const vz::backend::Device::FrameCounts counts = device.LastFrameCounts();
        out.triangles.push_back(counts.triangles);
        out.pixels.push_back(counts.pixels);
        out.batches.push_back(counts.batches);
    }
    out.allocations = counted ? double(allocations) / counted : 0;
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
    // A window when there is a display to show it on, as a child's screen presents.
    const bool windowed = vz::bench::HaveDisplay();
    if (windowed) unsetenv("SDL_VIDEODRIVER");
    auto device = vz::backend::Device::Create(
        {.width = width, .height = height, .headless = !windowed}, &error);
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
        PlainQuads plain(width, height, windowed);
        // VZ_BENCH_SCENE=NAME measures that scene alone, for studying one under a profiler.
        const char* only = std::getenv("VZ_BENCH_SCENE");
        for (const std::string& scene : scenes) {
            if (only && scene != only) continue;
            Visit first, prepared;
            if (!VisitScene(scene, width, height, *device, server, finish, first)) continue;
            PrepareAsAPauseWould(scene, server);
            VisitScene(scene, width, height, *device, server, finish, prepared);
            const int quads = int(vz::bench::Median(prepared.triangles) / 2);
            const double pixels = vz::bench::Median(prepared.pixels);
            std::vector<double> plainMs, plainCpuMs;
            if (plain.renderer) {
                // The same number of frames, alternating would need a second context current
                // each frame; run right after, on the same cores.
                for (size_t i = 0; i < prepared.ms.size(); ++i) {
                    const double cpu = ThreadCpuMs();
                    plainMs.push_back(Milliseconds([&] { plain.Frame(quads, pixels, finish); }));
                    plainCpuMs.push_back(ThreadCpuMs() - cpu);
                }
            }
            const double median = vz::bench::Median(prepared.ms);
            const double cpu = vz::bench::Median(prepared.cpuMs);
            const std::string key =
                vz::Cat("{", scene, ",", size, windowed ? ",window" : ",offscreen", "}");
            vz::bench::Figure("frame_ms" + key, median, "ms");
            vz::bench::Figure("frames_per_second" + key, median > 0 ? 1000 / median : 0, "fps");
            vz::bench::Figure("main_thread_cpu_ms" + key, cpu, "ms");
            vz::bench::Figure("plain_quads_frame_ms" + key, vz::bench::Median(plainMs), "ms");
            vz::bench::Figure("frame_vs_plain_quads" + key, median / vz::bench::Median(plainMs),
                              "ratio");
            vz::bench::Figure("cpu_vs_plain_quads" + key, cpu / vz::bench::Median(plainCpuMs),
                              "ratio");
            vz::bench::Figure("quads_per_frame" + key, quads, "count");
            vz::bench::Figure("covered_outputs_per_frame" + key,
                              pixels / (double(width) * double(height)), "ratio");
            vz::bench::Figure("draw_calls_per_frame" + key, vz::bench::Median(prepared.batches),
                              "count");
            vz::bench::Figure("allocations_per_frame" + key, prepared.allocations, "count");
            vz::bench::Figure("frames_allocating" + key, prepared.framesAllocating, "count");
            vz::bench::Figure(vz::Cat("allocations_per_frame{", scene, ",", size, ",first visit}"),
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
