// Opening the album with 60 pictures (40 kept candies, 20 photos of the screen) at phone size:
// every frame's time from the scene's load until the last thumbnail shows (none may pass the
// 60 fps budget: thumbnails are made on worker threads and uploaded a few a frame), how long
// the grid takes to fill, the same for a second opening (thumbnails kept in memory), and the
// resident memory the album adds.
#define SDL_MAIN_HANDLED
#include "game/state/Album.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Figures.h"
#include "bench/support/Game.h"
#include "bench/support/GlFinish.h"
#include "engine/backend/Device.h"
#include "engine/backend/SdlRenderServer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Jpeg.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Thumbnails.h"
#include "engine/platform/Toasts.h"
#include "engine/ui/ScenePictures.h"
#include "game/flow/AlbumScene.h"
#include "game/state/Names.h"

namespace {

namespace fs = std::filesystem;
// About 16.67 ms. The comparisons against it are strict, so a frame of exactly this length is
// still within the budget.
constexpr double kBudgetMs = 1000.0 / 60;
// Their sum, 60, is the count Open waits for. If WriteAlbum put fewer pictures in the album, the
// wait would run to its frame limit and the fill time would be reported as -1.
constexpr int kCards = 40, kPhotos = 20;
const vz::Color kClear{1, 1, 1, 1};

using vz::bench::Finish;
using vz::bench::GlFinish;

// Linux counts memory in pages here: the first field is the whole address space, read only to
// reach the second, the resident pages. With 4096-byte pages, 2500 resident pages give 10000 kB.
// Where the file can't be opened the result is 0.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A picture with some detail, so the JPEGs are of a real photo's size.
std::vector<std::uint8_t> Picture(int w, int h, int seed) {
    std::vector<std::uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows are packed with no padding: at width 540, pixel (2, 1) starts at byte (540 + 2)
            // * 3 = 1626.
            std::uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
            // The casts keep the low eight bits, so the values wrap into bands instead of a smooth
            // ramp: x = 100, y = 0, seed = 1 gives 731, stored as 219. The seed shifts all three
            // channels, which makes the pictures differ.
            p[0] = std::uint8_t((x * 7 + seed * 31) ^ (y * 3));
            p[1] = std::uint8_t((y * 5 + seed * 17) ^ (x * 2));
            p[2] = std::uint8_t((x + y) * 3 + seed);
        }
    }
    return rgb;
}

void WriteAlbum(const fs::path& root) {
    vz::Files::SetDataFolder((root / "data").string());
    vz::Files::SetPicturesFolder((root / "pictures").string());
    const vz::Album album = vz::Album::ForGame();
    const std::time_t now = std::time(nullptr);
    // Each candy is dated ten minutes before the previous one, so no two share a time: number 3 is
    // half an hour old. The choices cycle through small ranges starting at 1; number 7 gets 2, 2
    // and 4.
    for (int i = 0; i < kCards; ++i) {
        std::vector<std::uint8_t> jpeg;
        (void)vz::EncodeJpeg(Picture(vz::Album::kCardWidth, vz::Album::kCardHeight, i).data(),
                             vz::Album::kCardWidth, vz::Album::kCardHeight, 88, jpeg, nullptr);
        (void)album.Keep({1 + i % 6, 1 + i % 6, 1 + i % 4, {}}, jpeg, now - std::time_t(i) * 600,
                         nullptr);
    }
    // An ofstream makes no folders, and the writes below don't report a failure, so the folder has
    // to exist first.
    fs::create_directories(album.photoFolder());
    // Seeds start at 100 to stay clear of the candies' 0 to 39. The names end in 10 to 29, always
    // two digits, so they are unique and equally long.
    for (int i = 0; i < kPhotos; ++i) {
        std::vector<std::uint8_t> jpeg;
        (void)vz::EncodeJpeg(Picture(540, 960, 100 + i).data(), 540, 960, 100, jpeg, nullptr);
        const fs::path file = fs::path(album.photoFolder()) /
                              ("VezeviZeror010320271000" + std::to_string(10 + i) + ".jpg");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    }
}

struct Opening {
    std::vector<double> frameMs;  // from the load to the last thumbnail shown
    // Also set when the wait gave up, so it means something only together with `filled`.
    double filledMs = 0;          // until every thumbnail showed
    bool filled = false;
};

// The total clock starts before LoadScene, while the frame times start with the first Step; work
// done in the LoadScene call itself shows only in filledMs.
Opening Open(vz::World& world, vz::backend::Device& device, Finish finish) {
    Opening out;
    const auto start = std::chrono::steady_clock::now();
    auto ms = [](auto from) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
            .count();
    };
    world.LoadScene(vz::SceneName::kAlbum);
    // At most ten seconds of game time, so thumbnails that never arrive can't hang the run.
    for (int i = 0; i < 600; ++i) {
        const auto frameStart = std::chrono::steady_clock::now();
        world.Step(1 / 60.0f);
        // Inside the timed span, so the driver's drawing counts towards the frame and not just the
        // queuing of it.
        finish();
        out.frameMs.push_back(ms(frameStart));
        // Looked up afresh each frame, after its time is taken: the load replaces the scene's
        // objects, and until the album's manager is there the result is null.
        const vz::GameObject* manager = world.Find("SceneManager");
        const auto* album = manager ? manager->GetComponent<vz::AlbumScene>() : nullptr;
        if (album && album->thumbnailsShown() >= kCards + kPhotos) {
            out.filled = true;
            break;
        }
    }
    out.filledMs = ms(start);
    (void)device;
    return out;
}

