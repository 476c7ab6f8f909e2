// The run's routing values of a scene change, and the two ways scenes are changed: through
// the 4-second loading scene (every change during play) or directly.
#pragma once

#include <string>
#include <string_view>

namespace vz {

class World;

struct Constants {
    // The run's values: kept in the world's context, so a new world is a new run.
    static Constants& For(World& world);

    // The scene the loading scene hands over to; empty until the first routed change, and
    // never cleared, so a later visit of the loading scene goes to the last name written.
    std::string nextScene;
    std::string sceneToLoad;  // kept for scene content; nothing reads it
    bool showAdOnLoad = false;
};

// Writes `scene` into the world's Constants nextScene and loads "LoadingScene".
void RouteThroughLoading(World& world, std::string_view scene);

}  // namespace vz
