// A headless world over the game's own content for the game's tests: a fake audio server
// (every sound started is kept with the game time of its frame), scene loads kept likewise,
// links never opened, and the process-wide state (toasts, tweens) reset for every new world; the
// run's own state (choices, routing) lives in the world and starts afresh with it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "engine/platform/Toasts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/shell/ParentalGate.h"
#include "game/state/Constants.h"
#include "game/state/GameProps.h"
#include "game/state/Names.h"
#include "tests/support/FakeAudioServer.h"
#include "tests/support/Gestures.h"
#include "tests/support/TestWorld.h"

namespace vz::test {

struct Happened {
    double t;
    std::string what;  // a sound's resource path ("Sounds/click") or a scene's name
};

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        audioInstalled.emplace(audio);
        Links::SetSpawning(false);
        NewWorld();
    }
    void TearDown() override {
        world.reset();
        Tween::KillAll();
        Toasts::Current().Clear();
        AudioListener::SetPause(false);
        audioInstalled.reset();
    }
    // A fresh world, as at launch (also for tables of cases within one test).
    void NewWorld() {
        world.reset();
        Tween::KillAll();
        Toasts::Current().Clear();
        AudioListener::SetPause(false);
        Links::ClearOpened();
        sounds.clear();
        scenes.clear();
        seenPlays = audio.played().size();
        Log::ClearLines();
        world = std::make_unique<World>();
        // These players accepted the privacy dialog on an earlier run, so it covers no menu; its
        // first showing has tests of its own.
        world->settings().SetInt(StoredKey::kPrivacyAccepted, 1);
        Toasts::AttachTo(*world);
        world->AddSceneLoadedHook(
            [this](const SceneInfo& scene) { scenes.push_back({world->time().time, scene.name}); });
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
        const long frames = std::lround(seconds * 60.0);
        for (long i = 0; i < frames; ++i) Frame();
    }

    // The game times at which sounds of one resource path started, and how many did.
    std::vector<double> SoundTimes(const std::string& path) const {
        std::vector<double> out;
        for (const auto& s : sounds) {
            if (s.what == path) out.push_back(s.t);
        }
        return out;
    }
    int Count(const std::string& path) const { return int(SoundTimes(path).size()); }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> out;
        for (const auto& s : scenes) out.push_back(s.what);
        return out;
    }
    static std::string ResourcePath(const std::string& file) {
        const std::string marker = "/content/";
        const size_t at = file.rfind(marker);
        std::string path = file.substr(at == std::string::npos ? 0 : at + marker.size());
        return path.substr(0, path.rfind('.'));
    }

    // A tap on a named object and the back key, each with its frames (tests/support/Gestures.h).
    void Tap(const char* objectName) {
        test::Tap(*world, {{}, objectName}, [this] { Frame(); });
    }
    void BackKey() {
        test::BackKey(*world, [this] { Frame(); });
    }

    // Answers the parental gate that is up as a player would, from what it shows: the sum
    // asked, or a number one off it, typed key by key. Fails the test when no gate asks.
    void AnswerGate(bool right = true) {
        ParentalGate* gate = ParentalGate::Asking(*world);
        ASSERT_NE(gate, nullptr) << "no parental gate is asking";
        int a = 0, b = 0;
        ASSERT_EQ(std::sscanf(gate->question->text.c_str(), "%d + %d", &a, &b), 2)
            << gate->question->text;
        TypeOnGate(std::to_string(right ? a + b : a + b + 1));
    }
    void TypeOnGate(const std::string& digits) {
        for (char d : digits) Tap(("Key " + std::string(1, d)).c_str());
    }

    GameObject* Find(const std::string& name) const { return world->Find(name); }
    template <class T>
    T* Get(const std::string& name) const {
        GameObject* g = world->Find(name);
        return g ? g->GetComponent<T>() : nullptr;
    }

    QuietLog quiet;
    FakeAudioServer audio;
    std::optional<AudioServer::Scoped> audioInstalled;
    std::unique_ptr<World> world;
    std::vector<Happened> sounds;
    std::vector<Happened> scenes;
    size_t seenPlays = 0;
};

}  // namespace vz::test
