// SoundPlayer: found among the components of the scene object "Sfx".
#include "game/state/SoundPlayer.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "game/state/Names.h"

namespace vz {

SoundPlayer* SoundPlayer::Find(World& world) {
    GameObject* object = world.Find(ObjectName::kSfx);
    if (!object) return nullptr;
    for (const auto& c : object->components()) {
        if (auto* player = dynamic_cast<SoundPlayer*>(c.get())) return player;
    }
    return nullptr;
}

}  // namespace vz
