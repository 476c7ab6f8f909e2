// A headless world over the game's own content, with a fake audio server, for the game flow
// tests: frames of 1/60 s, and a record of every sound started and every scene loaded, each
// with the game time it happened at.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "engine/tween/Tween.h"
#include "game/state/Constants.h"
#include "game/state/GameProps.h"
#include "tests/support/FakeAudioServer.h"
#include "tests/support/GameTest.h"

namespace vz::test {

class FlowTest : public GameTest {
  protected:
    void NewRun() { NewWorld(); }

    // Loads a scene now and runs its first frame, so its components have started.
    void Load(const char* scene) {
        ASSERT_TRUE(world->LoadSceneNow(scene)) << scene;
        Frame();
    }
    // Runs until `t` of game time has been reached.
    void RunUntil(double t) {
        while (world->time().time < t - 1e-9) Frame();
    }

    int CountNamed(const std::string& name) const {
        int n = 0;
        world->ForEachObject([&](GameObject& g) { n += g.name() == name; }, false);
        return n;
    }
};

}  // namespace vz::test
