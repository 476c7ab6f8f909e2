// The player's hands for the game's tests: a tap and the back key, through the same paths the
// App uses, each followed by the frames a real press takes (the fixture steps them).
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <vector>

#include "engine/backend/App.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace vz::test {

// Presses at a canvas point or the centre of a named active object, runs a frame, releases
// there and runs another. A named object that is not there fails the test.
template <class StepFrame>
void Tap(World& world, const PointerTarget& where, StepFrame&& frame) {
    EventSystem& events = EventSystem::For(world);
    glm::vec2 at{0};
    if (!events.Resolve(where, at)) {
        ADD_FAILURE() << "no active object \"" << where.objectName << "\" to tap";
        return;
    }
    events.Push({PointerInput::Kind::Down, at});
    frame();
    events.Push({PointerInput::Kind::Up, at});
    frame();
}

// As the App does for Escape or the back button: its message to every active object, then a
// frame.
template <class StepFrame>
void BackKey(World& world, StepFrame&& frame) {
    std::vector<Ref<GameObject>> objects;
    world.ForEachObject([&](GameObject& g) { objects.push_back(&g); });
    for (auto& ref : objects) {
        if (GameObject* g = ref.Get(); g && g->activeInHierarchy()) g->SendMessage(kBackKeyMessage);
    }
    frame();
}

}  // namespace vz::test
