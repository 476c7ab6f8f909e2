// Process-wide routing values of a scene change, and the two ways scenes are changed: through
// the 4-second loading scene (every change during play) or directly.
#pragma once

#include <string>
#include <string_view>

namespace vz {

class World;

struct Constants {
    Constants() = delete;

    // The scene the loading scene hands over to; empty until the first routed change, and
    // never cleared, so a later visit of the loading scene goes to the last name written.
    static inline std::string nextScene;
    static inline std::string sceneToLoad;  // kept for scene content; nothing reads it
    static inline bool showAdOnLoad = false;
};

// Writes `scene` into Constants::nextScene and loads "LoadingScene".
void RouteThroughLoading(World& world, std::string_view scene);

}  // namespace vz
