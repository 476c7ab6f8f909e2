// The music and sound switches that the menus share: a stored on/off key, the button picture
// that shows it, and for music the persistent player started or stopped with it.
#pragma once

#include <memory>

#include "engine/ui/Sprite.h"

namespace vz {

class AudioSource;
class Image;
class World;

// The scene lays the "on" picture out; this shows the "off" one when the key says off.
void ShowSwitchAsStored(World& world, const char* key, Image* icon,
                        const std::shared_ptr<Sprite>& offSprite);
// Flips the stored key and shows the matching picture; true when the switch is now off.
bool FlipSwitch(World& world, const char* key, Image* icon, const std::shared_ptr<Sprite>& onSprite,
                const std::shared_ptr<Sprite>& offSprite);
// The music switch: flips it and stops or starts the music player, when there is one.
void FlipMusic(World& world, Image* icon, const std::shared_ptr<Sprite>& onSprite,
               const std::shared_ptr<Sprite>& offSprite, AudioSource* music);
// The sound-effect switch: flips it, and the scene's sound player mutes or unmutes the effects
// already playing (a machine's loop) at once.
void FlipSound(World& world, Image* icon, const std::shared_ptr<Sprite>& onSprite,
               const std::shared_ptr<Sprite>& offSprite);

}  // namespace vz
