// A test world's frames drawn and presented by the game's own renderer (the real SDL device,
// offscreen, with a picture cache and a worker, as the game has) and sounds sent where nothing
// plays: for tests that count what a frame of play costs, which the tests' recording render
// and audio servers would add to with what they keep.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/AudioServer.h"
#include "engine/core/World.h"
#include "engine/ui/ScenePictures.h"
#include "tests/support/Offscreen.h"

namespace vz::test {

class RealFrames {
  public:
    // `world` is the test's; it is let go first when this ends, since its pictures are the
    // server's. `restore` is installed again after.
    RealFrames(std::unique_ptr<World>& world, RenderServer& restore)
        : world_(world), restore_(restore) {}
    ~RealFrames() {
        world_.reset();
        RenderServer::Install(&restore_);
        silent_.reset();
        server_.reset();
        device_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(cache_, ignored);
    }
    RealFrames(const RealFrames&) = delete;
    RealFrames& operator=(const RealFrames&) = delete;

    // Opens the output and has every frame of the world drawn and presented on it.
    ::testing::AssertionResult Open(int width, int height) {
        cache_ = std::filesystem::temp_directory_path() /
                 ("vz-real-frames-" + std::to_string(::getpid()));
        auto opened = OpenOffscreen(width, height, device_, server_, cache_.string(), 1);
        if (!opened) return opened;
        silent_.emplace(AudioServer::Fallback());
        World& world = *world_;
        world.AddSystem(SystemPhase::Render, [this](World&) { device_->BeginFrame({1, 1, 1, 1}); });
        world.AddSystem(SystemPhase::Present, [this](World&) {
            device_->EndFrame();
            server_->EndOfFrame();
        });
        world.AddSceneLoadedHook(
            [this](const SceneInfo& loaded) { server_->SceneStarted(loaded.name); });
        return opened;
    }

    // As the loading scene does before `scene`, over frames of the world as it stands: what its
    // file and its components foresee, and what its last visit showed, is made ready, and this
    // waits until it is.
    void PrepareAsAPause(const std::string& scene) {
        PrepareScene(*world_, scene);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
            world_->Step(1 / 60.0f);
            if (i >= 20 && !server_->Preparing()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    backend::SdlRenderServer& server() { return *server_; }

  private:
    std::unique_ptr<World>& world_;
    RenderServer& restore_;
    std::filesystem::path cache_;
    std::unique_ptr<backend::Device> device_;
    std::unique_ptr<backend::SdlRenderServer> server_;
    std::optional<AudioServer::Scoped> silent_;
};

}  // namespace vz::test
