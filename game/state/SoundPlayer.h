// What play components ask of the scene's sound player (the Sfx on the object "Sfx"), so that
// they can click and play their effects without depending on the shell that implements it.
#pragma once

#include <memory>

namespace vz {

class AudioClip;
class World;

class SoundPlayer {
  public:
    virtual void PlayButtonSound() = 0;
    virtual void PlaySoundEffect(std::shared_ptr<AudioClip> clip) = 0;

    // The one on the scene object "Sfx", or null when the scene has none.
    static SoundPlayer* Find(World& world);

  protected:
    ~SoundPlayer() = default;
};

}  // namespace vz
