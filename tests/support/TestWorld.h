// A headless world for tests: content from tests/fixtures/content (or the game's own), settings
// in memory, fixed 1/60 s frames.
#pragma once

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vz::test {

inline std::string FixtureContent() {
    return std::string(VZ_FIXTURES_DIR) + "/content";
}

inline WorldOptions FixtureOptions() {
    WorldOptions o;
    o.contentDir = FixtureContent();
    return o;
}

// Steps whole 1/60 s frames until `seconds` of unscaled time have passed.
inline void RunFor(World& world, double seconds) {
    const long frames = std::lround(seconds * 60.0);
    for (long i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
}

// Quiet log for the duration of a test; lines are still kept for assertions.
struct QuietLog {
    QuietLog() {
        Log::SetEcho(false);
        Log::ClearLines();
    }
    ~QuietLog() { Log::SetEcho(true); }
};

}  // namespace vz::test
