// The run's GameProps, kept in its world.
#include "game/state/GameProps.h"

#include "engine/core/World.h"

namespace vz {

GameProps& GameProps::For(World& world) {
    return world.context().Get<GameProps>();
}

}  // namespace vz
