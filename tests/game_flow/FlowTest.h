// A headless world over the game's own content, with a fake audio server, for the game flow
// tests: frames of 1/60 s, and a record of every sound started and every scene loaded, each
// with the game time it happened at.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioServer.h"
#include "engine/audio/FakeAudioServer.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/Constants.h"
#include "game/flow/GameProps.h"
#include "tests/support/TestWorld.h"

namespace vz::test {

struct Happened {
    double t;
    std::string what;  // a sound's resource path ("Sounds/click") or a scene's name
};

class FlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioServer::Install(&audio);
        Links::SetSpawning(false);
        NewRun();
    }
    // A fresh world, as at launch (also for tables of cases within one test).
    void NewRun() {
        world.reset();
        AudioListener::SetPause(false);
        Links::ClearOpened();
        GameProps::ResetForNewRun();
        Constants::nextScene.clear();
        Constants::showAdOnLoad = false;
        sounds.clear();
        scenes.clear();
        seenPlays = audio.played().size();
        world = std::make_unique<World>();
        world->AddSceneLoadedHook(
            [this](const SceneInfo& scene) { scenes.push_back({world->time().time, scene.name}); });
    }
    void TearDown() override {
        world.reset();
        AudioListener::SetPause(false);
        AudioServer::Install(nullptr);
    }

    // Loads a scene now and runs its first frame, so its components have started.
    void Load(const char* scene) {
        ASSERT_TRUE(world->LoadSceneNow(scene)) << scene;
        Frame();
    }
    // One frame. Sounds started since the last frame count as started at its end: a sound
    // played between frames (by a test's own call) is listed with the frame after it.
    void Frame() {
        world->Step(1.0f / 60.0f);
        audio.Advance(1.0 / 60.0);
        for (; seenPlays < audio.played().size(); ++seenPlays) {
            sounds.push_back({world->time().time, ResourcePath(audio.played()[seenPlays])});
        }
    }
    void Run(double seconds) {
        const int frames = int(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Runs until `t` of game time has been reached.
    void RunUntil(double t) {
        while (world->time().time < t - 1e-9) Frame();
    }

    // Sounds of one resource path, or all of them.
    std::vector<double> SoundTimes(const std::string& path) const {
        std::vector<double> out;
        for (const auto& s : sounds) {
            if (s.what == path) out.push_back(s.t);
        }
        return out;
    }
    int Count(const std::string& path) const { return int(SoundTimes(path).size()); }

    void Tap(const char* objectName) {
        EventSystem::For(*world).ScheduleTap(world->time().unscaledTime, {{}, objectName});
        Frame();
        Frame();
    }
    // As the App does for Escape or the back button: the message to every active object.
    void BackKey() {
        std::vector<Ref<GameObject>> objects;
        world->ForEachObject([&](GameObject& g) { objects.push_back(&g); });
        for (auto& ref : objects) {
            if (GameObject* g = ref.Get(); g && g->activeInHierarchy()) g->SendMessage("OnBackKey");
        }
        Frame();
    }
    GameObject* Find(const char* name) const { return world->Find(name); }
    template <class T>
    T* Get(const char* name) const {
        GameObject* g = world->Find(name);
        return g ? g->GetComponent<T>() : nullptr;
    }
    int CountNamed(const std::string& name) const {
        int n = 0;
        world->ForEachObject([&](GameObject& g) { n += g.name() == name; }, false);
        return n;
    }

    static std::string ResourcePath(const std::string& file) {
        const std::string marker = "/content/";
        std::string path = file.substr(
            file.rfind(marker) == std::string::npos ? 0 : file.rfind(marker) + marker.size());
        return path.substr(0, path.rfind('.'));
    }

    QuietLog quiet;
    FakeAudioServer audio;
    std::unique_ptr<World> world;
    std::vector<Happened> sounds;
    size_t seenPlays = 0;
    std::vector<Happened> scenes;
};

}  // namespace vz::test
