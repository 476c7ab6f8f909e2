// The run's DecoratedCandy, kept in its world.
#include "game/state/DecoratedCandy.h"

#include "engine/core/World.h"

namespace vz {

DecoratedCandy& DecoratedCandy::For(World& world) {
    return world.context().Get<DecoratedCandy>();
}

}  // namespace vz
