// Shared by the tween tests: a coloured component, a receiver of named calls, and a way to
// check a whole timeline frame by frame.
#pragma once

#include <functional>

#include "engine/core/Colored.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz::test {

class Tint : public Component, public Colored {
    VZ_COMPONENT(Tint)
  public:
    Color tint = Color::White();
    Color color() const override { return tint; }
    void SetColor(Color c) override { tint = c; }
};

// Stands in for a menu: "HideButton" deactivates the object it is given.
class Menu : public Component {
    VZ_COMPONENT(Menu)
  public:
    int hidden = 0;
    void HideButton(GameObject* button) {
        if (button) button->SetActive(false);
        ++hidden;
    }
};

// Steps `world` by `step` seconds until `seconds` have passed, calling `check` with the game
// time after every frame.
inline void RunChecked(World& world, double seconds, float step,
                       const std::function<void(double)>& check) {
    const double end = world.time().time + seconds;
    while (world.time().time < end - 1e-9) {
        world.Step(step);
        check(world.time().time);
    }
}

// How far `t` is from the nearest of `moments`: frames this close to a step boundary are
// not judged on which side of it they fall.
inline bool NearAny(double t, std::initializer_list<double> moments, double within = 1e-4) {
    for (double m : moments) {
        if (t > m - within && t < m + within) return true;
    }
    return false;
}

}  // namespace vz::test
