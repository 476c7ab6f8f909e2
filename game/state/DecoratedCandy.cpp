// The run's DecoratedCandy, found in the current world.
#include "game/state/DecoratedCandy.h"

#include <cassert>

#include "engine/core/World.h"

namespace vz {

DecoratedCandy& DecoratedCandy::Get() {
    World* world = World::Current();
    assert(world && "the run's candy lives in a world");
    return world->context().Get<DecoratedCandy>();
}

}  // namespace vz
