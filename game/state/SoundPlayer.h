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
    // By reference, as every virtual function here takes a smart pointer: the page's compiler
    // passes one by value in memory the callee owns, and the thunk that reaches an override
    // through this second base copied it into a frame it had already popped (a sticker's sound
    // crashed the page).
    virtual void PlaySoundEffect(const std::shared_ptr<AudioClip>& clip) = 0;

    // The one on the scene object "Sfx", or null when the scene has none.
    static SoundPlayer* Find(World& world);

  protected:
    ~SoundPlayer() = default;
};

}  // namespace vz
