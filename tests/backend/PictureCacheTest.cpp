// Pictures kept between runs and made ready ahead: rasters on disk found again by content and
// size (and a broken file there never taken for one), a scene's pictures prepared from what it
// asked for last time or, on a first start ever, from what its file shows, and an old scene's
// pictures dropped once the new one has drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/backend/Device.h"
#include "engine/backend/ImageLoader.h"
#include "engine/backend/PictureWorkers.h"
#include "engine/backend/RasterCache.h"
#include "engine/backend/SdlRenderServer.h"
#include "tests/backend/Support.h"
#include "tests/support/Offscreen.h"
#include "tests/support/TestWorld.h"

namespace vz::backend {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> RasterFiles(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".rgba") files.push_back(e.path());
    return files;
}

TEST(RasterCacheTest, AStoredRasterIsFoundByContentAndSizeAndABrokenOneIsNot) {
    test::ScratchDir dir;
    const std::string folder = dir.File("cache");
    RasterCache cache(folder);
    const std::string path = dir.File("picture.svg", test::kSvg);
    std::string error;
    const auto made = ImageLoader::DecodeFile(path, 200, 0, &cache, &error);
    ASSERT_TRUE(made.image) << error;
    ASSERT_EQ(RasterFiles(folder).size(), 1u);

    // The same content under another name is the same picture; the pixels come from disk.
    const std::string copy = dir.File("copy.svg", test::kSvg);
    const auto again = ImageLoader::DecodeFile(copy, 200, 0, &cache, &error);
    ASSERT_TRUE(again.image) << error;
    EXPECT_EQ(again.image->rgba, made.image->rgba);
    EXPECT_EQ(RasterFiles(folder).size(), 1u);
    // Another size, or changed content, is another raster.
    ASSERT_TRUE(ImageLoader::DecodeFile(path, 400, 0, &cache, &error).image);
    std::string edited = test::kSvg;
    edited.replace(edited.find("#00ff00"), 7, "#0000ff");
    ASSERT_TRUE(
        ImageLoader::DecodeFile(dir.File("edited.svg", edited), 200, 0, &cache, &error).image);
    EXPECT_EQ(RasterFiles(folder).size(), 3u);

    // A raster file cut short (a full disk, a crash while writing) is rasterised anew.
    for (const fs::path& file : RasterFiles(folder)) fs::resize_file(file, 100);
    const auto redone = ImageLoader::DecodeFile(path, 200, 0, &cache, &error);
    ASSERT_TRUE(redone.image) << error;
    EXPECT_EQ(redone.image->rgba, made.image->rgba);

    // One whose pixels were damaged in place is neither drawn nor named as stored: it goes,
    // with one line, and is made again.
    vz::test::QuietLog quiet;
    for (const fs::path& file : RasterFiles(folder)) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(fs::file_size(file) / 2));
        f.put('\x5a');
    }
    const auto cleaned = ImageLoader::DecodeFile(path, 200, 0, &cache, &error);
    ASSERT_TRUE(cleaned.image) << error;
    EXPECT_EQ(cleaned.image->rgba, made.image->rgba);
    const auto damaged =
        std::count_if(Log::Lines().begin(), Log::Lines().end(), [](const LogLine& l) {
            return l.text.find("is damaged (its pixels do not match their checksum)") !=
                   std::string::npos;
        });
    EXPECT_EQ(damaged, 1);
    // Made again, and sound: found the next time without a word.
    Log::ClearLines();
    ASSERT_TRUE(ImageLoader::DecodeFile(path, 200, 0, &cache, &error).image);
    EXPECT_FALSE(Log::Contains("is damaged"));
}

