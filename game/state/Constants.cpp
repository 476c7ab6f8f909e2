// The run's routing values, and routing through the loading scene.
#include "game/state/Constants.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/state/Names.h"

namespace vz {

Constants& Constants::For(World& world) {
    return world.context().Get<Constants>();
}

void RouteThroughLoading(World& world, std::string_view scene) {
    world.context().Get<Constants>().nextScene = std::string(scene);
    Log::Info(Cat("route: \"", scene, "\" through ", SceneName::kLoading));
    world.LoadScene(SceneName::kLoading);
}

}  // namespace vz
