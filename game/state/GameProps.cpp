// The run's GameProps, found in the current world.
#include "game/state/GameProps.h"

#include <cassert>

#include "engine/core/World.h"

namespace vz {

GameProps& GameProps::GetInstance() {
    World* world = World::Current();
    assert(world && "the run's choices live in a world");
    return world->context().Get<GameProps>();
}

}  // namespace vz