// A raster whose rows are not a multiple of eight bytes (an odd width) is read sound in bands
// of any number of rows: the first checksum summed words straddling two bands and took such a
// raster for damaged whenever it was read in bands other than whole.
TEST(RasterCacheTest, ARasterOfAnOddWidthIsSoundInBandsOfAnySize) {
    test::ScratchDir dir;
    vz::test::QuietLog quiet;
    RasterCache cache(dir.File("cache"));
    Image image;
    image.width = 33;
    image.height = 7;
    for (int i = 0; i < 33 * 7 * 4; ++i) image.rgba.push_back(std::uint8_t(i * 7));
    cache.Store(5, 33, 7, image);
    for (int band : {1, 2, 3, 7}) {
        RasterCache::Rows rows(cache, 5, 33, 7);
        ASSERT_TRUE(rows.ok());
        std::vector<std::uint8_t> read(size_t(33) * 4 * band);
        for (int y = 0; y < 7; y += band)
            EXPECT_TRUE(rows.Read(read.data(), std::min(band, 7 - y))) << band;
    }
    EXPECT_TRUE(cache.Has(5, 33, 7));
    EXPECT_FALSE(Log::Contains("is damaged"));
}

// SDL_image rounds a picture's scaled size its own way, so its pixels may be a pixel off the
// raster size on one side (a 300x60 picture asked 80x16 comes 81x16): found again all the same,
// and named rather than made anew at every start.
TEST(RasterCacheTest, ARasterAPixelOffItsSizeIsFoundAgain) {
    test::ScratchDir dir;
    RasterCache cache(dir.File("cache"));
    const std::string path = dir.File(
        "wide.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="60" viewBox="0 0 300 60">)"
        R"(<rect width="300" height="60" fill="#ff0000"/><circle cx="30" cy="30" r="20" )"
        R"(fill="#00ff00"/></svg>)");
    std::string error;
    using Wanted = ImageLoader::Wanted;
    const auto made = ImageLoader::DecodeFile(path, 80, 0, &cache, &error, Wanted::PixelsOrStored);
    ASSERT_TRUE(made.image) << error;
    ASSERT_EQ(made.image->width, 81) << "not a pixel off here: the case shows nothing";
    const auto again = ImageLoader::DecodeFile(path, 80, 0, &cache, &error, Wanted::PixelsOrStored);
    EXPECT_FALSE(again.image) << "made anew";
    EXPECT_EQ(again.stored.width, 81);
    EXPECT_EQ(again.stored.height, 16);
    const auto read = ImageLoader::DecodeFile(path, 80, 0, &cache, &error);
    ASSERT_TRUE(read.image) << error;
    EXPECT_EQ(read.image->rgba, made.image->rgba);
}

TEST(RasterCacheTest, PastItsLimitTheOldestRastersGo) {
    test::ScratchDir dir;
    const std::string folder = dir.File("cache");
    std::string error;
    {
        RasterCache cache(folder);
        for (int width : {100, 200, 300, 400})
            ASSERT_TRUE(ImageLoader::DecodeFile(dir.File("picture.svg", test::kSvg), width, 0,
                                                &cache, &error)
                            .image)
                << error;
    }
    // Oldest first: the 100 px raster was written first.
    auto files = RasterFiles(folder);
    ASSERT_EQ(files.size(), 4u);
    std::uintmax_t total = 0;
    for (const fs::path& f : files) {
        total += fs::file_size(f);
        if (f.filename().string().find("-100x") != std::string::npos)
            fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    RasterCache trimmed(folder, total - 1);
    files = RasterFiles(folder);
    EXPECT_LT(files.size(), 4u);
    for (const fs::path& f : files)
        EXPECT_EQ(f.filename().string().find("-100x"), std::string::npos) << f;
}

TEST(PictureWorkersTest, AWorkerDoesNotRunAheadOfTheFramesThatTakeItsPictures) {
    test::ScratchDir dir;
    PictureWorkers workers(nullptr, 1);
    for (const char* name : {"a.svg", "b.svg", "c.svg"})
        workers.Submit(dir.File(name, test::kSvg), 400, 0);
    std::vector<std::unique_ptr<PictureJob>> taken;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (taken.empty() && std::chrono::steady_clock::now() < deadline) {
        taken = workers.TakeFinished(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(taken.size(), 1u);
    // Time for both others, had the worker not waited for this one to be taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(workers.TakeFinished(10).size(), 1u);
    while (!workers.Idle() && std::chrono::steady_clock::now() < deadline) {
        workers.TakeFinished(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(workers.Idle()) << "and every job is done in the end";
}

TEST(PictureWorkersTest, APictureStoredOnDiskComesBackNamedNotRead) {
    test::ScratchDir dir;
    RasterCache cache(dir.File("cache"));
    PictureWorkers workers(&cache, 1);
    const std::string path = dir.File("a.svg", test::kSvg);
    auto finished = [&] {
        std::vector<std::unique_ptr<PictureJob>> taken;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (taken.empty() && std::chrono::steady_clock::now() < deadline) {
            taken = workers.TakeFinished(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return taken.empty() ? nullptr : std::move(taken.front());
    };
    // Made now: its pixels come back (and are stored).
    workers.Submit(path, 400, 0);
    auto made = finished();
    ASSERT_TRUE(made && made->result.image) << (made ? made->error : "none finished");
    EXPECT_EQ(made->result.stored.width, 0);
    // Stored: only named, for the upload to read a band at a time, and not counted as waiting.
    workers.Submit(path, 400, 0);
    auto stored = finished();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->result.image);
    EXPECT_EQ(stored->result.stored.width, made->result.image->width);
    EXPECT_EQ(stored->result.stored.height, made->result.image->height);
    EXPECT_EQ(stored->waitingBytes, 0u);
}

class PictureServerTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        device = Device::Create({.width = 640, .height = 640, .headless = true}, &error);
        ASSERT_TRUE(device) << error;
    }
    test::ScratchDir dir;
    std::unique_ptr<Device> device;
};

TEST_F(PictureServerTest, ASceneIsPreparedFromWhatItAskedForLastTime) {
    const std::string cache = dir.File("cache");
    const std::string a = dir.File("a.svg", test::kSvg), b = dir.File("b.svg", test::kSvg);
    int width = 0, height = 0;
    {
        SdlRenderServer first(*device, cache, 2);
        first.SceneStarted("Menu");
        for (int frame = 0; frame < 12; ++frame) {
            ASSERT_NE(first.LoadPicture(a, 300, 150), 0u);
            first.EndOfFrame();
        }
        first.TextureSize(first.LoadPicture(a, 300, 150), width, height);
    }
    SdlRenderServer second(*device, cache, 2);
    second.SceneStarted("Loading");
    second.PrepareScene("Menu", {}, vz::PictureReadiness::Uploaded);
    // What was prepared is uploaded between frames; none of it waits for a draw.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const std::uint64_t epoch = second.PictureEpoch();
    vz::TextureId before = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        second.EndOfFrame();
        if (second.Prepared(a)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(second.Prepared(a));
    EXPECT_FALSE(second.Prepared(b)) << "the menu never showed b";
    before = second.LoadPicture(a, 300, 150);
    int w = 0, h = 0;
    second.TextureSize(before, w, h);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(second.PictureEpoch(), epoch);
}

// Uploads what the workers prepared until `file` is ready, or ten seconds have gone.
bool WaitUntilPrepared(SdlRenderServer& server, const std::string& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.Prepared(file) && std::chrono::steady_clock::now() < deadline) {
        server.EndOfFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return server.Prepared(file);
}

// The first frame's pictures are made on the workers while the driver warms up, and its draws
// take them as they would have made them themselves: a later draw too small for that raster
// gets one of its own, as it would after a first frame that rasterised.
TEST_F(PictureServerTest, TheFirstFramesPicturesAreMadeAheadAsItsDrawsWouldMakeThem) {
    const std::string a = dir.File("a.svg", test::kSvg), b = dir.File("b.svg", test::kSvg);
    SdlRenderServer server(*device, dir.File("cache"), 2);
    server.SceneStarted("Splash");
    server.StartFirstScene({{a, 300, 150}, {b, 200, 100, false}});
    ASSERT_TRUE(WaitUntilPrepared(server, a));
    // Made ahead: the draw needs the file no more.
    std::filesystem::rename(a, a + ".away");
    const vz::TextureId first = server.LoadPicture(a, 300, 150);
    ASSERT_NE(first, 0u);
    EXPECT_FALSE(server.Prepared(b)) << "hidden at the start: made when it shows";
    std::filesystem::rename(a + ".away", a);
    const vz::TextureId small = server.LoadPicture(a, 100, 50);
    EXPECT_NE(small, first);
    int w = 0, h = 0;
    server.TextureSize(small, w, h);
    EXPECT_LT(w, 200);
}

// One visit of `scene` in a run of its own that ends there, recorded in `cache`: `shown` drawn
// every frame, and `later` from frame `from` on, growing in from a fifth of width x height.
void RecordAVisit(Device& device, const std::string& cache, const std::string& scene,
                  const std::string& shown, const std::string& later, int from, int width,
                  int height) {
    SdlRenderServer server(device, cache, 2);
    server.SceneStarted(scene);
    for (int frame = 0; frame < from + 10; ++frame) {
        server.LoadPicture(shown, 300, 150);
        const int grown = frame == from ? 5 : 1;
        if (frame >= from) server.LoadPicture(later, width / grown, height / grown);
        server.EndOfFrame();
    }
}

TEST_F(PictureServerTest, APictureASceneShowedLateIsPreparedAndKeptUntilItShowsAgain) {
    const std::string cache = dir.File("cache");
    const std::string a = dir.File("a.svg", test::kSvg), hint = dir.File("hint.svg", test::kSvg);
    // A hint after half a second, growing in; what the scene showed is written down at the end.
    RecordAVisit(*device, cache, "Game", a, hint, 30, 200, 100);
    SdlRenderServer second(*device, cache, 2);
    second.SceneStarted("Loading");
    second.PrepareScene("Game", {}, vz::PictureReadiness::Uploaded);
    ASSERT_TRUE(WaitUntilPrepared(second, hint));
    second.SceneStarted("Game");
    for (int frame = 0; frame < 20; ++frame) {
        second.LoadPicture(a, 300, 150);
        second.EndOfFrame();
    }
    ASSERT_TRUE(second.Prepared(hint)) << "not dropped before the scene shows it";
    // Drawn from what was prepared, at the size it settled at: the file is not read again.
    fs::remove(hint);
    const std::uint64_t epoch = second.PictureEpoch();
    int w = 0, h = 0;
    second.TextureSize(second.LoadPicture(hint, 200, 100), w, h);
    EXPECT_GE(w, 200);
    EXPECT_EQ(second.PictureEpoch(), epoch);
}

TEST_F(PictureServerTest, APictureShownOnlyLaterIsReadyOnDiskNotHeldAndDrawnGrownAtOnce) {
    const std::string cache = dir.File("cache");
    const std::string a = dir.File("a.svg", test::kSvg), b = dir.File("b.svg", test::kSvg);
    using Readiness = vz::PictureReadiness;
    struct Case {
        const char* what;
        std::vector<vz::PictureRequest> foreseen;
        Readiness readiness;
        int lateWidth;  // an earlier visit drew b only after its first second, this wide
        bool held;      // b is uploaded ahead all the same
    };
    const Case cases[] = {
        {"hidden in its file",
         {{a, 300, 150, true}, {b, 600, 300, false}},
         Readiness::Uploaded,
         0,
         false},
        {"shown late last time", {}, Readiness::Uploaded, 600, false},
        {"small, shown late last time", {}, Readiness::Uploaded, 32, true},
        // A thumbnail in a bar the player opens: small, but no timer brings it.
        {"small, shown late last time, brought by a tap",
         {{a, 300, 150}, {b, 32, 16, false, true}},
         Readiness::Uploaded,
         32,
         false},
        // A dialog the scene's script hides as it starts, for any player but a new one.
        {"shown in its file, late last time",
         {{a, 300, 150}, {b, 600, 300}},
         Readiness::Uploaded,
         600,
         false},
        // A background: held ahead, it would sit beside the one the scene before still shows.
        {"shown in its file, half the output or more",
         {{a, 300, 150}, {b, 700, 350}},
         Readiness::Uploaded,
         0,
         false},
        // One at a phone's resolution: read in the first frame, it would take the change
        // past its time.
        {"shown in its file, half the output or more, and megabytes more",
         {{a, 300, 150}, {b, 2100, 1050}},
         Readiness::Uploaded,
         0,
         true},
        {"a scene made ready on disk only",
         {{a, 300, 150}, {b, 600, 300}},
         Readiness::OnDisk,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(cache);
        const int width = c.lateWidth ? c.lateWidth : 600;
        if (c.lateWidth) RecordAVisit(*device, cache, "Menu", a, b, 80, width, width / 2);
        SdlRenderServer server(*device, cache, 2);
        server.SceneStarted("Splash");
        server.PrepareScene("Menu", c.foreseen, c.readiness);
        ASSERT_TRUE(vz::test::UploadUntilIdle(server));
        EXPECT_EQ(server.Prepared(a), c.readiness == Readiness::Uploaded);
        EXPECT_EQ(server.Prepared(b), c.held);
        const size_t rasters = RasterFiles(cache).size();
        EXPECT_GE(rasters, 1u) << "made on disk (a and b share their content)";

        // A pop starts small: it is drawn from the disk at the size it grows to, at once.
        server.SceneStarted("Menu");
        const std::uint64_t epoch = server.PictureEpoch();
        const vz::TextureId popping = server.LoadPicture(b, width / 5, width / 10);
        int w = 0, h = 0;
        server.TextureSize(popping, w, h);
        EXPECT_GE(w, width);
        server.EndOfFrame();
        EXPECT_EQ(server.LoadPicture(b, width, width / 2), popping);
        EXPECT_EQ(server.PictureEpoch(), epoch);
        EXPECT_EQ(RasterFiles(cache).size(), rasters) << "a small size was rasterised";
    }
}

TEST_F(PictureServerTest, TheLoadingScenesPicturesAreGoneAfterItAndTheOutgrownSizesOfAPicture) {
    SdlRenderServer server(*device, dir.File("cache"), 2);
    const std::string back = dir.File("back.svg", test::kSvg);
    const std::string candy = dir.File("candy.svg", test::kSvg);
    server.SceneStarted("Loading");
    const vz::TextureId loading = server.LoadPicture(back, 300, 150);
    server.EndOfFrame();
    server.SceneStarted("Making");
    // The candy grows while it is wound, then stays grown.
    vz::TextureId small = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const int width = frame < 20 ? 100 : frame < 40 ? 210 : 440;
        const vz::TextureId t = server.LoadPicture(candy, width, width / 2);
        if (frame == 0) small = t;
        server.EndOfFrame();
    }
    int w = 0, h = 0;
    server.TextureSize(loading, w, h);
    EXPECT_EQ(w, 0) << "the loading scene's background is freed";
    server.TextureSize(small, w, h);
    EXPECT_EQ(w, 0) << "the candy's first small size is freed once it has grown";
    server.TextureSize(server.LoadPicture(candy, 440, 220), w, h);
    EXPECT_GE(w, 440);
}

TEST_F(PictureServerTest, OnAFirstStartEverWhatTheFileShowsIsPreparedAndKeptUntilItsScene) {
    // No record of any visit: the pictures the scene's file was seen to show are all there is.
    SdlRenderServer server(*device, dir.File("cache"), 2);
    const std::string a = dir.File("a.svg", test::kSvg), b = dir.File("b.svg", test::kSvg);
    server.SceneStarted("Splash");
    server.PrepareScene("Loading", {{a, 300, 150}}, vz::PictureReadiness::Uploaded);
    ASSERT_TRUE(WaitUntilPrepared(server, a));
    EXPECT_FALSE(server.Prepared(b));
    // A scene between, which never draws a, does not drop what waits for the loading scene.
    server.SceneStarted("Menu");
    for (int frame = 0; frame < 20; ++frame) {
        server.LoadPicture(b, 100, 50);
        server.EndOfFrame();
    }
    ASSERT_TRUE(server.Prepared(a)) << "dropped before its scene came";
    server.SceneStarted("Loading");
    fs::remove(a);  // drawn from what was prepared: the file is not read again
    const std::uint64_t epoch = server.PictureEpoch();
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_NE(server.LoadPicture(a, 300, 150), 0u);
        server.EndOfFrame();
    }
    EXPECT_FALSE(server.Prepared(b)) << "b, which the loading scene does not draw, goes";
    EXPECT_EQ(server.PictureEpoch(), epoch + 1);
}

TEST_F(PictureServerTest, TheOldScenesPicturesAreDroppedOnceTheNewOneHasDrawn) {
    SdlRenderServer server(*device);
    const std::string a = dir.File("a.svg", test::kSvg), b = dir.File("b.svg", test::kSvg);
    server.SceneStarted("One");
    const vz::TextureId old = server.LoadPicture(a, 100, 50);
    const vz::TextureId kept = server.LoadPicture(b, 100, 50);
    server.EndOfFrame();
    server.SceneStarted("Two");
    const std::uint64_t epoch = server.PictureEpoch();
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_EQ(server.LoadPicture(b, 100, 50), kept);
        server.EndOfFrame();
    }
    int w = 0, h = 0;
    server.TextureSize(old, w, h);
    EXPECT_EQ(w, 0) << "a's texture is freed";
    EXPECT_NE(server.PictureEpoch(), epoch) << "holders of a's id must ask again";
    server.TextureSize(kept, w, h);
    EXPECT_GT(w, 0);
    EXPECT_NE(server.LoadPicture(a, 100, 50), 0u) << "and a comes back when drawn again";
}

TEST_F(PictureServerTest, AFlatPictureIsKeptAsAFewPixelsAndDrawsTheSame) {
    SdlRenderServer server(*device);
    const std::string dim = dir.File(
        "dim.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
        R"(<path d="M 0 0 H 64 V 64 H 0 Z" fill="#204080" opacity="0.5"/></svg>)");
    const vz::TextureId flat = server.LoadPicture(dim, 64, 64);
    const vz::TextureId drawn = server.LoadPicture(dir.File("a.svg", test::kSvg), 64, 32);
    int w = 0, h = 0;
    server.TextureSize(flat, w, h);
    EXPECT_LE(w * h, 16);
    // A full-window cover drawn a little smaller than its own size (720 px of its 768 at
    // 540x960) is rasterised with its last row only partly covered; it is still one colour.
    for (const char* fill : {R"(fill="#000000")", R"(fill="#2a1630" opacity="0.55")"}) {
        const std::string cover = dir.File(
            "cover.svg",
            std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="768" height="1024" )") +
                R"(viewBox="0 0 768 1024"><path d="M 0 0 H 768 V 1024 H 0 Z" )" + fill +
                "/></svg>");
        for (auto [width, height] : {std::pair{720, 960}, {768, 1024}, {1440, 1920}, {610, 1000}}) {
            SdlRenderServer fresh(*device);
            fresh.TextureSize(fresh.LoadPicture(cover, width, height), w, h);
            EXPECT_LE(w * h, 16) << fill << " at " << width << "x" << height;
        }
    }
    server.TextureSize(drawn, w, h);
    EXPECT_GE(w, 64) << "a picture of more than one colour keeps its pixels";

    device->BeginFrame({1, 1, 1, 1});
    const test::Quad q(32, 32, 32, 32, 0, {});
    server.DrawTriangles(flat, q.v, 4, test::Quad::kIndices, 6);
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(server.ReadFrameRgb(rgb, w, h));
    device->EndFrame();
    // Half of #204080 over white, at the middle and at the very edges alike.
    for (auto [x, y] : {std::pair{32, 32}, {0, 0}, {63, 63}, {0, 63}})
        EXPECT_TRUE(test::Near(test::PixelAt(rgb, w, x, y), {144, 160, 192}, 3)) << x << "," << y;
}

TEST_F(PictureServerTest, ASceneSeenBeforeDropsTheOldScenesPicturesBeforeItDraws) {
    const std::string cache = dir.File("cache");
    const std::string a = dir.File("a.svg", test::kSvg), b = dir.File("b.svg", test::kSvg);
    {
        SdlRenderServer first(*device, cache);
        first.SceneStarted("Two");
        for (int frame = 0; frame < 12; ++frame) {
            first.LoadPicture(b, 100, 50);
            first.EndOfFrame();
        }
    }
    SdlRenderServer server(*device, cache);
    server.SceneStarted("One");
    const vz::TextureId old = server.LoadPicture(a, 100, 50);
    server.EndOfFrame();
    server.SceneStarted("Two");
    int w = 0, h = 0;
    server.TextureSize(old, w, h);
    EXPECT_EQ(w, 0) << "a, which Two never showed, is freed before Two draws";
}

TEST_F(PictureServerTest, APictureStretchedOutOfItsShapeIsNotReadAgainEachFrame) {
    SdlRenderServer server(*device);
    const std::string a = dir.File("a.svg", test::kSvg);
    // Drawn four times taller than its shape: rasterised for the height, wider than drawn.
    const vz::TextureId first = server.LoadPicture(a, 100, 200);
    ASSERT_NE(first, 0u);
    server.EndOfFrame();
    std::filesystem::remove(a);
    test::LogCatcher log;
    EXPECT_EQ(server.LoadPicture(a, 100, 200), first);
    EXPECT_FALSE(log.Has("cannot")) << "the file was read again";
}

// A tall picture stored on disk is read into its texture in several bands, each row where it
// belongs; a stored raster of one colour still becomes a few pixels; a stored raster whose
// header went bad since it was named is made again, and stored right.
TEST_F(PictureServerTest, ARasterOnDiskGoesIntoItsTextureBandByBand) {
    const std::string cache = dir.File("cache");
    const std::string tall = dir.File(
        "tall.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="2048" viewBox="0 0 64 2048">)"
        R"(<rect width="64" height="2048" fill="#ff0000"/></svg>)");
    std::string error;
    RasterCache disk(cache);
    const auto made = ImageLoader::DecodeFile(tall, 64, 2048, &disk, &error);
    ASSERT_TRUE(made.image) << error;
    const int w = made.image->width, h = made.image->height;
    ASSERT_GT(size_t(w) * h * 4, size_t{256} << 10) << "more than one band";
    // Stored pixels of our own: blue from a quarter down, so every band shows where it went.
    Image striped = *made.image;
    for (int y = h / 4; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(&striped.rgba[(size_t(y) * w + x) * 4], "\0\0\xff\xff", 4);
    const std::uint64_t key = RasterCache::KeyOf(std::string(
        std::istreambuf_iterator<char>(std::ifstream(tall, std::ios::binary).rdbuf()), {}));
    disk.Store(key, w, h, striped);

    auto drawn = [&](SdlRenderServer& server) {
        const vz::TextureId t = server.LoadPicture(tall, 64, 2048);
        device->BeginFrame({1, 1, 1, 1});
        const test::Quad q(32, 32, 32, 32, 0, {});
        server.DrawTriangles(t, q.v, 4, test::Quad::kIndices, 6);
        std::vector<std::uint8_t> rgb;
        int fw = 0, fh = 0;
        EXPECT_TRUE(server.ReadFrameRgb(rgb, fw, fh));
        device->EndFrame();
        return std::pair{test::PixelAt(rgb, fw, 32, 4), test::PixelAt(rgb, fw, 32, 60)};
    };
    {
        SdlRenderServer server(*device, cache, 0);
        const auto [top, bottom] = drawn(server);
        EXPECT_TRUE(test::Near(top, {255, 0, 0}, 8));
        EXPECT_TRUE(test::Near(bottom, {0, 0, 255}, 8));
    }
    // All one colour on disk: a few pixels stand in for it, as for one rasterised.
    {
        Image flat = *made.image;
        for (size_t i = 0; i < flat.rgba.size(); i += 4)
            std::memcpy(&flat.rgba[i], "\0\0\xff\xff", 4);
        disk.Store(key, w, h, flat);
        SdlRenderServer server(*device, cache, 0);
        int tw = 0, th = 0;
        server.TextureSize(server.LoadPicture(tall, 64, 2048), tw, th);
        EXPECT_LE(tw * th, 16);
    }
    // The header broken after the file was found whole: made again from the picture.
    disk.Store(key, w, h, striped);
    for (const fs::path& file : RasterFiles(cache)) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.write("XXXX", 4);
    }
    {
        SdlRenderServer server(*device, cache, 0);
        const auto [top, bottom] = drawn(server);
        EXPECT_TRUE(test::Near(top, {255, 0, 0}, 8));
        EXPECT_TRUE(test::Near(bottom, {255, 0, 0}, 8)) << "the picture's own red, not the stripes";
    }
    EXPECT_TRUE(disk.Find(key, w, h)) << "and stored whole again";
}

}  // namespace
}  // namespace vz::backend
