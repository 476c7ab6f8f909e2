// The idle animation of a draggable item, to invite the touch: a squash, a hop or a wave with
// turns, again and again with a pause between cycles, as the item's animType, randomAnimationTime
// and resting scale say. The item starts it, and stops it when it is picked up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace vz {

class ItemIdle : public Component {
    VZ_COMPONENT(ItemIdle)
  public:
    void Play();  // a cycle now, and the next ones after their pauses
    void Stop();  // no further cycle; the one running is the item's to kill
    bool playing() const;

    void Animate();  // one cycle, and the next scheduled
};

}  // namespace vz
