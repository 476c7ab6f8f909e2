// The App's frame loop.
#include "engine/backend/App.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>

#include "engine/audio/AudioServer.h"
#include "engine/backend/BackgroundPause.h"
#include "engine/backend/Device.h"
#include "engine/backend/FrameLog.h"
#include "engine/backend/FrameLoop.h"
#include "engine/backend/ImageLoader.h"
#include "engine/backend/Libraries.h"
#include "engine/backend/Mixer.h"
#include "engine/backend/PageFiles.h"
#include "engine/backend/PageQuery.h"
#include "engine/backend/Png.h"
#include "engine/backend/SdlAudioServer.h"
#include "engine/backend/SdlClipboard.h"
#include "engine/backend/SdlPicturePixels.h"
#include "engine/backend/SdlRenderServer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Files.h"
#include "engine/platform/Links.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/PicturePixels.h"
#include "engine/platform/TestAdNetwork.h"
#include "engine/platform/Toasts.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RenderServer.h"
#include "engine/ui/ScenePictures.h"

namespace vz {

namespace {

// The back key goes to every active object that offers the operation.
void SendBackKey(World& world) {
    std::vector<Ref<GameObject>> objects;
    world.ForEachObject([&](GameObject& g) { objects.emplace_back(&g); });
    for (auto& ref : objects) {
        if (GameObject* g = ref.Get(); g && g->activeInHierarchy()) g->SendMessage(kBackKeyMessage);
    }
}

// Resident memory of this process in kB, or -1 where /proc does not tell.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = -1;
    if (!(statm >> pages >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The seams over the device, installed while the loop runs.
struct Servers {
    std::unique_ptr<backend::SdlRenderServer> render;
    std::unique_ptr<backend::SdlAudioServer> audio;
    ~Servers() {
        RenderServer::Install(nullptr);
        PicturePixels::Install(nullptr);
        AudioServer::Install(nullptr);
        Clipboard::Install(nullptr);
    }
};

// The game's icon on its window, rasterised from the content's picture on a thread of its own
// once the first frame is shown, and set when ready: rasterising takes about a frame's time,
// which no frame should wait for, and nobody sees a title bar's icon arrive a few frames late.
class WindowIcon {
  public:
    WindowIcon(const backend::Device& device, const std::string& file) {
        if (file.empty() || device.Headless()) return;
        making_ = std::async(std::launch::async, [file] {
            Made made;
            made.image =
                backend::ImageLoader::DecodeFile(file, 256, 256, nullptr, &made.error).image;
            SDL_TLSCleanup();  // SDL keeps an error buffer for each thread it saw
            return made;
        });
    }
    void SetWhenReady(backend::Device& device) {
        using namespace std::chrono_literals;
        if (!making_.valid() || making_.wait_for(0s) != std::future_status::ready) return;
        const Made made = making_.get();
        if (made.image)
            device.SetIcon(*made.image);
        else
            Log::Warning("window icon: " + made.error);
    }

  private:
    struct Made {
        std::shared_ptr<const backend::Image> image;
        std::string error;
    };
    std::future<Made> making_;
};

// An installed game keeps its content beside the binary, in ../share/games/PROGRAM/content; a game
// run from its build tree reads the sources' content (empty: the build's default).
std::string InstalledContent(const AppIdentity& identity) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // games/ and share/games/ as Debian lays games out; bin/ and share/ as other trees do.
    const std::filesystem::path share = exe.parent_path().parent_path() / "share";
    for (const std::filesystem::path& content :
         {share / "games" / identity.program / "content", share / identity.program / "content"}) {
        if (Files::IsDirectory(content.string())) return content.string();
    }
    return {};
}

// Screenshots asked for on the command line, saved once run time reaches theirs.
class ScheduledScreenshots {
  public:
    explicit ScheduledScreenshots(std::vector<ScreenshotAt> shots) : shots_(std::move(shots)) {
        std::sort(shots_.begin(), shots_.end(), [](const ScreenshotAt& a, const ScreenshotAt& b) {
            return std::tie(a.at, a.file) < std::tie(b.at, b.file);
        });
    }
    void SaveDue(backend::Device& device, double time) {
        while (!shots_.empty() && time + 1e-6 >= shots_.front().at) {
            std::vector<std::uint8_t> rgb;
            int width = 0, height = 0;
            const std::string file = shots_.front().file;
            if (device.ReadPixelsRgb(rgb, width, height) &&
                backend::WritePng(file, rgb.data(), width, height)) {
                Log::Info(Cat("screenshot saved: ", file));
            } else {
                Log::Error(Cat("screenshot could not be saved: ", file));
                unsaved_.push_back(file);
            }
            shots_.erase(shots_.begin());
        }
    }
    // The screenshots asked for that could not be written: the run has not done its job.
    const std::vector<std::string>& unsaved() const { return unsaved_; }

  private:
    std::vector<ScreenshotAt> shots_;
    std::vector<std::string> unsaved_;
};

using Clock = std::chrono::steady_clock;

// Sanitizers slow every frame several times over: their frames say nothing of the game's.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VZ_SANITIZED 1
#endif
#endif
#ifndef VZ_SANITIZED
#define VZ_SANITIZED 0
#endif

// Everything the frames use. It lives on the heap, owned by the frame function: in a browser
// the frames go on after RunApp's stack frame (and main's) has been unwound.
struct Session {
    Session(const AppIdentity& appIdentity, const CommandLine& options)
        : identity(appIdentity), o(options) {}
    AppIdentity identity;
    CommandLine o;
    std::unique_ptr<backend::Device> device;
    Servers servers;
    std::optional<World> world;
    std::optional<ScheduledScreenshots> screenshots;
    std::optional<WindowIcon> icon;
    std::future<void> libraries;  // opened once the first frame is shown
    backend::FrameLog frameLog;
    std::unique_ptr<Bot> bot;
    std::vector<backend::InputEvent> input;
    backend::BackgroundPause background;
    bool running = true;
    bool sceneChanged = false;  // a scene was loaded at the end of the last frame
    int scenesLoaded = 0;
    Clock::time_point last;
    // The bot minimised the window: the window system is asked to give it back then.
    std::optional<Clock::time_point> restoreAt;
};

// The test ad network's answers for this run, from the command line: they are a developer's
// switches for one run, never among the player's stored settings.
void ApplyTestAdOptions(const CommandLine& o) {
    if (!o.adNoFill && o.adErrorCode < 0 && o.adLatencyMs < 0) return;
    auto* test = dynamic_cast<TestAdNetwork*>(&AdNetwork::Current());
    if (!test) {
        Log::Warning(
            "--ad-no-fill, --ad-error-code and --ad-latency-ms set the test ad network, "
            "which this run does not use");
        return;
    }
    TestAdBehaviour behaviour = test->behaviour();
    if (o.adNoFill) behaviour.failureCode = AdNetwork::kNoFill;
    if (o.adErrorCode >= 0) behaviour.failureCode = o.adErrorCode;
    if (o.adLatencyMs >= 0) behaviour.latency = o.adLatencyMs / 1000.0;
    test->SetBehaviour(behaviour);
}

}  // namespace

int RunApp(const AppIdentity& appIdentity, const CommandLine& options) {
    auto session = std::make_shared<Session>(appIdentity, options);
    const AppIdentity& identity = session->identity;
    const CommandLine& o = session->o;
#ifdef __GLIBC__
    // Pictures pass through buffers of megabytes on several threads. glibc raises its mmap
    // threshold after the first such buffer is freed, and then keeps every later one in an
    // arena that never shrinks: fixed, each big buffer goes back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
    // Without its content no scene loads; say so rather than name the first missing scene.
    if (!o.contentDir.empty() && !Files::IsDirectory(o.contentDir)) {
        std::fprintf(stderr, "%s: --content-dir %s is not a folder\n", identity.program.c_str(),
                     o.contentDir.c_str());
        return 2;
    }
    // A run asked to leave a trace or pictures is run for them: a place they cannot be
    // written stops it before it starts, as a bad option does.
    if (std::string why; !o.trace.empty() && !Trace::Open(o.trace, &why)) {
        std::fprintf(stderr, "%s: cannot write the trace file %s: %s\n", identity.program.c_str(),
                     o.trace.c_str(), why.c_str());
        return 2;
    }
    for (const ScreenshotAt& shot : o.screenshots) {
        struct stat info{};
        if (::lstat(shot.file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            std::fprintf(stderr, "%s: cannot write the screenshot %s: not a regular file\n",
                         identity.program.c_str(), shot.file.c_str());
            return 2;
        }
    }

    backend::DeviceOptions deviceOptions;
    deviceOptions.width = o.width;
    deviceOptions.height = o.height;
    deviceOptions.fullscreen = o.fullscreen;
    deviceOptions.headless = o.headless;
    deviceOptions.title = identity.title;
    deviceOptions.fitScreen = !o.windowGiven;
    std::string error;
    std::unique_ptr<backend::Device>& device = session->device;
    device = backend::Device::Create(deviceOptions, &error);
    if (!device) {
        std::fprintf(stderr, "%s: %s\n", identity.program.c_str(), error.c_str());
        return 1;
    }
    Servers& servers = session->servers;
    // Pictures are prepared on a few threads of their own during the splash and the loading
    // scene; the rest of the machine stays with the driver, which draws on every core.
    const int pictureWorkers = int(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
    servers.render = std::make_unique<backend::SdlRenderServer>(
        *device, backend::RasterCache::DefaultFolder(identity.folder), pictureWorkers);
    RenderServer::Install(servers.render.get());
    PicturePixels::Install(std::make_shared<backend::SdlPicturePixels>(
        backend::RasterCache::DefaultFolder(identity.folder)));
    Clipboard::Install(std::make_shared<backend::SdlClipboard>(*device));
    // The sound device opens beside the first frame rather than before it; the splash's first
    // sounds wait for it. Started after the render server's threads: while its thread has SDL
    // open the sound server's library (PulseAudio's or ALSA's), the loader's lock would hold up
    // any thread started here.
    servers.audio =
        std::make_unique<backend::SdlAudioServer>([headless = o.headless](std::string* why) {
            return backend::Mixer::Create(why, headless);
        });
    AudioServer::Install(servers.audio.get());

    if (!o.picturesDir.empty()) Files::SetPicturesFolder(o.picturesDir);
    if (!o.dataDir.empty()) Files::SetDataFolder(o.dataDir);
    Links::SetPictureRoot(Files::PicturesFolder() + "/" + identity.folder);
    // A bot's links are recorded and logged, never handed to a browser.
    Links::SetSpawning(!o.headless && !o.autoplay.enabled);

    WorldOptions worldOptions;
    worldOptions.settingsDir =
        o.settingsDir.empty() ? Settings::DefaultFolder(identity.folder) : o.settingsDir;
    worldOptions.contentDir = o.contentDir.empty() ? InstalledContent(identity) : o.contentDir;
    worldOptions.seed = o.seed;
    worldOptions.developerScenes = o.developer;
    World& world = session->world.emplace(worldOptions);
    Log::Info("content from " + world.resources().contentDir());
    const backend::Size output = device->OutputSize();
    world.camera().SetScreen({output.width, output.height, device->Dpi()});
    MainThread::AttachTo(world);
    Toasts::AttachTo(world);
    backend::AnswerPageQueries(world);
    backend::HoldScenesForLaterFiles(world);

    // The first frame's pictures, asked for once its scene has taken its first pose, are made on
    // the picture workers while the driver meets the frame's kind of draw here, before it draws.
    auto firstFrame = std::make_shared<int>(0);
    *firstFrame = world.AddSystem(SystemPhase::Render, [firstFrame, s = session.get()](World& w) {
        w.RemoveSystem(*firstFrame);
        s->servers.render->StartFirstScene(ShownPictures(w));
    });
    // The frame opens before anything draws and is presented after the end-of-frame routines
    // (which may read it back for a screenshot), so these two come first in their phases.
    world.AddSystem(SystemPhase::Render, [&](World&) { device->BeginFrame(identity.clearColor); });
    ScheduledScreenshots& screenshots = session->screenshots.emplace(o.screenshots);
    backend::FrameLog& frameLog = session->frameLog;
    world.AddSystem(SystemPhase::Present, [&](World& w) {
        screenshots.SaveDue(*device, w.time().unscaledTime);
        device->EndFrame();
        frameLog.Presented(w.activeScene().name);
        servers.render->EndOfFrame();
        servers.audio->Settle();
        servers.audio->FrameShown();
    });

    bool& sceneChanged = session->sceneChanged;
    // In a page RunApp's own stack is gone once the frames run: what a later call reaches lives
    // in the session, and the session is reached by a pointer held here, not by the local.
    world.AddSceneLoadedHook([&, s = session.get()](const SceneInfo& loaded) {
        servers.render->SceneStarted(loaded.name);
        if (servers.audio) servers.audio->SceneStarted();
        sceneChanged = true;
        ++s->scenesLoaded;
    });
    for (const auto& settingValue : o.settings)
        world.settings().SetInt(settingValue.first, settingValue.second);
    ApplyTestAdOptions(o);
    EventSystem& events = EventSystem::For(world);
    for (const TapAt& tap : o.taps) events.ScheduleTap(tap.at, tap.where);
    for (const DragAt& drag : o.drags)
        events.ScheduleDrag(drag.at, drag.from, drag.to, drag.duration);

    std::unique_ptr<Bot>& bot = session->bot;
    if (o.autoplay.enabled) {
        if (!identity.autoplay) {
            std::fprintf(stderr, "%s: no autoplay for this game\n", identity.program.c_str());
            return 2;
        }
        BotOptions botOptions = o.autoplay;
#if defined(NDEBUG) && !VZ_SANITIZED
        // VZ_FRAME_BUDGET_MS=N holds every frame's work to N ms (the soak asks for 100: six
        // frames at 60 fps, a stutter a child sees). Unasked, frames are unchecked: where tests
        // run side by side a frame's time tells of the machine, not the game, and only an
        // optimised build says anything about it.
        if (const char* budget = std::getenv("VZ_FRAME_BUDGET_MS"); budget && *budget)
            botOptions.frameBudget = std::max(0.0, std::atof(budget) / 1000);
#endif
        botOptions.showFinger = !o.headless && o.screenshots.empty();
        bot = std::make_unique<Bot>(
            world, botOptions, [&world] { SendBackKey(world); },
            [&](nlohmann::json& counts) {
                counts["rss_kb"] = ResidentKb();
                counts["textures"] = device->TextureCount();
                counts["picture_kb"] = servers.render->HeldBytes() / 1024;
                counts["voices"] = servers.audio->LiveVoices();
            });
        BotHost host;
        host.resize = [&device = *device](int w, int h) { device.ResizeWindow(w, h); };
        host.toggleFullscreen = [&device = *device] { device.ToggleFullscreen(); };
        host.minimise = [&device = *device, session = session.get()](double seconds) {
            device.MinimizeWindow();
            session->restoreAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(seconds));
        };
        host.linksOpened = [] { return Links::Opened(); };
        bot->SetHost(std::move(host));
        identity.autoplay(*bot);
    }

    std::string scene = o.scene;
    if (scene.empty() && !world.buildList().empty()) scene = world.buildList().front();
    const auto& build = world.buildList();
    if (!o.scene.empty() && std::find(build.begin(), build.end(), scene) == build.end()) {
        std::fprintf(stderr, "%s: --scene \"%s\" is not a scene of the build\n",
                     identity.program.c_str(), scene.c_str());
        return 2;
    }
    if (!world.LoadSceneNow(scene)) {
        std::fprintf(stderr, "%s: cannot start in scene \"%s\"\n", identity.program.c_str(),
                     scene.c_str());
        return 1;
    }

    Clock::time_point& last = session->last;
    // Nothing has been shown yet to pace against: the first frame is due at once.
    last = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                              1.0 / std::max(1, world.time().targetFrameRate)));
    std::vector<backend::InputEvent>& input = session->input;
    backend::BackgroundPause& background = session->background;
    bool& running = session->running;
    // One frame; false once the game is over. Whoever paces frames calls it (FrameLoop.h). It
    // holds the session; every name it uses by reference is the session's.
    auto oneFrame = [&, session]() -> bool {
        if (!running || world.quitRequested()) return false;
        // A minimised window shows nothing: sleep until the window system has news instead of
        // drawing frames nobody sees (the time asleep is no frame of the game's). Behind
        // another window the game is paused and only its toasts move: a few frames a second
        // show that. Either way an event wakes the loop at once.
        if (session->restoreAt && Clock::now() >= *session->restoreAt) {
            session->restoreAt.reset();
            device->RestoreWindow();
        }
        if (background.minimised()) {
            int wait = 500;
            if (session->restoreAt) {
                wait =
                    int(std::clamp<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  *session->restoreAt - Clock::now())
                                                  .count(),
                                              0, 500));
            }
            device->WaitEvents(input, wait);
            last = Clock::now();
        } else if (background.paused()) {
            device->WaitEvents(input, 100);
        } else {
            device->PollEvents(input);
        }
        const int height = device->OutputSize().height;
        bool windowChanged = false;  // a frame drawn at a new size makes its textures anew
        for (const auto& e : input) {
            if (e.type == backend::InputType::Resized || e.type == backend::InputType::Restored)
                windowChanged = true;
            background.Apply(e.type, world);
            switch (e.type) {
                case backend::InputType::Quit:
                    running = false;
                    break;
                case backend::InputType::Resized:
                    world.camera().SetScreen({e.width, e.height, device->Dpi()});
                    break;
                case backend::InputType::PointerDown:
                    events.Push({PointerInput::Kind::Down, {e.x, float(height) - e.y}});
                    break;
                case backend::InputType::PointerMove:
                    events.Push({PointerInput::Kind::Move, {e.x, float(height) - e.y}});
                    break;
                case backend::InputType::PointerUp:
                    events.Push({PointerInput::Kind::Up, {e.x, float(height) - e.y}});
                    break;
                case backend::InputType::Back:
                    SendBackKey(world);
                    break;
                case backend::InputType::ToggleFullscreen:
                    device->ToggleFullscreen();
                    break;
                case backend::InputType::FocusLost:
                case backend::InputType::FocusGained:
                case backend::InputType::Minimized:
                case backend::InputType::Restored:
                    break;
            }
        }
        if (background.minimised()) return true;
        // A hand over whatever takes a press, as over a link in a browser: the mouse's own
        // way of saying "this is a button".
        for (auto it = input.rbegin(); it != input.rend(); ++it) {
            if (it->type != backend::InputType::PointerMove) continue;
            device->ShowHandCursor(events.HandlerAt({it->x, float(height) - it->y}) != nullptr);
            break;
        }
        float dt = 1.0f / 60.0f;
        if (!o.headless) {
            // Real time, paced to the target frame rate (unless the host paces the frames); a long
            // stall counts as one slow frame.
            const int fps = std::max(1, world.time().targetFrameRate);
            const auto frame = std::chrono::duration<double>(1.0 / fps);
            const auto due = last + std::chrono::duration_cast<Clock::duration>(frame);
            // The new scene's first frame goes at once: the old scene's last one is already
            // shown, and a change should cost the time it takes, not that and a frame more.
            if (!backend::HostPacesFrames() && Clock::now() < due && !sceneChanged)
                std::this_thread::sleep_until(due);
            sceneChanged = false;
            const auto now = Clock::now();
            dt = std::clamp(float(std::chrono::duration<double>(now - last).count()), 0.0f, 0.1f);
            last = now;
        }
        const auto workStart = Clock::now();
        const int scenesBefore = session->scenesLoaded;
        if (bot) {
            bot->Update();
            if (bot->finished()) return false;
        }
        world.Step(dt);
        if (bot && session->scenesLoaded == scenesBefore && !windowChanged)
            bot->FrameTook(std::chrono::duration<double>(Clock::now() - workStart).count());
        if (!session->libraries.valid()) {
            // The first frame is shown: what later ones need is made ready beside them.
            session->libraries = std::async(std::launch::async, backend::OpenLibraries);
            if (!identity.icon.empty())
                session->icon.emplace(*device,
                                      world.resources().contentDir() + "/" + identity.icon);
        }
        if (session->icon) session->icon->SetWhenReady(*device);
        // Run time, as the gestures and screenshots use: a game frozen by its time scale (an
        // open dialog, the photo panel) still stops when asked.
        return !(o.quitAfter >= 0 && world.time().unscaledTime >= o.quitAfter - 1e-6);
    };
    backend::RunFrames(oneFrame);
    if (bot && world.quitRequested()) bot->GameQuit();
    int code = bot ? bot->exitCode() : 0;
    for (const std::string& file : screenshots.unsaved()) {
        std::fprintf(stderr, "%s: the screenshot %s could not be saved\n", identity.program.c_str(),
                     file.c_str());
        code = code ? code : 1;
    }
    if (std::string why; !Trace::Close(&why)) {
        std::fprintf(stderr, "%s: the trace file %s is incomplete: %s\n", identity.program.c_str(),
                     o.trace.c_str(), why.c_str());
        code = code ? code : 1;
    }
    return code;
}

}  // namespace vz
