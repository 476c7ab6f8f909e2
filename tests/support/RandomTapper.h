// A child who taps anywhere: taps spread evenly over the whole window at a child's pace (one
// every 0.25 to 1 s, about 1.6 a second), through the real pointer path, on the main menu, the
// screen with the most ways out (more games, rate, the more-games panel's games). Whenever a tap
// has taken the game elsewhere (play, a dialog's scene change) the menu is loaded again, so every
// simulated hour is an hour in front of the links. Counts the parental gates shown and the links
// that opened. Seeded: the same seed taps the same places and meets the same sums.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/ParentalGate.h"
#include "game/state/Names.h"

namespace vz::test {

struct TapperFigures {
    double hours = 0;
    long taps = 0;
    long gatesAsked = 0;   // questions shown
    long gatesLocked = 0;  // gates that came up shut after a miss
    long misses = 0;       // wrong answers, strays included
    long strays = 0;       // misses that were taps beside the keys
    long links = 0;        // links that opened
    long menuReturns = 0;  // times a tap had left the menu
    double LinksPerThousandGates() const {
        return gatesAsked ? 1000.0 * double(links) / double(gatesAsked) : 0;
    }
    double LinksPerHour() const { return hours > 0 ? double(links) / hours : 0; }
    double GatesPerHour() const { return hours > 0 ? double(gatesAsked) / hours : 0; }
};

inline TapperFigures RunRandomTapper(std::uint32_t seed, double hours) {
    constexpr const char* kMenu = "MainMenuScene";
    constexpr float kStep = 0.1f;  // frames between taps: nothing on the menu needs finer ones
    Links::SetSpawning(false);
    Links::ClearOpened();
    ParentalGate::SeedQuestions(seed);
    WorldOptions options;
    options.seed = seed;
    World world(options);
    // A player who accepted the privacy dialog on an earlier run; it would only hide the menu.
    world.settings().SetInt(StoredKey::kPrivacyAccepted, 1);
    TapperFigures figures;
    if (!world.LoadSceneNow(kMenu)) return figures;
    world.Step(1 / 60.f);

    std::mt19937 random(seed);
    const Screen& screen = world.camera().screen();
    std::uniform_real_distribution<float> x(0, float(screen.width)), y(0, float(screen.height));
    std::uniform_real_distribution<double> pause(0.25, 1.0);
    const double end = world.time().unscaledTime + hours * 3600;
    auto count = [&] {
        for (const LogLine& line : Log::Lines()) {
            figures.gatesAsked += line.text.rfind("parental gate: asked before", 0) == 0;
            figures.gatesLocked += line.text.rfind("parental gate: shut for", 0) == 0;
            figures.misses += line.text.rfind("parental gate: wrong", 0) == 0;
            figures.strays += line.text.rfind("parental gate: tapped beside", 0) == 0;
        }
        Log::ClearLines();
        figures.links += long(Links::Opened().size());
        Links::ClearOpened();
    };
    Log::ClearLines();
    while (world.time().unscaledTime < end) {
        for (double wait = pause(random); wait > 1e-9; wait -= kStep)
            world.Step(float(std::min<double>(wait, kStep)));
        const glm::vec2 at{x(random), y(random)};
        EventSystem& events = EventSystem::For(world);
        events.Push({PointerInput::Kind::Down, at});
        world.Step(1 / 60.f);
        events.Push({PointerInput::Kind::Up, at});
        world.Step(1 / 60.f);
        ++figures.taps;
        count();
        if (world.activeScene().name != kMenu) {
            ++figures.menuReturns;
            if (!world.LoadSceneNow(kMenu)) break;
            world.Step(1 / 60.f);
            count();
        }
    }
    figures.hours = hours;
    return figures;
}

}  // namespace vz::test
