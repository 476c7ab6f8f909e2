// Headless worlds for the making-scene tests: the game's own content, a fake audio server
// (every sound started is kept with its game time), a recording render server as the screen
// (540 x 960 pixels), the shared toasts, and the pointer driven through the event system.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioServer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "engine/platform/Toasts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/shell/Sfx.h"
#include "game/state/Constants.h"
#include "game/state/GameProps.h"
#include "tests/support/FakeAudioServer.h"
#include "tests/support/GameTest.h"
#include "tests/support/RecordingRenderServer.h"

namespace vz::test {

class MakingFixture : public GameTest {
  protected:
    static constexpr int kWidth = 540, kHeight = 960;

    void SetUp() override {
        RenderServer::Install(&screen);
        GameTest::SetUp();
        world->camera().SetScreen({kWidth, kHeight, 160});
    }
    void TearDown() override {
        GameTest::TearDown();
        RenderServer::Install(nullptr);
    }
    // A fresh world, as at launch, on the fixture's screen.
    void NewWorld() {
        GameTest::NewWorld();
        world->camera().SetScreen({kWidth, kHeight, 160});
    }
    // A canvas of our own, for tests that build their objects in code.
    GameObject* MakeCanvas() {
        GameObject* canvas = world->CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        return canvas;
    }
    GameObject* AddRect(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
        GameObject* g = world->CreateObject(name, &parent->transform(), true);
        g->rectTransform()->SetSizeDelta(size);
        g->rectTransform()->SetAnchoredPosition(at);
        return g;
    }

    // A play scene's chrome on a canvas of our own: the overlay (settings button, dialogs,
    // screenshot panel, black cover), the toast and the "Sfx" player; its first frame run.
    GameObject* BuildPlay() {
        GameObject* sfxObject = world->CreateObject("Sfx");
        sfxObject->AddComponent<AudioSource>();
        sfxObject->AddComponent<Sfx>()->buttonSound =
            world->resources().Load<AudioClip>("Sounds/click");
        GameObject* canvas = MakeCanvas();
        GameObject* scenery = AddRect("Scenery", canvas, {0, 0}, {768, 1024});
        scenery->AddComponent<Image>()->sprite =
            world->resources().Load<Sprite>("GameImages/Making Scene/Background");
        GameObject* overlay = world->Instantiate("Prefabs/Play Overlay", &canvas->transform());
        world->Instantiate("Prefabs/Toast");
        Frame();
        return overlay;
    }

    // The making scene (with the loading scene after it), loaded now, its first frame run.
    void LoadMaking() {
        world->SetBuildList({"Making Scene", "LoadingScene", "MainMenuScene"});
        ASSERT_TRUE(world->LoadSceneNow("Making Scene"));
        Frame();
    }

    double Now() const { return world->time().time; }

    // The pointer, in canvas units (origin at the centre, y up) or at an object's centre.
    glm::vec2 Screen(glm::vec2 canvas) const { return world->camera().CanvasToScreen(canvas); }
    glm::vec2 ScreenOf(const char* name) const {
        glm::vec2 p{0};
        EXPECT_TRUE(EventSystem::For(*world).Resolve({{}, name}, p)) << name;
        return p;
    }
    void Push(PointerInput::Kind kind, glm::vec2 screenPoint) {
        EventSystem::For(*world).Push({kind, screenPoint});
    }
    void Press(glm::vec2 screenPoint) {
        Push(PointerInput::Kind::Down, screenPoint);
        Frame();
    }
    void MoveTo(glm::vec2 screenPoint) {
        Push(PointerInput::Kind::Move, screenPoint);
        Frame();
    }
    void Release(glm::vec2 screenPoint) {
        Push(PointerInput::Kind::Up, screenPoint);
        Frame();
    }
    // Presses, moves there in `steps` frames and, unless told not to, lets go.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 12, bool release = true) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (float(i) / float(steps)));
        if (release) Release(to);
    }

    RecordingRenderServer screen{kWidth, kHeight};
};

}  // namespace vz::test
