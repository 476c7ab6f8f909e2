// The menus' music and sound switches.
#include "game/shell/SoundSwitches.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/shell/Sfx.h"
#include "game/state/Names.h"

namespace vz {

// Keeps a stored switch, its button picture and the audio it governs in step. This function only
// reads the key, while both flips below go through FlipSwitch. The music flip uses its result to
// stop or play the player; the sound flip leaves it to the Sfx object to read the key again.
void ShowSwitchAsStored(World& world, const char* key, Image* icon,
                        const std::shared_ptr<Sprite>& offSprite) {
    if (icon && world.settings().GetInt(key) == 1) icon->sprite = offSprite;
}

bool FlipSwitch(World& world, const char* key, Image* icon, const std::shared_ptr<Sprite>& onSprite,
                const std::shared_ptr<Sprite>& offSprite) {
    const bool off = world.settings().Toggle(key) != 0;
    if (icon) icon->sprite = off ? offSprite : onSprite;
    return off;
}

void FlipMusic(World& world, Image* icon, const std::shared_ptr<Sprite>& onSprite,
               const std::shared_ptr<Sprite>& offSprite, AudioSource* music) {
    const bool off = FlipSwitch(world, StoredKey::kMusicOff, icon, onSprite, offSprite);
    // Without a player the key and the picture have still changed.
    if (!music) return;
    if (off)
        music->Stop();
    else
        music->Play();
}

void FlipSound(World& world, Image* icon, const std::shared_ptr<Sprite>& onSprite,
               const std::shared_ptr<Sprite>& offSprite) {
    FlipSwitch(world, StoredKey::kSoundOff, icon, onSprite, offSprite);
    // Must come after the flip, since FollowSwitch reads the stored key afresh.
    if (Sfx* sfx = Sfx::Find(world)) sfx->FollowSwitch();
}

}  // namespace vz