void Report(const std::string& key, const Opening& o) {
    if (std::getenv("VZ_BENCH_FRAMES")) {
        std::string line = key + ":";
        for (double ms : o.frameMs) line += " " + std::to_string(std::lround(ms));
        std::printf("%s\n", line.c_str());
    }
    // max_element of an empty range returns end(), which must not be dereferenced.
    const double worst =
        o.frameMs.empty() ? 0 : *std::max_element(o.frameMs.begin(), o.frameMs.end());
    const auto over =
        std::count_if(o.frameMs.begin(), o.frameMs.end(), [](double ms) { return ms > kBudgetMs; });
    vz::bench::Figure("album_frames_over_budget{" + key + "}", double(over), "count");
    vz::bench::Figure("album_worst_frame_ms{" + key + "}", worst, "ms");
    vz::bench::Figure("album_median_frame_ms{" + key + "}", vz::bench::Median(o.frameMs), "ms");
    // Without a fill this is the limit of 600; the -1 below tells that case from a real fill.
    vz::bench::Figure("album_frames_to_fill{" + key + "}", double(o.frameMs.size()), "count");
    vz::bench::Figure("album_fill_ms{" + key + "}", o.filled ? o.filledMs : -1, "ms");
}

void AlbumOpening(int width, int height) {
    const fs::path root =
        fs::temp_directory_path() / ("vz-bench-album-" + std::to_string(getpid()));
    fs::remove_all(root);
    WriteAlbum(root);
    std::string error;
    auto device =
        vz::backend::Device::Create({.width = width, .height = height, .headless = true}, &error);
    if (!device) return;
    // Needs the device's context to be current, so it comes after Create.
    const Finish finish = GlFinish();
    {
        vz::backend::SdlRenderServer server(*device, (root / "rasters").string(), 2);
        vz::RenderServer::Install(&server);
        auto world = std::make_unique<vz::World>();
        world->camera().SetScreen({width, height, 96});
        vz::MainThread::AttachTo(*world);
        vz::Toasts::AttachTo(*world);
        // The systems and the hook hold the device and the server by reference, so the world must
        // not outlive either. They are added before the first load so that it is reported to the
        // server too.
        world->AddSystem(vz::SystemPhase::Render, [&](vz::World&) { device->BeginFrame(kClear); });
        world->AddSystem(vz::SystemPhase::Present, [&](vz::World&) {
            device->EndFrame();
            server.EndOfFrame();
        });
        world->AddSceneLoadedHook(
            [&](const vz::SceneInfo& loaded) { server.SceneStarted(loaded.name); });
        // The main menu first, as the game comes to the album, with the album's own pictures
        // made ready on disk as the splash makes them.
        (void)world->LoadSceneNow(vz::SceneName::kMainMenu);
        server.PrepareScene(vz::SceneName::kAlbum, vz::ScenePictures(*world, vz::SceneName::kAlbum),
                            vz::PictureReadiness::OnDisk);
        // At least 120 steps for the menu to settle, then on while pictures are being prepared, up
        // to 240: ready at step 90 still runs to 120, ready at 150 stops there. The short sleep
        // leaves the workers time.
        for (int i = 0; i < 240 && (i < 120 || server.Preparing()); ++i) {
            world->Step(1 / 60.0f);
            SDL_Delay(2);
        }
        // The menu's own frames beside, in the same run: a loaded machine slows both alike.
        std::vector<double> menuMs;
        for (int i = 0; i < 60; ++i) {
            const auto frameStart = std::chrono::steady_clock::now();
            world->Step(1 / 60.0f);
            finish();
            menuMs.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - frameStart)
                                 .count());
        }
        // Taken once the menu has settled, so its memory isn't counted as the album's.
        const long before = ResidentKb();
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        vz::bench::Figure("menu_median_frame_ms{" + size + "}", vz::bench::Median(menuMs), "ms");
        vz::bench::Figure("menu_frames_over_budget{" + size + "}",
                          double(std::count_if(menuMs.begin(), menuMs.end(),
                                               [](double ms) { return ms > kBudgetMs; })),
                          "count");
        Report(size + ",first opening", Open(*world, *device, finish));
        vz::bench::Figure("album_resident_added_kb{" + size + "}", double(ResidentKb() - before),
                          "kB");
        vz::bench::Figure("album_thumbnails_kept_kb{" + size + "}",
                          double(vz::Thumbnails::Shared().counts().keptBytes) / 1024, "kB");
        (void)world->LoadSceneNow(vz::SceneName::kMainMenu);
        // Leaving for the menu makes the second opening a real scene load again.
        for (int i = 0; i < 30; ++i) world->Step(1 / 60.0f);
        Report(size + ",second opening", Open(*world, *device, finish));
        // The world goes while its render server is still installed; the server is then
        // uninstalled before the block destroys it.
        world.reset();
        vz::RenderServer::Install(nullptr);
    }
    vz::Files::SetDataFolder("");
    vz::Files::SetPicturesFolder("");
    fs::remove_all(root);
}

void AlbumBench(benchmark::State& state) {
    vz::Log::SetEcho(std::getenv("VZ_BENCH_ECHO") != nullptr);
    for (auto _ : state) AlbumOpening(540, 960);
}

}  // namespace

// The time printed for this also covers writing the pictures and the menu's frames; the album's
// own results are the Figure lines.
BENCHMARK(AlbumBench)->Iterations(1)->Unit(benchmark::kMillisecond);

VZ_BENCHMARK_MAIN();
