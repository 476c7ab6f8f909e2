// The App's command line and frame loop.
#include "engine/backend/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioServer.h"
#include "engine/backend/Device.h"
#include "engine/backend/Png.h"
#include "engine/backend/Log.h"
#include "engine/backend/Mixer.h"
#include "engine/backend/Servers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Files.h"
#include "engine/platform/Links.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Toasts.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RenderServer.h"

namespace vz {

const char* CommandLineUsage() {
    return "usage: vezevizeror [options]\n"
           "  --headless               no window or sound device; fixed 1/60 s steps\n"
           "  --scene NAME             start in that scene instead of the first one\n"
           "  --quit-after S           stop after S seconds of game time\n"
           "  --trace FILE             write scene loads, log lines, sounds, toasts, links... as "
           "JSON lines\n"
           "  --screenshot S=FILE.png  save the drawn frame at game time S (repeatable)\n"
           "  --tap S=X,Y | S=@Name    tap at game time S, canvas units from the centre, y up "
           "(repeatable)\n"
           "  --drag S=X1,Y1:X2,Y2:D   drag over D seconds; points may be @Name (repeatable)\n"
           "  --settings-dir DIR       where stored settings live\n"
           "  --pictures-dir DIR       where screenshots are saved\n"
           "  --setting KEY=VALUE      store an integer setting before the first scene "
           "(repeatable)\n"
           "  --content-dir DIR        load content from DIR\n"
           "  --window WxH             window size (default 540x960)\n"
           "  --fullscreen             fill the screen\n"
           "  --seed N                 seed of the game's random numbers\n";
}

bool ParseCommandLine(int argc, const char* const* argv, AppOptions& o, std::string& error,
                      bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string v;
        auto value = [&]() {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        auto number = [&](double& out) {
            char* end = nullptr;
            out = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end) {
                error = a + " wants a number, not " + v;
                return false;
            }
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
            return true;
        } else if (a == "--scene") {
            if (!value()) return false;
            o.scene = v;
        } else if (a == "--quit-after") {
            if (!value() || !number(o.quitAfter)) return false;
        } else if (a == "--trace") {
            if (!value()) return false;
            o.trace = v;
        } else if (a == "--settings-dir") {
            if (!value()) return false;
            o.settingsDir = v;
        } else if (a == "--pictures-dir") {
            if (!value()) return false;
            o.picturesDir = v;
        } else if (a == "--content-dir") {
            if (!value()) return false;
            o.contentDir = v;
        } else if (a == "--seed") {
            double seed;
            if (!value() || !number(seed)) return false;
            o.seed = unsigned(seed);
        } else if (a == "--window") {
            if (!value()) return false;
            int w = 0, h = 0;
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64) {
                error = "--window wants WxH, e.g. 540x960, not " + v;
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--setting") {
            if (!value()) return false;
            const size_t eq = v.find('=');
            char* end = nullptr;
            const long n = eq == std::string::npos ? 0 : std::strtol(v.c_str() + eq + 1, &end, 10);
            if (eq == std::string::npos || eq == 0 || !end || *end) {
                error = "--setting wants KEY=INTEGER, not " + v;
                return false;
            }
            o.settings.emplace_back(v.substr(0, eq), int(n));
        } else if (a == "--screenshot") {
            if (!value()) return false;
            const size_t eq = v.find('=');
            char* end = nullptr;
            const double at = eq == std::string::npos ? 0 : std::strtod(v.c_str(), &end);
            if (eq == std::string::npos || end != v.c_str() + eq || eq + 1 >= v.size()) {
                error = "--screenshot wants S=FILE.png, not " + v;
                return false;
            }
            o.screenshots.emplace_back(at, v.substr(eq + 1));
        } else if (a == "--tap" || a == "--drag") {
            if (!value()) return false;
            double at = 0, duration = 0;
            PointerTarget from, to;
            const bool ok = a == "--tap" ? EventSystem::ParseTap(v, at, from, error)
                                         : EventSystem::ParseDrag(v, at, from, to, duration, error);
            if (!ok) {
                error = a + ": " + error;
                return false;
            }
            (a == "--tap" ? o.taps : o.drags).push_back(v);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

namespace {

void RouteBackendLog() {
    backend::SetLogSink([](int level, const std::string& text) {
        Log::Write(level == backend::LogError     ? LogLevel::Error
                   : level == backend::LogWarning ? LogLevel::Warning
                                                  : LogLevel::Info,
                   text);
    });
}

// The back key goes to every active object that offers the operation.
void SendBackKey(World& world) {
    std::vector<Ref<GameObject>> objects;
    world.ForEachObject([&](GameObject& g) { objects.push_back(&g); });
    for (auto& ref : objects) {
        if (GameObject* g = ref.Get(); g && g->activeInHierarchy()) g->SendMessage(kBackKeyMessage);
    }
}

struct Servers {
    std::unique_ptr<backend::SdlRenderServer> render;
    std::unique_ptr<backend::SdlAudioServer> audio;
    ~Servers() {
        RenderServer::Install(nullptr);
        AudioServer::Install(nullptr);
        Clipboard::Install(nullptr);
    }
};

}  // namespace

int RunApp(const AppOptions& o) {
    RouteBackendLog();
    if (!o.trace.empty() && !Trace::Open(o.trace))
        Log::Error("cannot write the trace file " + o.trace);

    backend::DeviceOptions deviceOptions;
    deviceOptions.width = o.width;
    deviceOptions.height = o.height;
    deviceOptions.fullscreen = o.fullscreen;
    deviceOptions.headless = o.headless;
    std::string error;
    std::unique_ptr<backend::Device> device = backend::Device::Create(deviceOptions, &error);
    if (!device) {
        std::fprintf(stderr, "vezevizeror: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<backend::Mixer> mixer = backend::Mixer::Create(&error, o.headless);
    if (!mixer) Log::Warning("no sound: " + error);

    Servers servers;
    servers.render = std::make_unique<backend::SdlRenderServer>(*device);
    RenderServer::Install(servers.render.get());
    if (mixer) {
        servers.audio = std::make_unique<backend::SdlAudioServer>(*mixer);
        AudioServer::Install(servers.audio.get());
    }
    Clipboard::Install(std::make_shared<backend::SdlClipboard>(*device));

    if (!o.picturesDir.empty()) Files::SetPicturesFolder(o.picturesDir);
    Links::SetPictureRoot(Files::PicturesFolder() + "/VezeviZeror");
    Links::SetSpawning(!o.headless);

    WorldOptions worldOptions;
    worldOptions.settingsDir = o.settingsDir.empty() ? Settings::DefaultFolder() : o.settingsDir;
    worldOptions.contentDir = o.contentDir;
    worldOptions.seed = o.seed;
    World world(worldOptions);
    const backend::Size output = device->OutputSize();
    world.camera().SetScreen({output.width, output.height, device->Dpi()});
    MainThread::AttachTo(world);
    Toasts::AttachTo(world);

    // The frame opens before anything draws and is presented after the end-of-frame routines
    // (which may read it back for a screenshot), so these two come first in their phases.
    world.AddSystem(SystemPhase::Render, [&](World&) { device->BeginFrame({255, 246, 236, 255}); });
    std::vector<std::pair<double, std::string>> screenshots = o.screenshots;
    std::sort(screenshots.begin(), screenshots.end());
    world.AddSystem(SystemPhase::Present, [&](World& w) {
        while (!screenshots.empty() && w.time().time + 1e-6 >= screenshots.front().first) {
            std::vector<std::uint8_t> rgb;
            int width = 0, height = 0;
            const std::string file = screenshots.front().second;
            if (device->ReadPixelsRgb(rgb, width, height) &&
                backend::WritePng(file, rgb.data(), width, height)) {
                Log::Info(Cat("screenshot saved: ", file));
            } else {
                Log::Error(Cat("screenshot could not be saved: ", file));
            }
            screenshots.erase(screenshots.begin());
        }
        device->EndFrame();
        servers.render->EndOfFrame();
    });

    for (const auto& settingValue : o.settings)
        world.settings().SetInt(settingValue.first, settingValue.second);
    EventSystem& events = EventSystem::For(world);
    for (const auto& gesture : o.taps) {
        double at;
        PointerTarget where;
        std::string ignored;
        if (EventSystem::ParseTap(gesture, at, where, ignored)) events.ScheduleTap(at, where);
    }
    for (const auto& gesture : o.drags) {
        double at, duration;
        PointerTarget from, to;
        std::string ignored;
        if (EventSystem::ParseDrag(gesture, at, from, to, duration, ignored))
            events.ScheduleDrag(at, from, to, duration);
    }

    std::string scene = o.scene;
    if (scene.empty() && !world.buildList().empty()) scene = world.buildList().front();
    if (!world.LoadSceneNow(scene)) {
        std::fprintf(stderr, "vezevizeror: cannot start in scene \"%s\"\n", scene.c_str());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    std::vector<backend::InputEvent> input;
    bool running = true;
    while (running && !world.quitRequested()) {
        device->PollEvents(input);
        const int height = device->OutputSize().height;
        for (const auto& e : input) {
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
                case backend::InputType::FocusLost:
                case backend::InputType::FocusGained:
                    break;
            }
        }
        float dt = 1.0f / 60.0f;
        if (!o.headless) {
            // Real time, paced to the target frame rate; a long stall counts as one slow frame.
            const int fps = std::max(1, world.time().targetFrameRate);
            const auto frame = std::chrono::duration<double>(1.0 / fps);
            const auto due = last + std::chrono::duration_cast<Clock::duration>(frame);
            if (Clock::now() < due) std::this_thread::sleep_until(due);
            const auto now = Clock::now();
            dt = std::clamp(float(std::chrono::duration<double>(now - last).count()), 0.0f, 0.1f);
            last = now;
        }
        world.Step(dt);
        if (o.quitAfter >= 0 && world.time().time >= o.quitAfter - 1e-6) break;
    }
    Trace::Close();
    return 0;
}

}  // namespace vz
